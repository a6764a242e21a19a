// The archive of every booking: written once per identity, the first import,
// completion from the journal's identities, users removed, damage and the
// monthly copy, a clock a year ahead and back, corrections and the year's
// queries; the sqlite3 command and kkdump read it as the README says.
#include "Archiv.h"
#include "ArchivAbfrage.h"
#include "ArchivAbgleich.h"
#include "ArchivMonatswechsel.h"
#include "ArchivSicherung.h"
#include "ArchivTestHilfe.h"
#include "BenutzerVerwaltung.h"
#include "Dateiaufsicht.h"
#include "DatumZeit.h"
#include "Seams.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <sys/stat.h>

using namespace kk;
using namespace kk::test;

namespace {

qint64 zeilen(Archiv& a, const QString& sql) {
    QSqlQuery q(a.verbindung());
    if (!q.exec(sql) || !q.next()) return -1;
    return q.value(0).toLongLong();
}

mode_t modus(const QString& pfad) {
    struct stat st {};
    if (::stat(QFile::encodeName(pfad).constData(), &st) != 0) return 0;
    return st.st_mode & 0777;
}

} // namespace

// The per-user folder: its user's alone, new files 0600.
class PrivaterOrdner : public DatenVerzeichnis {
public:
    explicit PrivaterOrdner(QString pfad) : pfad_(std::move(pfad)) { OrdnerEinschraenken(pfad_); }
    QString pfad() const override { return pfad_; }
    bool privat() const override { return true; }

private:
    QString pfad_;
};

class ArchivTest : public QObject {
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> ordner;
    QString pfad() const { return ordner->filePath(QString::fromLatin1(kArchivName)); }

private slots:
    void initTestCase() {
        if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QSQLITE")))
            QSKIP("Qt's SQLite driver is not installed (libqt6sql6-sqlite)");
    }
    void init() { ordner = std::make_unique<QTemporaryDir>(); }
    void cleanup() { plattform().verzeichnis = nullptr; }

    // One row per identity, however often it is written; the database and
    // its WAL take the private folder's mode; the schema has its version.
    void einfuegen() {
        PrivaterOrdner privat(ordner->path());
        plattform().verzeichnis = &privat;
        auto d = daten(1);
        const JournalBuchung b = buche(*d, 1, 3, am(2025, 3, 2), 0.5);
        Archiv a(pfad());
        QVERIFY(!QFile::exists(pfad())); // opened at the first use only
        QVERIFY(a.buchen(b, 9.95).ok());
        QVERIFY(a.buchen(b, 9.95).ok());
        JournalBuchung anders = b;
        anders.kosten = 0.51;
        QCOMPARE(a.enthaelt(b), std::optional<bool>(true));
        QCOMPARE(a.enthaelt(anders), std::optional<bool>(false));
        QCOMPARE(zeilen(a, QStringLiteral("SELECT count(*) FROM buchung")), 1);
        QCOMPARE(zeilen(a, QStringLiteral("PRAGMA user_version")), kArchivSchema);
        QCOMPARE(zeilen(a, QStringLiteral("PRAGMA synchronous")), 2); // FULL
        QCOMPARE(a.journalModus(), QStringLiteral("wal"));
        for (const char* endung : {"", "-wal", "-shm"})
            QCOMPARE(modus(pfad() + QLatin1String(endung)), mode_t(0600));
        // Input never becomes SQL.
        JournalBuchung boese = buche(*d, 1, 3, am(2025, 3, 3), 0.2, "x'); DROP TABLE buchung;--");
        QVERIFY(a.buchen(boese).ok());
        QCOMPARE(a.enthaelt(boese), std::optional<bool>(true));
    }

    // Every listed booking of every slot, dated by its beginning; a full
    // slot's totals beyond the list as one rest of money; done once.
    void ersterImport() {
        auto d = daten(2);
        buche(*d, 1, 3, am(2025, 3, 2), 0.5);
        buche(*d, 1, 3, am(2025, 3, 1, 0) + 5.0 / 1440, 0.25); // began in February's night
        buche(*d, 2, 0, am(2025, 1, 9), 1.0);                  // slot 0: its month of beginning
        for (int i = 0; i < 603; ++i)
            buche(*d, 2, 5, am(2024, 5, 1) + i / 100.0, 0.1);
        Archiv a(pfad());
        QVERIFY(a.ersterImport(*d).ok());
        QCOMPARE(zeilen(a, QStringLiteral("SELECT count(*) FROM buchung WHERE art = 0")), 603);
        QCOMPARE(zeilen(a, QStringLiteral("SELECT count(*) FROM buchung WHERE art = 1")), 1);
        const auto jahre = ArchivJahre(a);
        QCOMPARE(*jahre, (std::vector<int>{2024, 2025}));
        const auto anna = ArchivJahresmonate(a, 1, 2025);
        QCOMPARE(anna->at(2).verbindungen, 2);
        QCOMPARE(anna->at(2).kosten, 0.75);
        const auto bernd = ArchivJahresmonate(a, 2, 2025);
        QCOMPARE(bernd->at(0).verbindungen, 1);
        const auto mai = ArchivJahresmonate(a, 2, 2024);
        QCOMPARE(mai->at(4).verbindungen, 600);
        QVERIFY(qAbs(mai->at(4).kosten - d->benutzer(2).Monate[5].Gesamtkosten) < 1e-9);
        QCOMPARE(SlotArchiviert(a, *d, 2, 5), std::optional<bool>(true));
        buche(*d, 1, 3, am(2025, 3, 9), 0.5);
        QVERIFY(a.ersterImport(*d).ok());
        QCOMPARE(zeilen(a, QStringLiteral("SELECT count(*) FROM buchung WHERE art = 0")), 603);
        QCOMPARE(SlotArchiviert(a, *d, 1, 3), std::optional<bool>(false));
    }

    // A slot counts as archived only where each entry's row has its own
    // Zeitpunkt, Dauer, Kosten and tariff, whether that tariff is the one
    // most entries share or another; a row of another year in the same
    // place does not stand in for it.
    void slotArchiviertTarife_data() {
        QTest::addColumn<QString>("aenderung");
        QTest::addColumn<bool>("archiviert");
        QTest::newRow("alles da") << QString() << true;
        QTest::newRow("übliche Buchung mit anderem Tarif")
            << "UPDATE buchung SET tarif = 'Mondschein' WHERE eintrag = 2" << false;
        QTest::newRow("abweichende Buchung mit dem üblichen Tarif")
            << "UPDATE buchung SET tarif = 'Ortstarif' WHERE eintrag = 1" << false;
        QTest::newRow("abweichende Buchung mit drittem Tarif")
            << "UPDATE buchung SET tarif = 'Sonntag' WHERE eintrag = 1" << false;
        QTest::newRow("andere Kosten")
            << "UPDATE buchung SET kosten = 0.51 WHERE eintrag = 0" << false;
        QTest::newRow("andere Dauer")
            << "UPDATE buchung SET dauer = dauer * 2 WHERE eintrag = 2" << false;
        QTest::newRow("Vorjahr am selben Platz")
            << "UPDATE buchung SET zeitpunkt = zeitpunkt - 365 WHERE eintrag = 1" << false;
    }
    void slotArchiviertTarife() {
        QFETCH(QString, aenderung);
        QFETCH(bool, archiviert);
        auto d = daten(1);
        buche(*d, 1, 7, am(2025, 7, 2), 0.5);
        buche(*d, 1, 7, am(2025, 7, 3), 0.7, "Mondschein");
        buche(*d, 1, 7, am(2025, 7, 4), 0.5);
        Archiv a(pfad());
        QVERIFY(a.ersterImport(*d).ok());
        if (!aenderung.isEmpty()) {
            QSqlQuery q(a.verbindung());
            QVERIFY(q.exec(aenderung));
        }
        QCOMPARE(SlotArchiviert(a, *d, 1, 7), std::optional<bool>(archiviert));
    }

    // After a crash between the two writes, the journal's identity completes
    // the store that lacks the booking; nothing else is touched.
    void vervollstaendigen_data() {
        QTest::addColumn<bool>("inDaten");
        QTest::addColumn<bool>("imArchiv");
        QTest::addColumn<bool>("vollerSlot");
        for (bool voll : {false, true}) {
            const QByteArray s = voll ? " (volles Fach)" : "";
            QTest::newRow("nur in Daten.kkd" + s) << true << false << voll;
            QTest::newRow("nur im Archiv" + s) << false << true << voll;
            QTest::newRow("in beiden" + s) << true << true << voll;
            QTest::newRow("in keinem" + s) << false << false << voll;
        }
    }
    void vervollstaendigen() {
        QFETCH(bool, inDaten);
        QFETCH(bool, imArchiv);
        QFETCH(bool, vollerSlot);
        auto d = daten(1);
        for (int i = 0; vollerSlot && i < 600; ++i)
            buche(*d, 1, 4, am(2025, 4, 1) + i / 1000.0, 0.1);
        Archiv a(pfad());
        QVERIFY(a.ersterImport(*d).ok());
        auto nachher = std::make_unique<TDaten>(*d);
        const JournalBuchung b = buche(*nachher, 1, 4, am(2025, 4, 20), 0.7);
        if (inDaten) *d = *nachher;
        if (imArchiv) QVERIFY(a.buchen(b).ok());
        Abgleich ag;
        QVERIFY(ArchivVervollstaendigen(a, *d, {b}, ag).ok());
        QCOMPARE(ag.insArchiv, inDaten && !imArchiv ? 1 : 0);
        QCOMPARE(ag.inDaten, !inDaten && imArchiv ? 1 : 0);
        QCOMPARE(ag.inKeinem.size(), size_t(!inDaten && !imArchiv ? 1 : 0));
        if (inDaten || imArchiv) {
            QVERIFY(BuchungVorhanden(*d, b));
            QCOMPARE(a.enthaelt(b), std::optional<bool>(true));
            QCOMPARE(d->benutzer(1).Monate[4].Gesamtkosten,
                     nachher->benutzer(1).Monate[4].Gesamtkosten);
            QCOMPARE(SlotArchiviert(a, *d, 1, 4), std::optional<bool>(true));
        }
        // A second start finds nothing to do.
        QVERIFY(ArchivVervollstaendigen(a, *d, {b}, ag).ok());
        QCOMPARE(ag.insArchiv + ag.inDaten, 0);
    }

    // Removing a user removes its rows (after telling how many) and the
    // later users' rows move down as their records do.
    void benutzerEntfernen_data() {
        QTest::addColumn<int>("k");
        QTest::newRow("erster") << 1;
        QTest::newRow("mittlerer") << 2;
        QTest::newRow("letzter") << 3;
    }
    void benutzerEntfernen() {
        QFETCH(int, k);
        auto d = daten(3);
        for (int u = 1; u <= 3; ++u)
            for (int i = 0; i < u + 1; ++i)
                buche(*d, u, 6, am(2025, 6, 1) + i, 0.5); // same moments for everyone
        Archiv a(pfad());
        QVERIFY(a.ersterImport(*d).ok());
        QCOMPARE(a.anzahlBuchungen(k), std::optional<qint64>(k + 1));
        uint8_t aktiver = 1;
        QVERIFY(BenutzerDatenEntfernen(*d, k, aktiver));
        QVERIFY(a.benutzerEntfernen(k).ok());
        QCOMPARE(a.anzahlBuchungen(3), std::optional<qint64>(0));
        for (int u = 1; u <= 2; ++u) {
            QCOMPARE(a.anzahlBuchungen(u),
                     std::optional<qint64>(d->benutzer(u).Monate[6].anzahlBelegt()));
            QCOMPARE(SlotArchiviert(a, *d, u, 6), std::optional<bool>(true));
        }
    }

    // The monthly copy; a damaged archive is kept aside and rebuilt from the
    // newest copy and the slots; the missing period is named.
    void beschaedigt_data() {
        QTest::addColumn<bool>("mitKopie");
        QTest::addColumn<double>("kopieAm");
        QTest::addColumn<bool>("luecke");
        QTest::addColumn<QString>("text");
        QTest::newRow("Kopie vom Monatswechsel")
            << true << am(2025, 6, 1) << false << "Es fehlt nichts.";
        QTest::newRow("Kopie älter als zwölf Monate")
            << true << am(2024, 3, 1) << true
            << "Es fehlen die Buchungen von März 2024 bis vor Juli 2024.";
        QTest::newRow("keine Kopie") << false << 0.0 << true << "Buchungen vor Juli 2024 fehlen";
    }
    void beschaedigt() {
        QFETCH(bool, mitKopie);
        QFETCH(double, kopieAm);
        QFETCH(bool, luecke);
        QFETCH(QString, text);
        PrivaterOrdner privat(ordner->path());
        plattform().verzeichnis = &privat;
        auto d = daten(1);
        const JournalBuchung alt = buche(*d, 1, 2, am(2023, 2, 5), 1.5); // only the copy keeps it
        {
            Archiv a(pfad());
            QVERIFY(a.ersterImport(*d).ok());
            if (mitKopie) {
                QVERIFY(ArchivKopieren(a, kopieAm).ok());
                QCOMPARE(ArchivKopien(pfad()).size(), 1);
                QCOMPARE(modus(ArchivKopien(pfad()).first()), mode_t(0600));
            }
        }
        d->benutzer(1).Monate[2].leeren();
        const JournalBuchung neu = buche(*d, 1, 6, am(2025, 6, 10), 2.0);
        // Garbage over the file's head.
        {
            QFile f(pfad());
            QVERIFY(f.open(QIODevice::ReadWrite));
            f.write(QByteArray(4096, 'x'));
        }
        Archiv a(pfad());
        QVERIFY(!a.buchen(neu).ok());
        QVERIFY(a.beschaedigt());
        Wiederaufbau w;
        QVERIFY(ArchivWiederaufbauen(a, *d, am(2025, 6, 20), w).ok());
        QVERIFY(QFile::exists(w.aufbewahrt));
        QCOMPARE(w.luecke, luecke);
        QVERIFY2(w.meldung.contains(text), qPrintable(w.meldung));
        QCOMPARE(a.enthaelt(neu), std::optional<bool>(true));
        QCOMPARE(a.enthaelt(alt), std::optional<bool>(mitKopie));
        QCOMPARE(a.importiert(), std::optional<bool>(true));
    }

    // Copies are kept for the last months only; a damaged archive is not copied.
    void kopien() {
        auto d = daten(1);
        buche(*d, 1, 1, am(2025, 1, 5), 1.0);
        Archiv a(pfad());
        QVERIFY(a.ersterImport(*d).ok());
        for (int m = 1; m <= 4; ++m)
            QVERIFY(ArchivKopieren(a, am(2025, m, 1)).ok());
        const QStringList kopien = ArchivKopien(pfad());
        QCOMPARE(kopien.size(), kArchivKopien);
        QVERIFY(kopien.first().endsWith(QStringLiteral("Archiv-Kopie-2025-04.sqlite")));
        a.schliessen();
        QFile f(pfad());
        QVERIFY(f.open(QIODevice::ReadWrite));
        f.write(QByteArray(100, 'x'));
        f.close();
        QVERIFY(!ArchivKopieren(a, am(2025, 5, 1)).ok());
        QCOMPARE(ArchivKopien(pfad()).size(), kArchivKopien);
    }

    // A clock a year ahead: the slot is cleared only because the archive holds
    // it; a booking made then keeps its date; the right clock at the next
    // start brings the month back from the archive.
    void uhrEinJahrVorUndZurueck() {
        auto d = daten(1);
        for (int i = 0; i < 3; ++i)
            buche(*d, 1, 3, am(2025, 3, 2 + i), 0.5);
        d->benutzer(1).Monat = 3;
        Archiv a(pfad());
        QVERIFY(a.ersterImport(*d).ok());
        const double vorne = am(2026, 3, 10);
        const Leeren l = VorDemLeeren(a, ordner->path(), *d, 1, 3, vorne);
        QVERIFY(l.erlaubt);
        QVERIFY(l.meldung.isEmpty());
        d->benutzer(1).Monate[3].leeren();
        const JournalBuchung spaet = buche(*d, 1, 3, vorne + 0.1, 0.9);
        QVERIFY(a.buchen(spaet).ok());

        const double richtig = am(2025, 3, 12);
        const auto wieder = SlotWiederherstellen(a, *d, 1, richtig);
        QCOMPARE(wieder, std::optional<int>(3));
        const TMonat& m = d->benutzer(1).Monate[3];
        QCOMPARE(m.anzahlBelegt(), size_t(4));
        QCOMPARE(m.Verbindungen[0].Zeitpunkt, am(2025, 3, 2));
        QCOMPARE(m.Verbindungen[3].Zeitpunkt, vorne + 0.1); // its date as it was
        QCOMPARE(m.Gesamtkosten, 2.4);
        QCOMPARE(SlotArchiviert(a, *d, 1, 3), std::optional<bool>(true));
        QVERIFY(WiederhergestelltText(*d, 1, richtig, 3).contains(QStringLiteral("März 2025")));
        QCOMPARE(SlotWiederherstellen(a, *d, 1, richtig), std::optional<int>(0));
    }

    // Where the archive cannot take a slot, a side copy keeps it before the
    // clearing and the user is told; it reaches the archive later. Where
    // neither works, the slot is not cleared.
    void seitenkopie() {
        auto d = daten(1);
        for (int i = 0; i < 3; ++i)
            buche(*d, 1, 3, am(2025, 3, 2 + i), 0.5);
        QVERIFY(QDir(ordner->path()).mkdir(QStringLiteral("Archiv.sqlite"))); // cannot open
        Archiv kaputt(pfad());
        Leeren l = VorDemLeeren(kaputt, ordner->path(), *d, 1, 3, am(2026, 3, 1));
        QVERIFY(l.erlaubt);
        QVERIFY(QFile::exists(l.seitenkopie));
        QVERIFY(l.meldung.contains(l.seitenkopie));
        l = VorDemLeeren(kaputt, ordner->filePath(QStringLiteral("fehlt")), *d, 1, 3,
                         am(2026, 3, 1));
        QVERIFY(!l.erlaubt);
        QVERIFY(!l.meldung.isEmpty());

        Archiv a(ordner->filePath(QStringLiteral("anderes.sqlite")));
        QCOMPARE(SeitenkopienUebernehmen(a, ordner->path()), 3);
        QCOMPARE(SlotArchiviert(a, *d, 1, 3), std::optional<bool>(true));
        QCOMPARE(SeitenkopienUebernehmen(a, ordner->path()), 0);
    }

    // A full slot may be cleared only when the bookings beyond its list are
    // archived too, one after the other up to its totals.
    void vollerSlot() {
        auto d = daten(1);
        for (int i = 0; i < 600; ++i)
            buche(*d, 1, 7, am(2025, 7, 1) + i / 1000.0, 0.1);
        Archiv a(pfad());
        QVERIFY(a.ersterImport(*d).ok());
        std::vector<JournalBuchung> mehr;
        for (int i = 0; i < 3; ++i)
            mehr.push_back(buche(*d, 1, 7, am(2025, 7, 20) + i, 0.3));
        QVERIFY(a.buchen(mehr[0]).ok());
        QVERIFY(a.buchen(mehr[2]).ok());
        QCOMPARE(SlotArchiviert(a, *d, 1, 7), std::optional<bool>(false));
        QVERIFY(a.buchen(mehr[1]).ok());
        QCOMPARE(SlotArchiviert(a, *d, 1, 7), std::optional<bool>(true));
        const auto liste = ArchivUeberzaehlige(a, 1, 7, 2025, 1, 10);
        QCOMPARE(liste->size(), size_t(2));
        QCOMPARE(liste->at(0).buchung.zeitpunkt, mehr[1].zeitpunkt);
    }

    // A correction is a row of its own; the booking stays; the newest counts.
    void korrektur() {
        auto d = daten(1);
        const JournalBuchung b1 = buche(*d, 1, 8, am(2025, 8, 2), 1.0);
        const JournalBuchung b2 = buche(*d, 1, 8, am(2025, 8, 3), 2.0);
        Archiv a(pfad());
        QVERIFY(a.ersterImport(*d).ok());
        QVERIFY(
            a.korrigieren(b1, {false, 0.4, QStringLiteral("Tarif falsch"), am(2025, 8, 4)}).ok());
        QVERIFY(a.korrigieren(b2, {true, 0, QStringLiteral("Vorführung"), am(2025, 8, 4)}).ok());
        QVERIFY(a.korrigieren(b1, {false, 0.6, QStringLiteral("doch so"), am(2025, 8, 5)}).ok());
        QCOMPARE(zeilen(a, QStringLiteral("SELECT count(*) FROM korrektur")), 3);
        QCOMPARE(
            zeilen(a, QStringLiteral("SELECT count(*) FROM buchung WHERE kosten IN (1.0, 2.0)")),
            2);
        QCOMPARE(a.korrektur(b1)->kosten, 0.6);
        QCOMPARE(a.korrektur(b1)->grund, QStringLiteral("doch so"));
        const auto k = ArchivSlotKorrekturen(a, *d, 1, 8);
        QVERIFY(k->at(1)->storniert);
        const auto j = ArchivJahresmonate(a, 1, 2025);
        QCOMPARE(j->at(7).verbindungen, 1);
        QCOMPARE(j->at(7).kosten, 0.6);
        JournalBuchung fremd = b1;
        fremd.zeitpunkt += 1;
        QVERIFY(!a.korrigieren(fremd, {true, 0, QString(), 0}).ok());
    }

    // "Alle Benutzer": everyone's connections, each distinct tariff's base fee
    // once a month; the same month of the year before beside it.
    void alleBenutzer() {
        auto d = daten(3);
        Archiv a(pfad());
        QVERIFY(a.buchen(buche(*d, 1, 9, am(2025, 9, 2), 1.0, "Ort"), 10.0).ok());
        QVERIFY(a.buchen(buche(*d, 2, 9, am(2025, 9, 3), 2.0, "Ort"), 10.0).ok());
        QVERIFY(a.buchen(buche(*d, 3, 9, am(2025, 9, 4), 3.0, "Fern"), 4.5).ok());
        QVERIFY(a.buchen(buche(*d, 3, 10, am(2025, 10, 4), 3.0, "Ort"), 10.0).ok());
        QVERIFY(a.buchen(buche(*d, 1, 9, am(2024, 9, 4), 5.0, "Ort"), 9.0).ok());
        const auto alle = ArchivJahresmonateAlle(a, 2025);
        QCOMPARE(alle->at(8).verbindungen, 3);
        QCOMPARE(alle->at(8).kosten, 6.0);
        QCOMPARE(*alle->at(8).grundgebuehr, 14.5);
        QCOMPARE(*alle->at(9).grundgebuehr, 10.0);
        QVERIFY(!alle->at(0).gebucht);
        const auto v = ArchivMitVorjahr(a, 1, 2025);
        QCOMPARE(v->jahr.at(8).kosten, 1.0);
        QCOMPARE(v->vorjahr.at(8).kosten, 5.0);
        QCOMPARE(*v->vorjahr.at(8).grundgebuehr, 9.0);
    }

    // The README's sqlite3 command reads the archive; kkdump prints it as JSON.
    void lesbar() {
        auto d = daten(1);
        buche(*d, 1, 3, am(2025, 3, 2), 0.5);
        {
            Archiv a(pfad());
            QVERIFY(a.ersterImport(*d).ok());
        }
        const QString quelle = qEnvironmentVariable("KK_SOURCE");
        const QString bau = qEnvironmentVariable("KK_BUILD");
        if (quelle.isEmpty() || bau.isEmpty()) QSKIP("KK_SOURCE/KK_BUILD not set");
        QFile readme(quelle + QStringLiteral("/README.md"));
        QVERIFY(readme.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(readme.readAll());
        const QRegularExpression befehl(QStringLiteral("^ *sqlite3 (.*) '(SELECT [^']*)'$"),
                                        QRegularExpression::MultilineOption);
        const QRegularExpressionMatch m = befehl.match(text);
        QVERIFY2(m.hasMatch(), "README names no sqlite3 command");
        if (QStandardPaths::findExecutable(QStringLiteral("sqlite3")).isEmpty())
            QSKIP("sqlite3 is not installed");
        QProcess p;
        QStringList argumente = QProcess::splitCommand(m.captured(1));
        argumente.last() = pfad();
        p.start(QStringLiteral("sqlite3"), argumente << m.captured(2));
        QVERIFY(p.waitForFinished(30000));
        QCOMPARE(p.exitCode(), 0);
        const QString aus = QString::fromUtf8(p.readAllStandardOutput());
        QVERIFY2(aus.contains(QStringLiteral("Ortstarif")) && aus.contains(QStringLiteral("0.5")) &&
                     aus.contains(QStringLiteral("2025-03-02 12:00:00")),
                 qPrintable(aus));

        QProcess k;
        k.start(bau + QStringLiteral("/tools/kkdump"), {pfad()});
        QVERIFY(k.waitForFinished(30000));
        QCOMPARE(k.exitCode(), 0);
        const QJsonObject o = QJsonDocument::fromJson(k.readAllStandardOutput()).object();
        const QJsonArray buchungen = o.value(QStringLiteral("Buchungen")).toArray();
        QCOMPARE(buchungen.size(), 1);
        QCOMPARE(buchungen.at(0)[QStringLiteral("Kosten")].toDouble(), 0.5);
        QCOMPARE(buchungen.at(0)[QStringLiteral("Tarif")].toString(), QStringLiteral("Ortstarif"));
        QCOMPARE(o.value(QStringLiteral("Schema")).toInt(), kArchivSchema);
    }
};

QTEST_GUILESS_MAIN(ArchivTest)
#include "test_archiv.moc"
