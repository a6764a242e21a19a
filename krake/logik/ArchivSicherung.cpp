/*
 * Makes the monthly copies of the archive file and rebuilds a damaged archive from the newest copy
 * and the month slots of the account data. ArchivKopieren asks ArchivPruefen first, then stores
 * the time of the copy in the archive's own metadata and only after that copies the file, so the
 * copy carries its date. ArchivWiederaufbauen reads that date back once the damaged file is out of
 * the way and derives from it whether a period is missing. Both go through dateiKopieren, which
 * gives a file its final name only when it is completely written.
 */
#include "ArchivSicherung.h"

#include "Dateiaufsicht.h"
#include "Dateisystem.h"
#include "DatumZeit.h"
#include "Monatsbericht.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace kk {
namespace {

QByteArray kodiert(const QString& pfad) {
    return QFile::encodeName(pfad);
}

// `Archiv-Kopie-JJJJ-MM.sqlite`, compared by hand: a name filter would
// build a regular expression for it.
bool istKopie(const QString& name) {
    // Each 0 stands for one digit, everything else must match exactly: Archiv-Kopie-2024-03.sqlite
    // passes, Archiv-Kopie-2024-3.sqlite fails on its length. The month's range is not checked.
    static const QString muster = QStringLiteral("Archiv-Kopie-0000-00.sqlite");
    if (name.size() != muster.size()) return false;
    for (qsizetype i = 0; i < name.size(); ++i) {
        const char16_t z = name.at(i).unicode();
        if (muster.at(i) == u'0' ? z < u'0' || z > u'9' : z != muster.at(i).unicode()) return false;
    }
    return true;
}

// An empty file with the program's mode.
int leerAnlegen(const QString& pfad) {
    ::unlink(kodiert(pfad).constData());
    // O_EXCL fails if something has taken the name since the unlink, so success means the file was
    // created here.
    const int fd = ::open(kodiert(pfad).constData(),
                          O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, ProgrammModus());
    if (fd < 0) return errno;
    ::close(fd);
    return 0;
}

// Copies a file through a new one beside `ziel`, flushed, renamed over it.
int dateiKopieren(const QString& quelle, const QString& ziel) {
    // Lying in the same folder, the new file can be renamed over the target in one step; until
    // then an earlier target stays untouched.
    const QString temp = ziel + QStringLiteral(".neu");
    if (const int f = leerAnlegen(temp)) return f;
    const int ein = ::open(kodiert(quelle).constData(), O_RDONLY | O_CLOEXEC);
    const int aus = ::open(kodiert(temp).constData(), O_WRONLY | O_CLOEXEC | O_NOFOLLOW);
    int fehler = ein < 0 || aus < 0 ? errno : 0;
    char puffer[65536];
    while (fehler == 0) {
        const ssize_t n = ::read(ein, puffer, sizeof puffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) fehler = errno;
        if (n <= 0) break;
        // write() may take fewer bytes than it is offered, so the rest is offered again from where
        // it stopped; an interrupted call is simply repeated.
        for (ssize_t geschrieben = 0; geschrieben < n && fehler == 0;) {
            const ssize_t w = ::write(aus, puffer + geschrieben, size_t(n - geschrieben));
            if (w < 0 && errno != EINTR) fehler = errno;
            if (w > 0) geschrieben += w;
        }
    }
    // Flushed before the rename, or a power failure could leave the final name on content that
    // never reached the disk.
    if (fehler == 0 && ::fsync(aus) != 0) fehler = errno;
    if (ein >= 0) ::close(ein);
    if (aus >= 0) ::close(aus);
    if (fehler == 0 && ::rename(kodiert(temp).constData(), kodiert(ziel).constData()) != 0)
        fehler = errno;
    if (fehler != 0) ::unlink(kodiert(temp).constData());
    return fehler == 0 ? OrdnerSichern(kodiert(ziel)) : fehler;
}

// Gives `basis` itself when free, else `basis`2, `basis`3 and so on. exists() follows links and is
// false for a dangling one, so links are asked for separately.
QString freierName(const QString& basis) {
    for (int n = 1;; ++n) {
        const QString name = n == 1 ? basis : basis + QString::number(n);
        if (!QFileInfo::exists(name) && !QFileInfo(name).isSymLink()) return name;
    }
}

// The first day of the month `zurueck` months before that of `jetzt`.
double monatsanfang(double jetzt, int zurueck) {
    const DatumZeit d = dekodiereDatumZeit(jetzt);
    // Counts months from zero so that going back crosses the year by itself: March 2024 less 11 is
    // 2024 * 12 + 2 - 11 = 24279, which is 2023 remainder 3, so April 2023.
    const int n = d.jahr * 12 + (d.monat - 1) - zurueck;
    return kodiereDatumZeit({n / 12, n % 12 + 1, 1, 0, 0, 0, 0});
}

QString monatText(double zeit) {
    const DatumZeit d = dekodiereDatumZeit(zeit);
    return Ueberschrift(d.monat, d.jahr);
}

} // namespace

QStringList ArchivKopien(const QString& archivPfad) {
    const QFileInfo info(archivPfad);
    QStringList kopien;
    // Year and month have a fixed width, so reversed name order is newest first: 2024-02, 2024-01,
    // 2023-12. The pruning in ArchivKopieren and the choice in ArchivWiederaufbauen depend on this
    // order.
    const QStringList namen = info.dir().entryList(QDir::Files, QDir::Name | QDir::Reversed);
    for (const QString& name : namen)
        if (istKopie(name)) kopien << info.dir().filePath(name);
    return kopien;
}

std::optional<bool> ArchivPruefen(Archiv& archiv) {
    // An archive that does not open is reported as damaged only if beschaedigt() says so; any
    // other reason gives no answer, so that a passing obstacle is not taken for damage.
    if (!archiv.bereit().ok()) {
        if (archiv.beschaedigt()) return false;
        return std::nullopt;
    }
    const KleinerCache klein(archiv);
    QSqlQuery q(archiv.verbindung());
    if (!q.exec(QStringLiteral("PRAGMA quick_check")) || !q.next()) {
        (void)archiv.fehler(q, QString());
        if (archiv.beschaedigt()) return false;
        return std::nullopt;
    }
    // quick_check returns the single row "ok" for a sound file and otherwise rows describing what
    // it found, so the first row decides.
    if (q.value(0).toString() == QLatin1String("ok")) return true;
    (void)archiv.fehler(q, QString());
    return false;
}

QString ArchivKopiePfad(const QString& archivPfad, double jetzt) {
    const DatumZeit d = dekodiereDatumZeit(jetzt);
    return QFileInfo(archivPfad)
        .dir()
        .filePath(QStringLiteral("Archiv-Kopie-%1-%2.sqlite")
                      .arg(d.jahr, 4, 10, QLatin1Char('0'))
                      .arg(d.monat, 2, 10, QLatin1Char('0')));
}

Ergebnis ArchivKopieren(Archiv& archiv, double jetzt) {
    const auto heil = ArchivPruefen(archiv);
    if (!heil) return Ergebnis::Fehler(QStringLiteral("Das Archiv kann nicht geprüft werden."));
    if (!*heil)
        return Ergebnis::Fehler(
            QStringLiteral("Das Archiv „%1“ ist beschädigt; es wird nicht kopiert.")
                .arg(archiv.pfad()));
    // Must come before the file is copied: ArchivWiederaufbauen reads this value out of the copy.
    // 17 significant digits bring the double back unchanged.
    if (Ergebnis e =
            archiv.metaSetzen(QStringLiteral("kopie_stand"), QString::number(jetzt, 'g', 17));
        !e.ok())
        return e;
    const QString ziel = ArchivKopiePfad(archiv.pfad(), jetzt);
    const auto scheitern = [&](const QString& grund) {
        return Ergebnis::Fehler(
            QStringLiteral("Die Kopie des Archivs „%1“ konnte nicht angelegt werden: %2")
                .arg(ziel, grund));
    };
    // The file is copied as it lies, through a small buffer, never read into
    // memory: first everything goes from the write-ahead log into the file,
    // then the write lock keeps every writer out until the copy is done.
    QSqlQuery q(archiv.verbindung());
    const bool wal = archiv.journalModus() == QLatin1String("wal");
    // The first column of the checkpoint's row is not 0 when other users of the database blocked
    // it. Bookings could then still lie in the log alone, and a copy of the main file would lack
    // them.
    if (wal && (!q.exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)")) || !q.next() ||
                q.value(0).toInt() != 0))
        return scheitern(QStringLiteral("das Archiv ist gerade in Gebrauch."));
    q.finish();
    if (!q.exec(QStringLiteral("BEGIN IMMEDIATE"))) return scheitern(q.lastError().text());
    int f = 0;
    // A commit between the checkpoint and BEGIN IMMEDIATE lands in the log again. A log file that
    // does not exist has size 0 and passes.
    if (wal && QFileInfo(archiv.pfad() + QStringLiteral("-wal")).size() != 0)
        f = EBUSY; // written to between the two steps
    else
        f = dateiKopieren(archiv.pfad(), ziel);
    (void)q.exec(QStringLiteral("ROLLBACK"));
    if (f) return scheitern(SystemGrund(f));
    const QStringList kopien = ArchivKopien(archiv.pfad());
    // Reached only with the new copy in place, so a failed attempt costs no older one. A second
    // copy in the same month replaces that month's file and does not push out another.
    for (qsizetype i = kArchivKopien; i < kopien.size(); ++i)
        QFile::remove(kopien.at(i));
    return {};
}

Ergebnis ArchivWiederaufbauen(Archiv& archiv, const TDaten& daten, double jetzt, Wiederaufbau& w) {
    w = {};
    const QString pfad = archiv.pfad();
    // Closed before the renames, so that the connection does not go on working with the file moved
    // aside.
    archiv.schliessen();
    if (QFileInfo::exists(pfad)) {
        w.aufbewahrt = freierName(pfad + QStringLiteral(".beschaedigt"));
        if (::rename(kodiert(pfad).constData(), kodiert(w.aufbewahrt).constData()) != 0)
            return Ergebnis::Fehler(
                QStringLiteral("Das beschädigte Archiv „%1“ kann nicht beiseitegelegt werden: %2")
                    .arg(pfad, SystemGrund(errno)));
    }
    // Its journal files belong to it; left here, they would be applied to
    // the copy.
    for (const char* endung : {"-wal", "-shm"}) {
        // SQLite looks for these files under the database's name plus the ending, so they take the
        // kept file's new name, number included. They are deleted when there was no archive to
        // keep or the rename fails.
        const QString alt = pfad + QLatin1String(endung);
        if (!QFileInfo::exists(alt)) continue;
        if (w.aufbewahrt.isEmpty() ||
            ::rename(kodiert(alt).constData(),
                     kodiert(w.aufbewahrt + QLatin1String(endung)).constData()) != 0)
            ::unlink(kodiert(alt).constData());
    }
    const QStringList kopien = ArchivKopien(pfad);
    if (!kopien.isEmpty()) {
        w.kopie = kopien.first();
        if (const int f = dateiKopieren(w.kopie, pfad))
            return Ergebnis::Fehler(
                QStringLiteral("Die Kopie „%1“ kann nicht übernommen werden: %2")
                    .arg(w.kopie, SystemGrund(f)));
    }
    if (Ergebnis e = archiv.oeffnen(); !e.ok()) return e;
    double stand = 0;
    if (!w.kopie.isEmpty()) {
        bool ok = false;
        // A missing or unreadable date leaves 0, which counts as a gap from the beginning, the
        // same as having no copy.
        stand = archiv.meta(QStringLiteral("kopie_stand")).value_or(QString()).toDouble(&ok);
        if (!ok) stand = 0;
    }
    // A failure here returns before `erster_import` is set, so the mark is not made for slots that
    // did not go in.
    if (Ergebnis e = archiv.slotsUebernehmen(daten); !e.ok()) return e;
    // The first import is done: the slots are in.
    if (Ergebnis e =
            archiv.metaSetzen(QStringLiteral("erster_import"), QStringLiteral("neu aufgebaut"));
        !e.ok())
        return e;

    const double erster = monatsanfang(jetzt, 11);
    // With `jetzt` in March 2024 the slots reach back to 1 April 2023: a copy made in January 2023
    // leaves a gap, one made in May 2023 does not.
    w.luecke = stand < erster;
    w.fehltVon = stand;
    w.fehltBis = erster;
    QString text = QStringLiteral("Das Archiv der Buchungen war beschädigt. Es wurde als „%1“ "
                                  "aufbewahrt und ")
                       .arg(w.aufbewahrt.isEmpty() ? pfad : w.aufbewahrt);
    text += w.kopie.isEmpty()
                ? QStringLiteral("aus den Monaten der Kontodatei neu aufgebaut.")
                : QStringLiteral("aus der Kopie „%1“ und den Monaten der Kontodatei neu aufgebaut.")
                      .arg(w.kopie);
    if (!w.luecke)
        text += QStringLiteral(" Es fehlt nichts.");
    else if (w.kopie.isEmpty())
        text += QStringLiteral(" Buchungen vor %1 fehlen, soweit das Archiv ältere hielt.")
                    .arg(monatText(erster));
    else
        text += QStringLiteral(" Es fehlen die Buchungen von %1 bis vor %2.")
                    .arg(monatText(stand), monatText(erster));
    w.meldung = text;
    return {};
}

} // namespace kk
