// The JSON side files beside the data files: Tarifzeiten.json and
// Limits.json. They share the data files' safety rules.
#include "DateienIntern.h"
#include "Dateisystem.h"
#include "LimitsDatei.h"
#include "TarifzeitenDatei.h"
#include "Zustand.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <optional>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

namespace kk {
namespace {

// Damaged side files that no copy protects: never overwritten.
std::set<QString>& unberuehrt() {
    // Holds paths as the callers pass them, not the result of SchreibZiel, so loading and saving
    // must use the same spelling.
    static std::set<QString> s;
    return s;
}

// A side file larger than this is no file the program wrote.
constexpr qint64 kMaxGroesse = 4 * 1024 * 1024;

// The whole text of a regular file; nothing with `grund` set when it cannot
// be read.
std::optional<QByteArray> textLesen(const QString& pfad, QString& grund) {
    const QByteArray name = QFile::encodeName(pfad);
    // O_NONBLOCK keeps the open from hanging on a FIFO without a writer; O_CLOEXEC keeps the
    // descriptor out of started programs.
    const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        grund = SystemFehler(errno);
        return std::nullopt;
    }
    struct stat st {};
    // Asks the open descriptor, not the path, so the file checked is the file read.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > kMaxGroesse) {
        grund = st.st_size > kMaxGroesse ? QStringLiteral("die Datei ist zu groß")
                                         : QStringLiteral("keine gewöhnliche Datei");
        ::close(fd);
        return std::nullopt;
    }
    QByteArray text;
    char puffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, puffer, sizeof puffer);
        // A signal may interrupt the read before any byte arrives. That is no failure, so this
        // test comes before the general one.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            // errno is read before close, which could change it.
            grund = SystemFehler(errno);
            ::close(fd);
            return std::nullopt;
        }
        if (n == 0) break;
        text.append(puffer, n);
        // The file may have grown since fstat, so the limit is checked again. Exactly 4 MiB still
        // passes.
        if (text.size() > kMaxGroesse) {
            grund = QStringLiteral("die Datei ist zu groß");
            ::close(fd);
            return std::nullopt;
        }
    }
    ::close(fd);
    return text;
}

// Keeps an unreadable side file as a copy; false when no copy could be made.
bool aufbewahren(const QString& pfad, QString* kopie) {
    QFileInfo info(pfad);
    if (!info.isFile()) return false;
    const QString ziel = KopieName(pfad);
    // QFile::copy refuses an existing target, so an earlier copy is not overwritten.
    if (!QFile::copy(pfad, ziel)) return false;
    if (kopie) *kopie = ziel;
    return true;
}

} // namespace

// A missing file passes silently; an unreadable one is copied aside or, failing that, marked in
// unberuehrt(). The caller sets its defaults beforehand, since nothing is taken over on these
// paths.
void NebendateiLaden(const Nebendatei& datei) {
    const QString& pfad = datei.pfad;
    // Each load judges the file anew, so a mark from an earlier load must go first.
    unberuehrt().erase(pfad);
    const QByteArray ziel = SchreibZiel(QFile::encodeName(pfad));
    ResteEntfernen(ziel);
    struct stat st {};
    // Only ENOENT means there is nothing to load. Other stat failures go on to textLesen, which
    // finds the reason for the message.
    if (::stat(ziel.constData(), &st) != 0 && errno == ENOENT) return;
    QString grund;
    // `grund` comes from whichever step fails, reading or decoding.
    if (const auto text = textLesen(pfad, grund))
        if (datei.uebernehmen(*text, grund)) return;
    QString kopie;
    if (aufbewahren(pfad, &kopie)) {
        Sagen(QStringLiteral("Die Datei „%1“ konnte nicht gelesen werden (%2). Sie ist "
                             "unverändert als „%3“ aufbewahrt.\n\n%4 Die Datei wird "
                             "beim nächsten Speichern neu geschrieben.")
                  .arg(pfad, grund, kopie, datei.folgeJetzt));
        return;
    }
    // The mark makes NebendateiSpeichern try the copy again before it replaces the file.
    unberuehrt().insert(pfad);
    Sagen(QStringLiteral("Die Datei „%1“ konnte nicht gelesen werden (%2). Sie konnte nicht als "
                         "Kopie gesichert werden und wird deshalb nicht überschrieben, solange "
                         "sie so bleibt.\n\n%3")
              .arg(pfad, grund, datei.folgeBisDahin));
}

// Writes when the file exists or `zuSchreiben` is set. An existing file is rewritten even when
// there is nothing left to keep; otherwise removed entries would return with the next load.
Gespeichert NebendateiSpeichern(const QString& pfad, bool zuSchreiben,
                                const std::function<QByteArray()>& kodieren, Melden melden) {
    const QByteArray ziel = SchreibZiel(QFile::encodeName(pfad));
    mode_t modus = 0644;
    struct stat st {};
    if (::stat(ziel.constData(), &st) == 0) {
        if (!S_ISREG(st.st_mode))
            return Fehlschlag(pfad, QStringLiteral("Das ist keine gewöhnliche Datei."), melden);
        // A replacement by rename is not stopped by the file's own write bit, so the bit is asked
        // here.
        if ((st.st_mode & S_IWUSR) == 0)
            return Fehlschlag(pfad, QStringLiteral("Die Datei ist schreibgeschützt."), melden);
        // Carries over the permission bits with setuid, setgid and sticky, without the file type.
        modus = st.st_mode & 07777;
        if (unberuehrt().count(pfad)) {
            // The copy failed at load, so it is tried once more. Once it succeeds the mark goes,
            // and later saves make no further copies.
            if (!aufbewahren(pfad, nullptr))
                return Fehlschlag(pfad,
                                  QStringLiteral("Die vorhandene Datei konnte nicht gesichert "
                                                 "werden und wird nicht überschrieben."),
                                  melden);
            unberuehrt().erase(pfad);
        }
    } else if (!zuSchreiben) {
        // No file and nothing to keep: the same result as after a write, and no file is created.
        return {};
    }
    const QByteArray text = kodieren();
    if (const int fehler = AtomarErsetzen(ziel, reinterpret_cast<const uint8_t*>(text.constData()),
                                          static_cast<size_t>(text.size()), modus))
        return Fehlschlag(pfad, SystemFehler(fehler), melden);
    Gelungen(pfad);
    return {};
}

void NebendateienZuruecksetzen() {
    unberuehrt().clear();
}

void TarifzeitenLaden() {
    // Reset first, so that a missing or unreadable file does not leave the times of an earlier
    // load in force.
    Tarifzeiten = TarifzeitenTabelle{};
    NebendateiLaden({TarifzeitenPfad(),
                     [](const QByteArray& text, QString& grund) {
                         // Decoding works against Tarife, so the tariffs must be loaded before
                         // this call.
                         auto tabelle = TarifzeitenDekodieren(text, Tarife, &grund);
                         // Taken over only after decoding succeeded as a whole; a failure leaves
                         // the empty table.
                         if (tabelle) Tarifzeiten = std::move(*tabelle);
                         return tabelle.has_value();
                     },
                     QStringLiteral("Jeder Tarif berechnet jetzt seinen festen Preis pro Minute, "
                                    "ohne Tageszeiten."),
                     QStringLiteral("Bis dahin berechnet jeder Tarif seinen festen Preis pro "
                                    "Minute, ohne Tageszeiten.")});
}

Gespeichert TarifzeitenSpeichern(Melden melden) {
    return NebendateiSpeichern(
        TarifzeitenPfad(), TarifzeitenZuSchreiben(Tarifzeiten, Tarife),
        [] { return TarifzeitenKodieren(Tarifzeiten, Tarife); }, melden);
}

// The same steps as TarifzeitenLaden, but decoded against Daten, which must therefore be loaded
// first.
void LimitsLaden() {
    Limits = LimitTabelle{};
    NebendateiLaden({LimitsPfad(),
                     [](const QByteArray& text, QString& grund) {
                         auto tabelle = LimitsDekodieren(text, Daten, &grund);
                         if (tabelle) Limits = std::move(*tabelle);
                         return tabelle.has_value();
                     },
                     QStringLiteral("Es gilt jetzt kein Monatslimit, bis Sie unter "
                                    "„Einstellungen“ wieder eines setzen."),
                     QStringLiteral("Bis dahin gilt kein Monatslimit.")});
}

Gespeichert LimitsSpeichern(Melden melden) {
    return NebendateiSpeichern(
        LimitsPfad(), LimitsZuSchreiben(Limits, Daten),
        [] { return LimitsKodieren(Limits, Daten); }, melden);
}

} // namespace kk
