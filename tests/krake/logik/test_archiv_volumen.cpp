// Each booking's volume and link in the archive: an archive of the schema
// before (made by this code and taken back to that schema) opens without
// loss, a booking gains the volume it lacked, the month's entries and the
// year's months read it, and kkdump prints it.
#include "Abrechnung.h"
#include "Archiv.h"
#include "ArchivAbfrage.h"
#include "ArchivAbgleich.h"
#include "ArchivJahresbericht.h"
#include "DatumZeit.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace kk;

namespace {

double am(int jahr, int monat, int tag) {
    return kodiereDatumZeit({jahr, monat, tag, 12, 0, 0, 0});
}

JournalBuchung buche(TDaten& d, int slot, double ende, double kosten) {
    TMonat& m = d.benutzer(1).Monate.at(size_t(slot));
    JournalBuchung b;
    b.benutzerName = QStringLiteral("Anna");
    b.monat = slot;
    b.gesamtkostenVorher = m.Gesamtkosten;
    b.gesamtdauerVorher = m.Gesamtdauer;
    b.zeitpunkt = ende;
    b.dauer = 10.0 / 1440;
    b.kosten = kosten;
    b.tarifName = QStringLiteral("Ortstarif");
    TTarif t;
    t.Name.setzeText("Ortstarif");
    b.eintrag = VerbindungBuchen(m, t, kosten, b.dauer, ende).eintrag;
    return b;
}

QStringList spalten(Archiv& a) {
    QSqlQuery q(a.verbindung());
    QStringList namen;
    if (!q.exec(QStringLiteral("PRAGMA table_info(buchung)"))) return {};
    while (q.next())
        namen << q.value(1).toString();
    return namen;
}

// Every stored value of every row, as text: what a migration must keep.
QStringList inhalt(Archiv& a) {
    QSqlQuery q(a.verbindung());
    QStringList zeilen;
    if (!q.exec(QStringLiteral("SELECT id, benutzer, monat, eintrag, zeitpunkt, dauer, kosten, "
                               "tarif, gesamtkosten_vorher, gesamtdauer_vorher, grundgebuehr, art, "
                               "jahr, kalendermonat, kosten_jetzt, storniert FROM buchung "
                               "ORDER BY id")))
        return {};
    while (q.next()) {
        QStringList z;
        for (int i = 0; i < 16; ++i)
            z << q.value(i).toString();
        zeilen << z.join(QLatin1Char('|'));
    }
    return zeilen;
}

const QStringList kSpaltenV2{QStringLiteral("runter"), QStringLiteral("hoch"),
                             QStringLiteral("link_name"), QStringLiteral("link_art"),
                             QStringLiteral("link_nm")};

} // namespace

class ArchivVolumenTest : public QObject {
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> ordner;
    QString pfad() const { return ordner->filePath(QString::fromLatin1(kArchivName)); }

private slots:
    void initTestCase() {
        if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QSQLITE")))
            QSKIP("Qt's SQLite driver is not installed (libqt6sql6-sqlite)");
    }
    void init() { ordner = std::make_unique<QTemporaryDir>(); }

    // An archive of schema 1 with bookings and a correction, made by this
    // code and taken back: opened, it is schema 2 with every value kept and
    // no volume; the same booking written again gains its volume and link,
    // and a new one has them.
    void ausSchema1() {
        TDaten d;
        d.Anzahl = 1;
        d.benutzer(1).Name.setzeText("Anna");
        const JournalBuchung b1 = buche(d, 3, am(2025, 3, 2), 0.5);
        JournalBuchung b2 = buche(d, 3, am(2025, 3, 4), 1.25);
        QStringList vorher;
        {
            Archiv a(pfad());
            QVERIFY(a.ersterImport(d, [](const QString&) { return 9.5; }).ok());
            QVERIFY(
                a.korrigieren(b1, {false, 0.4, QStringLiteral("doppelt"), am(2025, 3, 5)}).ok());
            QSqlQuery q(a.verbindung());
            QVERIFY(q.exec(QStringLiteral("DROP INDEX buchung_volumen")));
            for (const QString& s : kSpaltenV2)
                QVERIFY2(q.exec(QStringLiteral("ALTER TABLE buchung DROP COLUMN ") + s),
                         qPrintable(q.lastError().text()));
            QVERIFY(q.exec(QStringLiteral("PRAGMA user_version=1")));
            vorher = inhalt(a);
            QCOMPARE(vorher.size(), 2);
            QVERIFY(!spalten(a).contains(QStringLiteral("runter")));
        }

        Archiv a(pfad());
        QVERIFY(a.oeffnen().ok());
        QSqlQuery q(a.verbindung());
        QVERIFY(q.exec(QStringLiteral("PRAGMA user_version")) && q.next());
        QCOMPARE(q.value(0).toInt(), 2);
        for (const QString& s : kSpaltenV2)
            QVERIFY(spalten(a).contains(s));
        QCOMPARE(inhalt(a), vorher);
        QCOMPARE(a.korrektur(b1)->kosten, 0.4);
        const auto keins = ArchivSlotVolumen(a, d, 1, 3);
        QVERIFY(keins && keins->size() == 2 && !keins->at(0) && !keins->at(1));

        b2.volumen = Volumen{5000, 600};
        b2.link = {QStringLiteral("wwan0"), Linkart::Mobilfunk, QStringLiteral("Tarif M")};
        QVERIFY(a.buchen(b2).ok());
        QCOMPARE(inhalt(a), vorher); // the same row, nothing else changed
        // A volume once there stays: a later write of the same booking
        // without one leaves it.
        JournalBuchung ohne = b2;
        ohne.volumen.reset();
        QVERIFY(a.buchen(ohne).ok());
        const JournalBuchung b3 = [&] {
            JournalBuchung b = buche(d, 3, am(2025, 3, 9), 0.75);
            b.volumen = Volumen{7, 8};
            return b;
        }();
        QVERIFY(a.buchen(b3).ok());
        const auto v = ArchivSlotVolumen(a, d, 1, 3);
        QVERIFY(v && v->size() == 3);
        QVERIFY(!v->at(0));
        QCOMPARE(v->at(1), std::optional<Volumen>(Volumen{5000, 600}));
        QCOMPARE(v->at(2), std::optional<Volumen>(Volumen{7, 8}));
        QVERIFY(q.exec(QStringLiteral("SELECT link_name, link_art, link_nm FROM buchung "
                                      "WHERE kosten = 1.25")) &&
                q.next());
        QCOMPARE(q.value(0).toString(), QStringLiteral("wwan0"));
        QCOMPARE(q.value(1).toString(), QStringLiteral("mobil"));
        QCOMPARE(q.value(2).toString(), QStringLiteral("Tarif M"));
        QVERIFY(q.exec(QStringLiteral("SELECT count(*) FROM buchung WHERE link_name IS NULL")) &&
                q.next());
        QCOMPARE(q.value(0).toInt(), 2); // unknown stays NULL, not ""
    }

    // The completion at start gives a booking in both stores the volume
    // the journal knows.
    void vervollstaendigt() {
        TDaten d;
        d.Anzahl = 1;
        d.benutzer(1).Name.setzeText("Anna");
        JournalBuchung b = buche(d, 5, am(2025, 5, 2), 0.5);
        Archiv a(pfad());
        QVERIFY(a.buchen(b).ok());
        b.volumen = Volumen{1, 2};
        Abgleich abgleich;
        QVERIFY(ArchivVervollstaendigen(a, d, {b}, abgleich).ok());
        QCOMPARE(ArchivSlotVolumen(a, d, 1, 5)->at(0), std::optional<Volumen>(Volumen{1, 2}));
    }

    // The year's months: the sum of the volumes there are, per user and for
    // all; a month with bookings but no volume has none (not 0).
    void jahresmonate() {
        TDaten d;
        d.Anzahl = 2;
        d.benutzer(1).Name.setzeText("Anna");
        d.benutzer(2).Name.setzeText("Bernd");
        Archiv a(pfad());
        JournalBuchung b = buche(d, 3, am(2025, 3, 2), 0.5);
        b.volumen = Volumen{1000, 10};
        QVERIFY(a.buchen(b).ok());
        b = buche(d, 3, am(2025, 3, 3), 0.5);
        b.volumen = Volumen{500, 5};
        QVERIFY(a.buchen(b).ok());
        QVERIFY(a.buchen(buche(d, 4, am(2025, 4, 3), 0.5)).ok()); // no volume
        b = buche(d, 3, am(2025, 3, 8), 0.5);
        b.benutzer = 2;
        b.benutzerName = QStringLiteral("Bernd");
        b.volumen = Volumen{1, 1};
        QVERIFY(a.buchen(b).ok());

        const auto anna = ArchivVolumenDesJahres(a, 1, 2025);
        QVERIFY(anna);
        QCOMPARE(anna->at(2), std::optional<Volumen>(Volumen{1500, 15}));
        QVERIFY(!anna->at(3));
        const auto alle = ArchivVolumenDesJahres(a, kAlleBenutzer, 2025);
        QCOMPARE(alle->at(2), std::optional<Volumen>(Volumen{1501, 16}));

        auto j = JahrAusArchiv(a, 1, 2025, am(2025, 12, 31), 0);
        QVERIFY(j);
        QVERIFY(VolumenAusArchiv(a, 1, *j));
        QCOMPARE(j->monate.at(2).volumen, std::optional<Volumen>(Volumen{1500, 15}));
        QVERIFY(!j->monate.at(3).volumen);
        QCOMPARE(j->volumen, std::optional<Volumen>(Volumen{1500, 15}));
    }

    // kkdump prints the volume in whole bytes and the link; a booking
    // without them has null there.
    void kkdump() {
        const QString bau = qEnvironmentVariable("KK_BUILD");
        if (bau.isEmpty()) QSKIP("KK_BUILD not set");
        if (!QFileInfo::exists(bau + QStringLiteral("/tools/kkdump"))) QSKIP("kkdump is not built");
        TDaten d;
        d.Anzahl = 1;
        d.benutzer(1).Name.setzeText("Anna");
        {
            Archiv a(pfad());
            JournalBuchung b = buche(d, 3, am(2025, 3, 2), 0.5);
            b.volumen = Volumen{(quint64(1) << 53) + 1, 3};
            b.link = {QStringLiteral("usb0"), Linkart::Tethering, QString()};
            QVERIFY(a.buchen(b).ok());
            QVERIFY(a.buchen(buche(d, 3, am(2025, 3, 3), 0.5)).ok());
        }
        QProcess k;
        k.start(bau + QStringLiteral("/tools/kkdump"), {pfad()});
        QVERIFY(k.waitForFinished(30000));
        QCOMPARE(k.exitCode(), 0);
        const QByteArray aus = k.readAllStandardOutput();
        // Exact beyond what a double holds.
        QVERIFY(aus.contains("\"Empfangen\": 9007199254740993"));
        const QJsonArray buchungen =
            QJsonDocument::fromJson(aus).object().value(QStringLiteral("Buchungen")).toArray();
        QCOMPARE(buchungen.size(), 2);
        const QJsonObject mit = buchungen.at(0).toObject(), ohne = buchungen.at(1).toObject();
        QCOMPARE(mit[QStringLiteral("Gesendet")].toInt(), 3);
        QCOMPARE(mit[QStringLiteral("Link")].toObject()[QStringLiteral("Name")].toString(),
                 QStringLiteral("usb0"));
        QCOMPARE(mit[QStringLiteral("Link")].toObject()[QStringLiteral("Art")].toString(),
                 QStringLiteral("tethering"));
        QVERIFY(ohne[QStringLiteral("Empfangen")].isNull());
        QVERIFY(ohne[QStringLiteral("Link")].isNull());
    }
};

QTEST_GUILESS_MAIN(ArchivVolumenTest)
#include "test_archiv_volumen.moc"
