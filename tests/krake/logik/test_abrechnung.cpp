// The charging rule and the booking of a finished connection.
#include "Abrechnung.h"
#include "Monat.h"
#include "TarifTestHilfe.h"

#include <QTest>

#include <memory>

using namespace kk;

// Checks how a connection's length becomes minutes and a price, and how the finished connection is
// entered in its month. Verbindungskosten and VerbindungBuchen are tested apart: the booking takes
// the cost as an argument and does not work it out from the tariff. It fills one entry of the list
// and adds to the month's running totals, while Monatssumme adds up the entries themselves. Each
// test builds its own month.
Q_DECLARE_METATYPE(long long)

namespace {

using kk::test::Tarif;

} // namespace

class AbrechnungTest : public QObject {
    Q_OBJECT
private slots:
    // Prices are in Pfennig, costs in DM rounded to a whole Pfennig. For 601 s, 11 minutes are
    // begun: 11 * 2.9 + 6 = 37.9, so 0.38.
    void kosten_data() {
        QTest::addColumn<long long>("ms");
        QTest::addColumn<double>("preis");
        QTest::addColumn<double>("einwahl");
        QTest::addColumn<long long>("minuten");
        QTest::addColumn<double>("kosten");
        QTest::newRow("1 s") << 1000LL << 2.9 << 6.0 << 1LL << 0.09;
        QTest::newRow("600 s") << 600000LL << 2.9 << 6.0 << 10LL << 0.35;
        QTest::newRow("601 s") << 601000LL << 2.9 << 6.0 << 11LL << 0.38;
        // An exact half goes to the even Pfennig: 12.5 becomes 12 here, 17.5 becomes 18 in the
        // next row.
        QTest::newRow("5 min halb") << 300000LL << 2.5 << 0.0 << 5LL << 0.12;
        QTest::newRow("7 min halb") << 420000LL << 2.5 << 0.0 << 7LL << 0.18;
        // Parts of a second are dropped before minutes are counted: 60.5 s and 60.9 s both count
        // as 60 s, one minute.
        QTest::newRow("60.5 s") << 60500LL << 1.0 << 0.0 << 1LL << 0.01;
        QTest::newRow("60.9 s") << 60900LL << 1.0 << 0.0 << 1LL << 0.01;
        QTest::newRow("61 s") << 61000LL << 1.0 << 0.0 << 2LL << 0.02;
        // Under one second no minute counts, but the 6 Pfennig for dialling in are still due.
        QTest::newRow("0.5 s") << 500LL << 2.9 << 6.0 << 0LL << 0.06;
        QTest::newRow("ueber mitternacht 2 h") << 7200000LL << 1.0 << 0.0 << 120LL << 1.2;
        QTest::newRow("25 h ganz") << 90000000LL << 1.0 << 0.0 << 1500LL << 15.0;
        QTest::newRow("kein tarif") << 90000LL << 0.0 << 0.0 << 2LL << 0.0;
    }
    void kosten() {
        QFETCH(long long, ms);
        QFETCH(double, preis);
        QFETCH(double, einwahl);
        QFETCH(long long, minuten);
        QFETCH(double, kosten);
        QCOMPARE(AbgerechneteMinuten(ms), minuten);
        QCOMPARE(Verbindungskosten(ms, Tarif("T", preis, einwahl)), kosten);
    }

    void buchtInErstenFreienEintrag() {
        auto m = std::make_unique<TMonat>();
        m->Verbindungen[0].Tarifname.setzeText("Alt");
        m->Verbindungen[0].Kosten = 1;
        m->Gesamtkosten = 1;
        m->Gesamtdauer = 0.01;
        // Entry 1 is a gap between two taken entries; the booking must go there and not behind the
        // last one.
        m->Verbindungen[2].Tarifname.setzeText("hinter der Lücke");
        // The name of 60 letters is cut to 50 when stored.
        const Buchung b = VerbindungBuchen(*m, Tarif(std::string(60, 'L').c_str(), 2.9, 6), 0.35,
                                           600.0 / 86400, 36590.5);
        QCOMPARE(b.eintrag, 1);
        const TVerbindung& v = m->Verbindungen[1];
        QCOMPARE(QString::fromStdString(v.Tarifname.text()), QString(50, QLatin1Char('L')));
        QCOMPARE(v.Kosten, 0.35);
        QCOMPARE(v.Dauer, 600.0 / 86400);
        QCOMPARE(v.Zeitpunkt, 36590.5);
        QCOMPARE(m->Gesamtkosten, 1.35);
        QCOMPARE(m->Gesamtdauer, 0.01 + 600.0 / 86400);
        QCOMPARE(Monatssumme(*m), 1.35);
    }

    void ohneTarifWirdGelistet() {
        auto m = std::make_unique<TMonat>();
        VerbindungBuchen(*m, TTarif{}, 0, 0.001, 36590.5);
        // The first booking had no tariff name, yet its entry counts as taken thanks to the
        // substitute name, so this one goes to entry 1.
        const Buchung zweite = VerbindungBuchen(*m, TTarif{}, 0, 0.002, 36590.6);
        QCOMPARE(zweite.eintrag, 1);
        QCOMPARE(QString::fromStdString(m->Verbindungen[0].Tarifname.text()),
                 QStringLiteral("(kein Tarif)"));
        QCOMPARE(m->anzahlBelegt(), size_t(2));
    }

    void letzterEintragUndVolleListe() {
        auto m = std::make_unique<TMonat>();
        // Fills entries 0 to 598 by hand, without touching the totals; one entry is left.
        for (int j = 0; j < 599; ++j) {
            m->Verbindungen[static_cast<size_t>(j)].Tarifname.setzeText("T");
            m->Verbindungen[static_cast<size_t>(j)].Kosten = 0.01;
        }
        const TTarif t = Tarif("T", 1, 0);
        QCOMPARE(VerbindungBuchen(*m, t, 0.01, 0.5, 36590).eintrag, 599);
        // 600 * 0.01 = 6.0. Gesamtkosten has only the one booking, so the sum must come from the
        // entries.
        QCOMPARE(Monatssumme(*m), 6.0);

        const auto vorher = *m;
        // With no entry free the connection is not listed, but its cost and duration still go into
        // the totals.
        const Buchung voll = VerbindungBuchen(*m, t, 2.5, 0.25, 36591);
        QVERIFY(voll.listeVoll());
        QCOMPARE(m->Gesamtkosten, vorher.Gesamtkosten + 2.5);
        QCOMPARE(m->Gesamtdauer, vorher.Gesamtdauer + 0.25);
        for (size_t j = 0; j < 600; ++j)
            QCOMPARE(m->Verbindungen[j].Zeitpunkt, vorher.Verbindungen[j].Zeitpunkt);
    }
};

QTEST_APPLESS_MAIN(AbrechnungTest)
#include "test_abrechnung.moc"
