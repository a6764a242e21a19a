// Prices by time of day: the charging rule through bands, weekdays, holidays
// and daylight-saving changes, and the reading of the band table.
#include "Abrechnung.h"
#include "DatumZeit.h"
#include "Tageszeiten.h"

#include <QLocale>
#include <QTest>

#include <cstring>

using namespace kk;

// Checks what a connection costs when the price per minute depends on the time of day, and how
// typed rows become such price bands. The helpers build tariffs, band tables and start times.
// Verbindungskosten takes the length in milliseconds with the tariff, the bands, the start and the
// time zone, and gives an amount in DM; ZeitenLesen returns the bands or names the row and column
// at fault. Zone and locale are fixed to Berlin and German, so the results do not depend on the
// machine. The types declared here travel through test tables, for which Qt's meta-type system
// must know them.
Q_DECLARE_METATYPE(long long)
Q_DECLARE_METATYPE(kk::TarifZeiten)
Q_DECLARE_METATYPE(kk::ZeitbandEingabe)

namespace {

// One bit per weekday, Monday lowest: 0x1f is bits 0 to 4, Monday to Friday, 0x60 is Saturday and
// Sunday, and 0x40 is Sunday.
constexpr uint8_t kMoFr = 0x1f;
constexpr uint8_t kSaSo = 0x60;
constexpr uint8_t kSo = 0x40;

// Times are minutes since midnight, with 24 * 60 = 1440 as the end of the day, and the price is in
// Pfennig per minute. An end before the start means that the band runs past midnight.
Zeitband band(uint8_t tage, int von, int bis, double preis) {
    Zeitband b;
    b.tage = tage;
    b.von = von;
    b.bis = bis;
    b.preis = preis;
    return b;
}

TTarif tarif(double preis, double einwahl) {
    TTarif t;
    t.Name.setzeText("T");
    t.Preis = preis;
    t.Einwahl = einwahl;
    return t;
}

// Weekdays 08-18 at 10 Pf, evenings into the night until 02:00 at 4 Pf,
// weekends at 2 Pf; weekday nights 02-08 fall to the tariff's own price.
TarifZeiten woche(bool feiertage) {
    TarifZeiten z;
    z.feiertageWieSonntag = feiertage;
    // The days name the calendar day a minute falls on, not the evening on which a band began. The
    // 18:00 to 02:00 band thus covers 00:00 to 02:00 and 18:00 to 24:00 of each weekday. Early
    // Monday costs 4 Pf although Sunday evening has another band, and early Saturday belongs to
    // the weekend band, so the two do not overlap.
    z.zeiten = {band(kMoFr, 8 * 60, 18 * 60, 10), band(kMoFr, 18 * 60, 2 * 60, 4),
                band(kSaSo, 0, 24 * 60, 2)};
    return z;
}

// Sunday 01-03 at 1 Pf and 03-05 at 9 Pf: the hours around both switches.
TarifZeiten sonntagsNacht() {
    TarifZeiten z;
    z.zeiten = {band(kSo, 60, 180, 1), band(kSo, 180, 300, 9)};
    return z;
}

// Takes the local wall-clock time and encodes it as the date number the charging functions expect.
// It holds no zone, which is why the zone is passed along with it.
double lokal(int j, int m, int t, int h, int mi, int s = 0) {
    DatumZeit dz;
    dz.jahr = j;
    dz.monat = m;
    dz.tag = t;
    dz.stunde = h;
    dz.minute = mi;
    dz.sekunde = s;
    return kodiereDatumZeit(dz);
}

// Compares the bytes, because QCOMPARE would accept doubles that differ in their last digits.
bool bitgleich(double a, double b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// Built on first use, then shared by reference, so the zone data is looked up once.
const QTimeZone& berlin() {
    static const QTimeZone z("Europe/Berlin");
    return z;
}

ZeitbandEingabe zeile(uint8_t tage, const char* von, const char* bis, const char* preis) {
    return {tage, QString::fromUtf8(von), QString::fromUtf8(bis), QString::fromUtf8(preis), {}};
}

} // namespace

class TageszeitenTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        // Without the zone data the daylight-saving cases would fail for a reason that has nothing
        // to do with prices, so the run stops here with a clear message.
        QVERIFY2(berlin().isValid(), "Zeitzonendaten für Europe/Berlin fehlen");
    }

    // Without bands, and with bands that never apply, the cost is today's.
    void ohneZeitenWieBisher_data() {
        QTest::addColumn<long long>("ms");
        QTest::addColumn<double>("preis");
        QTest::addColumn<double>("einwahl");
        QTest::newRow("1 s") << 1000LL << 2.9 << 6.0;
        QTest::newRow("601 s") << 601000LL << 2.9 << 6.0;
        QTest::newRow("5 min halb") << 300000LL << 2.5 << 0.0;
        QTest::newRow("7 min halb") << 420000LL << 2.5 << 0.0;
        QTest::newRow("0.5 s") << 500LL << 2.9 << 6.0;
        QTest::newRow("krumm") << 3541000LL << 0.1 << 0.3;
        QTest::newRow("25 h") << 90000000LL << 1.7 << 0.0;
    }
    void ohneZeitenWieBisher() {
        QFETCH(long long, ms);
        QFETCH(double, preis);
        QFETCH(double, einwahl);
        const TTarif t = tarif(preis, einwahl);
        const double heute = Verbindungskosten(ms, t);
        const double beginn = lokal(2024, 3, 4, 10, 0); // a Monday
        QVERIFY(bitgleich(Verbindungskosten(ms, t, TarifZeiten{}, beginn, berlin()), heute));
        TarifZeiten nieSonntags;
        // The start is a Monday and the longest case lasts 25 hours, so no minute reaches the
        // Sunday band. Its price of 99 would stand out at once if it were applied.
        nieSonntags.zeiten = {band(kSo, 0, 24 * 60, 99)};
        QVERIFY(bitgleich(Verbindungskosten(ms, t, nieSonntags, beginn, berlin()), heute));
    }

    void minutenpreise_data() {
        QTest::addColumn<TarifZeiten>("zeiten");
        QTest::addColumn<double>("beginn");
        QTest::addColumn<long long>("ms");
        // A started minute counts in full, at the price valid when it begins. In the first case
        // 195 s from 17:58:30 make four minutes, beginning at 17:58:30, 17:59:30, 18:00:30 and
        // 18:01:30: two at 10 Pf and two at 4 Pf, although the second one runs past 18:00.
        QTest::addColumn<double>("pfennig"); // before the dial-in charge of 5 Pf
        // Own price 6 Pf throughout.
        QTest::newRow("bandgrenze 17:58:30-18:01:45")
            << woche(false) << lokal(2024, 3, 4, 17, 58, 30) << 195000LL << 2 * 10.0 + 2 * 4.0;
        QTest::newRow("eigener preis nach 02:00")
            << woche(false) << lokal(2024, 3, 5, 1, 58) << 300000LL << 2 * 4.0 + 3 * 6.0;
        QTest::newRow("mitternacht sonntag-montag")
            << woche(false) << lokal(2024, 3, 10, 23, 58) << 300000LL << 2 * 2.0 + 3 * 4.0;
        // 64 hours are 3840 minutes. 10 Pf apply on Friday 17 to 18 and Monday 8 to 9 (120), 4 Pf
        // on Friday 18 to 24 and Monday 0 to 2 (480), 2 Pf on the whole weekend (2880), and the
        // own price on Monday 2 to 8 (360).
        QTest::newRow("wochenende fr 17 bis mo 9")
            << woche(false) << lokal(2024, 3, 8, 17, 0) << 64 * 3600000LL
            << 120 * 10.0 + 480 * 4.0 + 2880 * 2.0 + 360 * 6.0;
        // This Friday is a holiday. With the flag set it counts as a Sunday, so the weekend band
        // at 2 Pf replaces the weekday band at 10 Pf; the next row shows the same day without the
        // flag.
        QTest::newRow("karfreitag 2024 wie sonntag")
            << woche(true) << lokal(2024, 3, 29, 10, 0) << 600000LL << 10 * 2.0;
        QTest::newRow("karfreitag 2024 ohne haken")
            << woche(false) << lokal(2024, 3, 29, 10, 0) << 600000LL << 10 * 10.0;
        QTest::newRow("karfreitag 2025 wie sonntag")
            << woche(true) << lokal(2025, 4, 18, 10, 0) << 600000LL << 10 * 2.0;
        QTest::newRow("pfingstmontag 2024 wie sonntag")
            << woche(true) << lokal(2024, 5, 20, 10, 0) << 600000LL << 10 * 2.0;
        QTest::newRow("pfingstmontag 2025 wie sonntag")
            << woche(true) << lokal(2025, 6, 9, 10, 0) << 600000LL << 10 * 2.0;
        QTest::newRow("tag nach pfingstmontag 2025")
            << woche(true) << lokal(2025, 6, 10, 10, 0) << 600000LL << 10 * 10.0;
        // 60 minutes from 01:30 on the monotonic clock end at 03:30 local.
        QTest::newRow("sommerzeit beginnt")
            << sonntagsNacht() << lokal(2024, 3, 31, 1, 30) << 3600000LL << 30 * 1.0 + 30 * 9.0;
        // 120 minutes from 01:30 pass 02:00-03:00 twice and end at 02:30.
        QTest::newRow("sommerzeit endet")
            << sonntagsNacht() << lokal(2024, 10, 27, 1, 30) << 7200000LL << 120 * 1.0;
        // Monday 12:00 to Tuesday 13:00: 360 + 300 minutes at 10 Pf, 360 + 120 at 4 Pf and 360 at
        // the own price, 1500 in all.
        QTest::newRow("25 h") << woche(false) << lokal(2024, 3, 4, 12, 0) << 25 * 3600000LL
                              << 660 * 10.0 + 480 * 4.0 + 360 * 6.0;
        // 999 ms are not yet a charged minute, so the dial-in charge alone remains.
        QTest::newRow("vor der ersten minute")
            << woche(false) << lokal(2024, 3, 4, 12, 0) << 999LL << 0.0;
    }
    void minutenpreise() {
        QFETCH(TarifZeiten, zeiten);
        QFETCH(double, beginn);
        QFETCH(long long, ms);
        QFETCH(double, pfennig);
        // Prices are in Pfennig and costs in DM, hence the factor 0.01. The dial-in charge is
        // added once, whatever the number of bands crossed.
        const double erwartet = pfennig * 0.01 + 5 * 0.01;
        const double kosten = Verbindungskosten(ms, tarif(6, 5), zeiten, beginn, berlin());
        QCOMPARE(kosten, erwartet);
    }

    // Halves go to the even Pfennig, as without bands.
    void rundungWieBisher() {
        TarifZeiten z;
        z.zeiten = {band(kMoFr, 0, 24 * 60, 2.5)};
        const double montag = lokal(2024, 3, 4, 10, 0);
        // 5 * 2.5 = 12.5 Pf goes down to 12, and 7 * 2.5 = 17.5 Pf goes up to 18. Rounding halves
        // up would give 13 in the first case.
        QCOMPARE(Verbindungskosten(300000, tarif(6, 0), z, montag, berlin()), 0.12);
        QCOMPARE(Verbindungskosten(420000, tarif(6, 0), z, montag, berlin()), 0.18);
    }

    void feiertage_data() {
        QTest::addColumn<QDate>("datum");
        QTest::addColumn<bool>("feiertag");
        QTest::newRow("neujahr") << QDate(2025, 1, 1) << true;
        QTest::newRow("karfreitag 2024") << QDate(2024, 3, 29) << true;
        QTest::newRow("gruendonnerstag 2024") << QDate(2024, 3, 28) << false;
        QTest::newRow("ostermontag 2024") << QDate(2024, 4, 1) << true;
        // Easter Sunday is not reported as a holiday. It falls on a Sunday anyway, so the price is
        // the same.
        QTest::newRow("ostersonntag 2024") << QDate(2024, 3, 31) << false;
        QTest::newRow("1. mai") << QDate(2024, 5, 1) << true;
        QTest::newRow("himmelfahrt 2024") << QDate(2024, 5, 9) << true;
        // Ascension Day is 39 days after Easter: 4 April 1999 leads to 13 May.
        QTest::newRow("himmelfahrt 1999") << QDate(1999, 5, 13) << true;
        QTest::newRow("pfingstmontag 2025") << QDate(2025, 6, 9) << true;
        QTest::newRow("3. oktober") << QDate(1998, 10, 3) << true;
        QTest::newRow("3. oktober 1989") << QDate(1989, 10, 3) << false;
        QTest::newRow("heiligabend") << QDate(2024, 12, 24) << false;
        QTest::newRow("2. weihnachtstag") << QDate(2024, 12, 26) << true;
        // Easter 2038 falls on 25 April, the latest date it can have, which puts the movable days
        // at their upper edge.
        QTest::newRow("ostermontag 2038") << QDate(2038, 4, 26) << true;
    }
    void feiertage() {
        QFETCH(QDate, datum);
        QFETCH(bool, feiertag);
        QCOMPARE(IstFeiertag(datum.year(), datum.month(), datum.day()), feiertag);
    }

    void eingabe_data() {
        QTest::addColumn<QList<ZeitbandEingabe>>("zeilen");
        // Row and column count from 0, with the columns days, from, to and price. For accepted
        // input the column is a filler that is not compared.
        QTest::addColumn<int>("fehlerZeile"); // -1: accepted
        QTest::addColumn<int>("fehlerSpalte");
        QTest::addColumn<QString>("meldungEnthaelt");
        using L = QList<ZeitbandEingabe>;
        QTest::newRow("gut") << L{zeile(kMoFr, "08:00", "18:00", "12,5"),
                                  zeile(kMoFr, "18:00", "08:00", "4"),
                                  zeile(kSaSo, "00:00", "24:00", "0")}
                             << -1 << 0 << QString();
        QTest::newRow("leer") << L{} << -1 << 0 << QString();
        QTest::newRow("kein tag") << L{zeile(0, "08:00", "18:00", "1")} << 0 << 0
                                  << QStringLiteral("kein Wochentag");
        QTest::newRow("eine stelle") << L{zeile(kMoFr, "9:00", "18:00", "1")} << 0 << 1
                                     << QStringLiteral("„9:00“ bei „Von“");
        // 24:00 is accepted as an end, as the first case shows, but not as a start, and nothing
        // after it is accepted either.
        QTest::newRow("von 24:00")
            << L{zeile(kMoFr, "24:00", "18:00", "1")} << 0 << 1 << QStringLiteral("„24:00“");
        QTest::newRow("minute 60") << L{zeile(kMoFr, "08:00", "18:60", "1")} << 0 << 2
                                   << QStringLiteral("„18:60“ bei „Bis“");
        QTest::newRow("bis 24:30")
            << L{zeile(kMoFr, "08:00", "24:30", "1")} << 0 << 2 << QStringLiteral("24:30");
        QTest::newRow("preis text")
            << L{zeile(kMoFr, "08:00", "18:00", "zwölf")} << 0 << 3 << QStringLiteral("keine Zahl");
        // The price is read in German notation, where the point is no decimal sign: "12,5" is
        // accepted, "7.5" is refused.
        QTest::newRow("preis punkt")
            << L{zeile(kMoFr, "08:00", "18:00", "7.5")} << 0 << 3 << QStringLiteral("keine Zahl");
        QTest::newRow("preis nan")
            << L{zeile(kMoFr, "08:00", "18:00", "nan")} << 0 << 3 << QStringLiteral("keine Zahl");
        QTest::newRow("preis negativ")
            << L{zeile(kMoFr, "08:00", "18:00", "-1")} << 0 << 3 << QStringLiteral("negativ");
        QTest::newRow("preis zu gross")
            << L{zeile(kMoFr, "08:00", "18:00", "100001")} << 0 << 3 << QStringLiteral("zu groß");
        // The second row covers Friday to Sunday and shares just Friday with the first, so the
        // message names Friday and the later of the two starts, 17:00. The error points at the
        // later row; the message counts rows from 1.
        QTest::newRow("ueberschneidung")
            << L{zeile(kMoFr, "08:00", "18:00", "1"), zeile(0x10 | kSaSo, "17:00", "19:00", "2")}
            << 1 << 1
            << QStringLiteral("1 und 2 überschneiden sich am "
                              "Freitag ab 17:00");
        QTest::newRow("ueber mitternacht ueberschnitten")
            << L{zeile(0x01, "22:00", "02:00", "1"), zeile(0x01, "01:00", "03:00", "2")} << 1 << 1
            << QStringLiteral("Montag ab 01:00");
        // On the same day 22:00 to 02:00 and 02:00 to 22:00 fill all 24 hours. Ends are exclusive,
        // so touching bands do not overlap.
        QTest::newRow("ueber mitternacht angrenzend")
            << L{zeile(0x01, "22:00", "02:00", "1"), zeile(0x01, "02:00", "22:00", "2")} << -1 << 0
            << QString();
        QTest::newRow("gleiche zeit andere tage")
            << L{zeile(kMoFr, "08:00", "18:00", "1"), zeile(kSaSo, "08:00", "18:00", "2")} << -1
            << 0 << QString();
    }
    void eingabe() {
        QFETCH(QList<ZeitbandEingabe>, zeilen);
        QFETCH(int, fehlerZeile);
        QFETCH(int, fehlerSpalte);
        QFETCH(QString, meldungEnthaelt);
        ZeitbandFehler fehler;
        const auto baender =
            ZeitenLesen(std::vector<ZeitbandEingabe>(zeilen.begin(), zeilen.end()), &fehler);
        // Accepted input must give one band per typed row. The test returns here, because the
        // checks below apply to refused input.
        if (fehlerZeile < 0) {
            QVERIFY2(baender.has_value(), qPrintable(fehler.meldung));
            QCOMPARE(baender->size(), static_cast<size_t>(zeilen.size()));
            return;
        }
        QVERIFY(!baender);
        QCOMPARE(fehler.zeile, fehlerZeile);
        QCOMPARE(fehler.spalte, fehlerSpalte);
        QVERIFY2(fehler.meldung.contains(meldungEnthaelt), qPrintable(fehler.meldung));
    }

    void gelesenWieGetippt() {
        ZeitbandFehler fehler;
        const auto b = ZeitenLesen({zeile(kSaSo, "22:15", "24:00", "12,5")}, &fehler);
        QVERIFY(b);
        QCOMPARE(b->at(0).tage, kSaSo);
        QCOMPARE(b->at(0).von, 22 * 60 + 15);
        QCOMPARE(b->at(0).bis, 24 * 60);
        QCOMPARE(b->at(0).preis, 12.5);
        // The end of the day must come back as 24:00 and not as 00:00, or a band up to midnight
        // would change its meaning when shown and read again. Hours keep a leading zero, as the
        // reader demands.
        QCOMPARE(UhrzeitText(24 * 60), QStringLiteral("24:00"));
        QCOMPARE(UhrzeitText(9 * 60 + 5), QStringLiteral("09:05"));
    }
};

QTEST_GUILESS_MAIN(TageszeitenTest)
#include "test_tageszeiten.moc"
