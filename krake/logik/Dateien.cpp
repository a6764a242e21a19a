#include "Dateien.h"

#include "Codec.h"
#include "DateienIntern.h"
#include "Dateisystem.h"
#include "Kennwort.h"
#include "Seams.h"
#include "Zustand.h"

#include <QFile>
#include <QFileInfo>

#include <array>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <set>
#include <sys/mman.h>
#include <sys/stat.h>
#include <type_traits>
#include <unistd.h>

namespace kk {
namespace {

// Size of an account file of the earlier single-user layout, which setup
// converts.
constexpr qint64 kFruehereDatenGroesse = 686624;

struct Stand {
    std::set<QString> gemeldet;   // files whose failed save was told
    std::set<QString> aufbewahrt; // short files already kept as a copy
};

Stand& stand() {
    static Stand s;
    return s;
}

QString pfadVon(const char* name) {
    return plattform().verzeichnis->pfad() + QLatin1Char('/') + QLatin1String(name);
}

QString systemFehler(int fehler) {
    return QString::fromLocal8Bit(std::strerror(fehler));
}

void sagen(const QString& text) {
    if (plattform().dialoge) plattform().dialoge->nachricht(text);
}

QString naechsteKopie(const QString& pfad) {
    QString kopie = pfad + QStringLiteral(".gesichert");
    for (int i = 2; QFileInfo::exists(kopie) || QFileInfo(kopie).isSymLink(); ++i)
        kopie = pfad + QStringLiteral(".gesichert%1").arg(i);
    return kopie;
}

// Keeps a file that is shorter than one record beside the data, before it can
// be replaced. Returns false when no copy could be made; the file must then
// not be written.
bool kurzeDateiAufbewahren(const QString& pfad, qint64 groesse, bool beimStart) {
    if (stand().aufbewahrt.count(pfad)) return true;
    const QString kopie = naechsteKopie(pfad);
    const QString name = QFileInfo(pfad).fileName();
    if (!QFile::copy(pfad, kopie)) {
        sagen(QStringLiteral("Die Datei „%1“ hat eine unerwartete Größe (%2 Bytes) und wurde "
                             "nicht geladen. Sie konnte nicht als Kopie gesichert werden und wird "
                             "deshalb nicht überschrieben: Änderungen an „%3“ werden nicht "
                             "gespeichert, solange die Datei so bleibt.")
                  .arg(pfad)
                  .arg(groesse)
                  .arg(name));
        return false;
    }
    stand().aufbewahrt.insert(pfad);
    QString text = QStringLiteral("Die Datei „%1“ hat eine unerwartete Größe (%2 Bytes) und wurde "
                                  "nicht geladen. Sie ist unverändert als „%3“ aufbewahrt.")
                       .arg(pfad)
                       .arg(groesse)
                       .arg(kopie);
    if (groesse == kFruehereDatenGroesse && name == QLatin1String("Daten.kkd"))
        text += QStringLiteral("\n\nSie hat das Format einer früheren Version von Kostenkrake. "
                               "Um ihre Daten zu übernehmen, beenden Sie Kostenkrake, geben der "
                               "Kopie wieder den Namen „%1“ und wählen dieses Verzeichnis in "
                               "„setup“ als Ziel: setup wandelt sie in das neue Format um.")
                    .arg(name);
    text += beimStart ? QStringLiteral("\n\nKostenkrake beginnt ohne diese Daten und schreibt "
                                       "„%1“ beim nächsten Speichern neu.")
                            .arg(name)
                      : QStringLiteral("\n\n„%1“ wird jetzt neu geschrieben.").arg(name);
    sagen(text);
    return true;
}

// Decoding writes every page of the record: the kernel provides them in one
// call instead of one fault each. Where it cannot, the faults do it as before.
void seitenVorbelegen(void* anfang, size_t laenge) {
    const auto seite = static_cast<uintptr_t>(::sysconf(_SC_PAGESIZE));
    const uintptr_t von = (reinterpret_cast<uintptr_t>(anfang) + seite - 1) & ~(seite - 1);
    const uintptr_t bis = (reinterpret_cast<uintptr_t>(anfang) + laenge) & ~(seite - 1);
    if (bis > von) ::madvise(reinterpret_cast<void*>(von), bis - von, MADV_POPULATE_WRITE);
}

// Fills `n` bytes from fd; false at the file's end or on an error.
bool lesen(int fd, uint8_t* p, size_t n) {
    size_t gelesen = 0;
    while (gelesen < n) {
        const ssize_t k = ::read(fd, p + gelesen, n - gelesen);
        if (k < 0 && errno == EINTR) continue;
        if (k <= 0) return false;
        gelesen += static_cast<size_t>(k);
    }
    return true;
}

// Decodes the first record of an existing file with `dekodieren`, which reads
// it from the open file; creates a missing file empty. False when the file
// holds less than one record.
bool lade(const QString& pfad, size_t groesse, bool (*dekodieren)(int fd)) {
    const QByteArray name = QFile::encodeName(pfad);
    ResteEntfernen(SchreibZiel(name));
    // Not blocking: a FIFO in place of the file must not stop the start.
    int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        if (errno == ENOENT) {
            fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
            if (fd >= 0) ::close(fd);
        }
        return false;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return false;
    }
    if (st.st_size > 0 && static_cast<size_t>(st.st_size) < groesse) {
        ::close(fd);
        kurzeDateiAufbewahren(pfad, st.st_size, true);
        return false;
    }
    const bool ok = static_cast<size_t>(st.st_size) >= groesse && dekodieren(fd);
    ::close(fd);
    return ok;
}

Gespeichert fehlschlag(const QString& pfad, const QString& grund, Melden melden) {
    if (melden == Melden::Einmal && stand().gemeldet.insert(pfad).second)
        sagen(QStringLiteral("Die Datei „%1“ konnte nicht gespeichert werden: %2\n\n"
                             "Die Änderungen bleiben im Speicher und werden beim nächsten "
                             "Speichern erneut geschrieben. Gelingt auch das Speichern beim "
                             "Beenden nicht, werden Sie gefragt, was geschehen soll.")
                  .arg(pfad, grund));
    return {false, grund};
}

// Writes the record, encoded piece by piece by `kodieren` straight into the
// new file, over the start of the file, keeping what lies beyond it. A data
// file that is a symbolic link stays one: its target is replaced.
Gespeichert speichere(const QString& pfad, size_t groesse,
                      const std::function<bool(const Senke&)>& kodieren, Melden melden) {
    const QByteArray ziel = SchreibZiel(QFile::encodeName(pfad));
    mode_t modus = 0644;
    QByteArray rest;
    struct stat st {};
    if (::stat(ziel.constData(), &st) == 0) {
        if ((st.st_mode & S_IWUSR) == 0)
            return fehlschlag(pfad, QStringLiteral("Die Datei ist schreibgeschützt."), melden);
        if (!S_ISREG(st.st_mode))
            return fehlschlag(pfad, QStringLiteral("Das ist keine gewöhnliche Datei."), melden);
        modus = st.st_mode & 07777;
        if (st.st_size > 0 && static_cast<size_t>(st.st_size) < groesse &&
            !kurzeDateiAufbewahren(pfad, st.st_size, false))
            return fehlschlag(pfad,
                              QStringLiteral("Die vorhandene Datei konnte nicht gesichert "
                                             "werden und wird nicht überschrieben."),
                              melden);
        if (static_cast<size_t>(st.st_size) > groesse) {
            QFile alt(QFile::decodeName(ziel));
            if (!alt.open(QIODevice::ReadOnly) || !alt.seek(static_cast<qint64>(groesse)))
                return fehlschlag(pfad, alt.errorString(), melden);
            rest = alt.readAll();
            if (rest.size() != st.st_size - static_cast<qint64>(groesse))
                return fehlschlag(
                    pfad, QStringLiteral("Das Dateiende konnte nicht gelesen werden."), melden);
        }
    }
    const auto schreiben = [&](int fd) {
        return kodieren([fd](const uint8_t* p, size_t n) { return AllesSchreiben(fd, p, n); }) &&
               AllesSchreiben(fd, reinterpret_cast<const uint8_t*>(rest.constData()),
                              static_cast<size_t>(rest.size()));
    };
    if (const int fehler = AtomarErsetzen(ziel, modus, schreiben))
        return fehlschlag(pfad, systemFehler(fehler), melden);
    stand().gemeldet.erase(pfad);
    return {};
}

} // namespace

QString DatenPfad() {
    return pfadVon("Daten.kkd");
}
QString TarifePfad() {
    return pfadVon("Tarife.kkt");
}
QString TarifzeitenPfad() {
    return pfadVon("Tarifzeiten.json");
}
QString LimitsPfad() {
    return pfadVon("Limits.json");
}

void DatenLaden() {
    // Read one month at a time straight into the record: no copy of the
    // whole file is ever held beside it.
    lade(DatenPfad(), kDatenGroesse, [](int fd) {
        seitenVorbelegen(&Daten, sizeof Daten);
        if (dekodiereDatenStueckweise([fd](uint8_t* p, size_t n) { return lesen(fd, p, n); },
                                      Daten))
            return true;
        // Cut short under our feet: start as without the file, not half-read.
        static_assert(std::is_trivially_copyable_v<TDaten>);
        std::memset(static_cast<void*>(&Daten), 0, sizeof Daten);
        return false;
    });
    DatenBereinigen(Daten, plattform().uhr ? plattform().uhr->jetzt() : 0);
}

void TarifeLaden() {
    lade(TarifePfad(), kTarifeGroesse, [](int fd) {
        std::array<uint8_t, kTarifeGroesse> puffer;
        if (!lesen(fd, puffer.data(), puffer.size())) return false;
        dekodiereTarife(puffer.data(), Tarife);
        return true;
    });
    TarifeBereinigen(Tarife);
}

Gespeichert DatenSpeichern(Melden melden) {
    for (auto& b : Daten.Benutzer)
        KennwortAufDigestBringen(b.Kennwort);
    return speichere(
        DatenPfad(), kDatenGroesse,
        [](const Senke& senke) { return kodiereDatenStueckweise(Daten, senke); }, melden);
}

Gespeichert TarifeSpeichern(Melden melden) {
    return speichere(
        TarifePfad(), kTarifeGroesse,
        [](const Senke& senke) {
            std::array<uint8_t, kTarifeGroesse> bytes;
            kodiereTarife(Tarife, bytes.data());
            return senke(bytes.data(), bytes.size());
        },
        melden);
}

void DateienZuruecksetzen() {
    stand() = Stand{};
    NebendateienZuruecksetzen();
}

void Sagen(const QString& text) {
    sagen(text);
}
QString KopieName(const QString& pfad) {
    return naechsteKopie(pfad);
}
QString SystemFehler(int fehler) {
    return systemFehler(fehler);
}
Gespeichert Fehlschlag(const QString& pfad, const QString& grund, Melden melden) {
    return fehlschlag(pfad, grund, melden);
}
void Gelungen(const QString& pfad) {
    stand().gemeldet.erase(pfad);
}

} // namespace kk
