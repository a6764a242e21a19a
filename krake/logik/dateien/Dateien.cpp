// Daten.kkd and Tarife.kkt: one record each at the start of the file.
#include "Dateien.h"

#include "Codec.h"
#include "Dateisystem.h"
#include "Fassungen.h"
#include "Kennwort.h"
#include "Seams.h"
#include "Zustand.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

namespace kk {
namespace {

// Size of an account file of the earlier single-user layout, which setup
// converts.
constexpr qint64 kFruehereDatenGroesse = 686624;

// The directory seam must be set before any path is asked for.
QString pfadVon(const char* name) {
    return plattform().verzeichnis->pfad() + QLatin1Char('/') + QLatin1String(name);
}

// A file shorter than one record is damage, or the earlier layout: it is
// kept beside the data before it can be replaced.
void kurzeDateiAufbewahren(Dateiaufsicht& aufsicht, const QString& pfad, qint64 groesse,
                           bool beimStart) {
    const QString name = QFileInfo(pfad).fileName();
    Schaden s;
    s.was =
        NichtGelesen(pfad, QStringLiteral("sie hat eine unerwartete Größe: %1 Bytes").arg(groesse));
    // Both size and name must match: a Tarife.kkt of 686624 bytes gets only the general sentence.
    // The hint about setup comes first, which is why the next part is appended.
    if (groesse == kFruehereDatenGroesse && name == QLatin1String("Daten.kkd"))
        s.folgeGesichert =
            QStringLiteral("Sie hat das Format einer früheren Version von Kostenkrake. Um ihre "
                           "Daten zu übernehmen, beenden Sie Kostenkrake, geben der Kopie wieder "
                           "den Namen „%1“ und wählen dieses Verzeichnis in „setup“ als Ziel: "
                           "setup wandelt sie in das neue Format um.\n\n")
                .arg(name);
    s.folgeGesichert += beimStart ? QStringLiteral("Kostenkrake beginnt ohne diese Daten und "
                                                   "schreibt „%1“ beim nächsten Speichern neu.")
                                        .arg(name)
                                  : QStringLiteral("„%1“ wird jetzt neu geschrieben.").arg(name);
    s.folgeUngesichert = QStringLiteral("Änderungen an „%1“ werden nicht gespeichert, solange "
                                        "die Datei so bleibt.")
                             .arg(name);
    BeschaedigtAufbewahren(aufsicht, pfad, s);
}

// The first record of an existing file, decoded by `dekodieren`; a missing
// file is created empty. False when the file holds less than one record.
bool lade(Dateiaufsicht& aufsicht, const QString& pfad, size_t groesse,
          const std::function<void(const uint8_t*)>& dekodieren) {
    // An entry left from an earlier read would make the next save skip the file's own check, so it
    // goes before the file is judged again.
    BeschaedigtVergessen(aufsicht, pfad);
    ResteEntfernen(pfad);
    const QByteArray name = QFile::encodeName(pfad);
    Abbild abbild;
    if (const int fehler = Abbilden(name, static_cast<qint64>(groesse), abbild)) {
        if (fehler == ENOENT) {
            // O_EXCL leaves alone a file that appeared since the failed mapping. The new file is
            // empty, so the caller still gets false and nothing is decoded.
            const int fd =
                ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, ProgrammModus());
            if (fd >= 0) ::close(fd);
        }
        return false;
    }
    // An empty file is no damage, since this function creates such files itself. With a record of
    // 100 bytes, a file of 0 bytes passes silently to the next check, one of 40 is kept as a copy
    // and told, and one of 150 has its first 100 decoded.
    if (abbild.groesse > 0 && static_cast<size_t>(abbild.groesse) < groesse) {
        kurzeDateiAufbewahren(aufsicht, pfad, abbild.groesse, true);
        return false;
    }
    // The decoder gets a bare pointer and no length, so a full record must be there before it is
    // called.
    if (static_cast<size_t>(abbild.laenge()) < groesse) return false;
    dekodieren(abbild.daten());
    return true;
}

// The record over the start of the file, keeping what lies beyond it.
Neufassung satzFassung(Dateiaufsicht& aufsicht, const QString& pfad, const QByteArray& satz) {
    Neufassung f{pfad, satz, {}};
    f.art.restBehalten = true;
    // Runs during the save, after this function has returned: the record size is therefore copied,
    // while `aufsicht` is a reference and must outlive the Neufassung.
    f.art.pruefen = [&aufsicht, pfad, groesse = satz.size()](qint64 alt) {
        // Success is returned even for a short file whose copy failed. The refusal comes from
        // beaufsichtigt, which looks up the entry made here right after this check and stops the
        // write if a second try at a copy fails too.
        if (alt > 0 && alt < groesse) kurzeDateiAufbewahren(aufsicht, pfad, alt, false);
        return Ergebnis{};
    };
    return f;
}

// Passes `f.art` along, since the check for short files and the keeping of the rest live there.
Ergebnis speichere(Dateiaufsicht& aufsicht, const Neufassung& f, Melden melden) {
    return DateiSpeichern(aufsicht, f.pfad, f.inhalt, melden, f.art);
}

// The buffer starts uninitialized, so `kodieren` must fill all `groesse` bytes; a gap would carry
// stray memory into the file.
template <typename Satz>
QByteArray kodiert(const Satz& satz, size_t groesse, void (*kodieren)(const Satz&, uint8_t*)) {
    QByteArray bytes(static_cast<qsizetype>(groesse), Qt::Uninitialized);
    kodieren(satz, reinterpret_cast<uint8_t*>(bytes.data()));
    return bytes;
}

// Numbers the program could never have written: the file is kept as it was
// before anything is written, and the user learns what became 0.
void zahlenSchaden(Dateiaufsicht& aufsicht, const QString& pfad, const QStringList& schaeden,
                   const QString& wo) {
    if (schaeden.isEmpty()) return;
    constexpr qsizetype kHoechstens = 12;
    QString liste = schaeden.mid(0, kHoechstens).join(QLatin1Char('\n'));
    // With 15 findings, 12 are listed and the last line reads "… und 3 weitere"; with exactly 12
    // that line is left out.
    if (schaeden.size() > kHoechstens)
        liste += QStringLiteral("\n… und %1 weitere").arg(schaeden.size() - kHoechstens);
    Schaden s;
    s.was = QStringLiteral("Die Datei „%1“ enthält Zahlen, die Kostenkrake nie schreibt:\n%2\n\n"
                           "Diese Werte sind jetzt 0.")
                .arg(pfad, liste);
    s.folgeGesichert = QStringLiteral("Bitte prüfen und berichtigen Sie sie %1.").arg(wo);
    // The advice is the same with or without a copy, because the values in memory are 0 either
    // way.
    s.folgeUngesichert = s.folgeGesichert;
    // The entry made here also binds the next save: without a copy, the old numbers are not
    // written over.
    BeschaedigtAufbewahren(aufsicht, pfad, s);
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
QString LinkwahlPfad() {
    return pfadVon("Linkwahl.json");
}
QString JournalPfad() {
    return pfadVon("Verbindung.json");
}
QString SpeicherungPfad() {
    return pfadVon("Speicherung.kkc");
}

void DatenLaden(Zustand& z) {
    lade(z.Aufsicht, DatenPfad(), kDatenGroesse,
         [&z](const uint8_t* bytes) { dekodiereDaten(bytes, z.Daten); });
    // Must follow lade, which erases the path's entry at its start and would otherwise wipe out
    // the one made here. The clean-up runs even if nothing was decoded, then over what z.Daten
    // already held.
    zahlenSchaden(z.Aufsicht, DatenPfad(), DatenBereinigen(z.Daten), QStringLiteral("im Konto"));
}

void TarifeLaden(Zustand& z) {
    lade(z.Aufsicht, TarifePfad(), kTarifeGroesse,
         [&z](const uint8_t* bytes) { dekodiereTarife(bytes, z.Tarife); });
    zahlenSchaden(z.Aufsicht, TarifePfad(), TarifeBereinigen(z.Tarife),
                  QStringLiteral("unter „Einstellungen“"));
}

Neufassung DatenFassung(Zustand& z) {
    // Changes the state itself, not a copy, so the digests stay in `z` even if the save then
    // fails. It has to come before the encoding, which takes the passwords as they stand.
    for (auto& b : z.Daten.Benutzer)
        KennwortAufDigestBringen(b.Kennwort);
    return satzFassung(z.Aufsicht, DatenPfad(), kodiert(z.Daten, kDatenGroesse, kodiereDaten));
}

Neufassung TarifeFassung(const Zustand& z) {
    return satzFassung(z.Aufsicht, TarifePfad(), kodiert(z.Tarife, kTarifeGroesse, kodiereTarife));
}

Ergebnis DatenSpeichern(Zustand& z, Melden melden) {
    Ergebnis e = speichere(z.Aufsicht, DatenFassung(z), melden);
    // The signal goes out only once the file is written; a failed save leaves its listeners
    // uninformed.
    if (e.ok()) emit z.datenGespeichert();
    return e;
}

Ergebnis TarifeSpeichern(const Zustand& z, Melden melden) {
    return speichere(z.Aufsicht, TarifeFassung(z), melden);
}

// Works in two passes: the first makes sure the target folder holds none of the six files, the
// second copies them one by one and sorts the names into `kopiert` and `fremd`, from which the
// message is built.
QString DatenAusProgrammordner(const QString& programm, const QString& eigener) {
    // The journal of a connection not yet booked goes along with the account
    // it belongs to; the start-up then books it once, in the new folder.
    const char* const namen[] = {"Daten.kkd",   "Tarife.kkt",    "Tarifzeiten.json",
                                 "Limits.json", "Linkwahl.json", "Verbindung.json"};
    // A single file of the six is enough to stop, so data already kept there is not mixed with
    // older data from the program folder.
    for (const char* name : namen)
        if (QFileInfo::exists(eigener + QLatin1Char('/') + QLatin1String(name))) return {};
    QStringList kopiert, fremd;
    for (const char* name : namen) {
        const QString quelle = programm + QLatin1Char('/') + QLatin1String(name);
        struct stat st {};
        // stat follows links, so a link to a regular file counts and the owner checked below is
        // that of its target.
        if (::stat(QFile::encodeName(quelle).constData(), &st) != 0 || !S_ISREG(st.st_mode))
            continue;
        const bool journal = QLatin1String(name) == QLatin1String("Verbindung.json");
        // Relies on the journal being last in `namen`, when the fate of the account is settled. If
        // Daten.kkd is missing, belongs to someone else or could not be copied, the journal stays
        // behind too, without being listed.
        if (journal && !kopiert.contains(QLatin1String("Daten.kkd"))) continue;
        if (st.st_uid != ::getuid()) {
            fremd << QLatin1String(name);
            continue;
        }
        const QString ziel = eigener + QLatin1Char('/') + QLatin1String(name);
        // QFile::copy does not overwrite an existing target. Only a copy that succeeded is named
        // to the user and lets the journal follow.
        if (!QFile::copy(quelle, ziel)) continue;
        // The per-user folder is its user's alone.
        ::chmod(QFile::encodeName(ziel).constData(), 0600);
        kopiert << QLatin1String(name);
    }
    QString text;
    if (!kopiert.isEmpty())
        text = QStringLiteral("Kostenkrake führt Ihre Daten ab jetzt in „%3“, nicht mehr im "
                              "Programmordner „%1“. Die Dateien von dort (%2) wurden deshalb "
                              "nach „%3“ kopiert; die Dateien im Programmordner bleiben "
                              "unverändert.")
                   .arg(programm, kopiert.join(QStringLiteral(", ")), eigener);
    // Both parts can appear together, for instance when Daten.kkd is the user's own and Tarife.kkt
    // is not. If neither list has a name, the text stays empty.
    if (!fremd.isEmpty()) {
        if (!text.isEmpty()) text += QStringLiteral("\n\n");
        text += QStringLiteral("Die Daten im Programmordner „%1“ (%2) gehören einem anderen "
                               "Benutzerkonto und wurden nicht übernommen. Die Daten dieses Kontos "
                               "werden in „%3“ geführt.")
                    .arg(programm, fremd.join(QStringLiteral(", ")), eigener);
    }
    return text;
}

} // namespace kk
