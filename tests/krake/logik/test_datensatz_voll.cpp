// Loading and saving a full-size account record: every byte comes back.
#include "Bereinigung.h"
#include "Codec.h"
#include "DateiTestHilfe.h"

#include <QDir>
#include <QTest>

#include <memory>
#include <random>

using namespace kk;
using namespace kk::test;

namespace {

// Four users, every slot full, with random names, stale bytes, reserved bytes
// and values: a record that the loader's clean-up leaves as it is.
QByteArray vollerSatz() {
    std::mt19937 zufall(2024);
    std::vector<uint8_t> b(kDatenGroesse);
    for (auto& x : b)
        x = static_cast<uint8_t>(zufall());
    auto d = std::make_unique<TDaten>();
    dekodiereDaten(b.data(), *d);
    std::uniform_real_distribution<double> wert(0, 1000);
    for (TBenutzer& u : d->Benutzer) {
        u.Name.roh[0] = 20;
        u.Kennwort.roh.fill(0); // a save turns any other password into its digest
        for (TMonat& m : u.Monate)
            for (TVerbindung& v : m.Verbindungen) {
                v.Tarifname.roh[0] = static_cast<uint8_t>(1 + zufall() % 50);
                v.Zeitpunkt = 36000 + wert(zufall);
                v.Dauer = wert(zufall) / 1000;
                v.Kosten = wert(zufall);
            }
    }
    DatenBereinigen(*d);
    return alsBytes(kodiereDaten(*d));
}

} // namespace

class DatensatzVollTest : public QObject, FrischeDateien {
    Q_OBJECT
    QByteArray satz;

private slots:
    void initTestCase() {
        p = std::make_unique<TestPlattform>();
        satz = vollerSatz();
        p.reset();
    }
    void init() { anfangen(); }
    void cleanup() { aufhoeren(); }

    // Loaded and saved again, the file is the same, also with bytes beyond
    // the record.
    void ladenUndSpeichernGleicheBytes_data() {
        QTest::addColumn<QByteArray>("ende");
        QTest::newRow("genau ein Satz") << QByteArray();
        QTest::newRow("mit Anhang") << QByteArray(70000, '\x5A');
    }
    void ladenUndSpeichernGleicheBytes() {
        QFETCH(QByteArray, ende);
        schreiben(DatenPfad(), satz + ende);
        DatenLaden(*z);
        QCOMPARE(z->Daten.Anzahl, uint8_t(satz[0]));
        QVERIFY(DatenSpeichern(*z).ok());
        QVERIFY(lesen(DatenPfad()) == satz + ende);
        QVERIFY(p->dialoge.gezeigt.isEmpty());
    }

    // A write that fails after part of the record is on disk leaves the old
    // file whole and no temporary file behind.
    void schreibfehlerMittenImSatz() {
        schreiben(DatenPfad(), satz);
        DatenLaden(*z);
        z->Daten.benutzer(4).Monate[12].Verbindungen[599].Kosten = 1.5;
        {
            Dateigrenze grenze(kDatenGroesse / 2);
            const Ergebnis g = DatenSpeichern(*z);
            QVERIFY(!g.ok());
            QVERIFY(!g.grund().isEmpty());
        }
        QVERIFY(lesen(DatenPfad()) == satz);
        QCOMPARE(QDir(p->verzeichnis.pfad()).entryList(QDir::Files | QDir::Hidden),
                 (QStringList{"Daten.kkd"}));
        QVERIFY(DatenSpeichern(*z).ok());
        DatenLaden(*z);
        QCOMPARE(z->Daten.benutzer(4).Monate[12].Verbindungen[599].Kosten, 1.5);
    }
};

QTEST_GUILESS_MAIN(DatensatzVollTest)
#include "test_datensatz_voll.moc"
