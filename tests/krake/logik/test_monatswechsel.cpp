// The month change: a slot is cleared only for a month that lies behind us,
// the bookings' dates decide (whatever `Monat` says), and a clock that stands
// before the newest booking changes nothing.
#include "DatumZeit.h"
#include "Monat.h"

#include <QTest>

#include <memory>

using namespace kk;

namespace {

double am(int jahr, int monat, int tag, int stunde = 12) {
    return kodiereDatumZeit({jahr, monat, tag, stunde, 0, 0, 0});
}

// Three bookings of ten minutes that ended at `ende`, `ende` + 1 day, ...
void buchen(TMonat& slot, double ende) {
    for (int i = 0; i < 3; ++i) {
        TVerbindung& v = slot.Verbindungen[i];
        v.Tarifname.setzeText("Ortstarif");
        v.Kosten = 0.5;
        v.Dauer = 10.0 / 1440;
        v.Zeitpunkt = ende + i;
    }
    slot.Gesamtkosten = 1.5;
}

} // namespace

class MonatswechselTest : public QObject {
    Q_OBJECT
private slots:
    void regeln_data() {
        QTest::addColumn<int>("monat");      // the user's Monat in the file
        QTest::addColumn<int>("slot");       // the slot that holds three bookings
        QTest::addColumn<double>("gebucht"); // when the first of them ended
        QTest::addColumn<double>("jetzt");
        QTest::addColumn<bool>("uhrRichtig");
        QTest::addColumn<int>("bleiben"); // bookings left in that slot
        QTest::addColumn<int>("neuerMonat");
        QTest::addColumn<bool>("erlaubt"); // what the archive's gate answers
        const double dez = am(2026, 12, 3);
        QTest::newRow("neuer Monat, Vorjahr im Slot")
            << 11 << 12 << am(2025, 12, 3) << am(2026, 12, 17) << true << 0 << 12 << true;
        QTest::newRow("gleicher Monat")
            << 12 << 12 << dez << am(2026, 12, 17) << true << 3 << 12 << true;
        QTest::newRow("Uhr im Jahr 2000")
            << 12 << 12 << dez << am(2000, 1, 1) << false << 3 << 12 << true;
        QTest::newRow("Uhr eine Stunde vor der Buchung (Sommerzeit)")
            << 12 << 12 << dez << dez + 2 - 1.0 / 24 << true << 3 << 12 << true;
        QTest::newRow("März 2027, Monat 3, Buchungen vom März 2026")
            << 3 << 3 << am(2026, 3, 2) << am(2027, 3, 20) << true << 0 << 3 << true;
        QTest::newRow("Monat 0, Buchungen dieses Monats")
            << 0 << 12 << dez << am(2026, 12, 17) << true << 3 << 12 << true;
        QTest::newRow("Monat 0, Buchungen vom Vorjahr")
            << 0 << 12 << am(2025, 12, 3) << am(2026, 12, 17) << true << 0 << 12 << true;
        QTest::newRow("Monat 13, Buchungen dieses Monats")
            << 13 << 12 << dez << am(2026, 12, 17) << true << 3 << 12 << true;
        // The archive lacks the slot and no side copy could be made: it
        // keeps its bookings; the month moves on all the same.
        QTest::newRow("neuer Monat, Archiv verweigert")
            << 11 << 12 << am(2025, 12, 3) << am(2026, 12, 17) << true << 3 << 12 << false;
    }
    void regeln() {
        QFETCH(int, monat);
        QFETCH(int, slot);
        QFETCH(double, gebucht);
        QFETCH(double, jetzt);
        QFETCH(bool, uhrRichtig);
        QFETCH(int, bleiben);
        QFETCH(int, neuerMonat);
        QFETCH(bool, erlaubt);
        auto d = std::make_unique<TDaten>();
        d->Anzahl = 1;
        d->benutzer(1).Monat = static_cast<uint8_t>(monat);
        buchen(d->benutzer(1).Monate[slot], gebucht);
        QList<int> gefragt;
        const auto gate = [&](int benutzer, int s) {
            gefragt << benutzer * 100 + s;
            return erlaubt;
        };
        QCOMPARE(Monatswechsel(*d, jetzt, 1, gate), uhrRichtig);
        // Asked only for a slot about to be cleared.
        QCOMPARE(gefragt, (uhrRichtig && (bleiben == 0 || !erlaubt) ? QList<int>{100 + slot}
                                                                    : QList<int>{}));
        QCOMPARE(int(d->benutzer(1).Monate[slot].anzahlBelegt()), bleiben);
        QCOMPARE(int(d->benutzer(1).Monat), uhrRichtig ? neuerMonat : monat);
        if (bleiben == 0) QCOMPARE(d->benutzer(1).Monate[slot].Gesamtkosten, 0.0);
    }

    // The clock is judged by the signed-in user's bookings; another user's
    // slot that holds a booking later than the clock is never cleared.
    void andererBenutzer() {
        auto d = std::make_unique<TDaten>();
        d->Anzahl = 2;
        d->benutzer(1).Monat = 11;
        d->benutzer(2).Monat = 11;
        buchen(d->benutzer(2).Monate[12], am(2027, 12, 1));
        QVERIFY(Monatswechsel(*d, am(2026, 12, 17), 1));
        QCOMPARE(int(d->benutzer(2).Monate[12].anzahlBelegt()), 3);
        QVERIFY(!Monatswechsel(*d, am(2026, 12, 17), 2));
    }
};

QTEST_GUILESS_MAIN(MonatswechselTest)
#include "test_monatswechsel.moc"
