// The lines and the month line of the account view, and the year of a month.
#include "KontoTestHilfe.h"
#include "Monatsbericht.h"

#include <QLocale>
#include <QtTest>

#include <memory>

using namespace kk;
using namespace kk::test;

// Checks the account report against exact text. A row's entries go into a TMonat slot through
// SlotFuellen, BerichtErstellen turns the slot into lines and day sums, and Monatszeile adds the
// base fee and formats the month's total. Entries are given in slot order, while the lines are
// expected in reverse, a day's line above its connections. A second data table checks which year a
// bare month number belongs to, and the two names built from month and year.
class TestKontoBericht : public QObject {
    Q_OBJECT

private slots:
    // Pins the default locale, so that no result hangs on the machine's own. The month line is
    // expected with a decimal comma (3,73), the day and connection lines with a point (0.30).
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }

    void zeilen_data();
    void zeilen();
    void vollerSlot();
    void jahr_data();
    void jahr();
};

// A row holds the slot's entries, the base fee, the expected lines from top to bottom and the
// month line. Amounts in the lines have two decimals; the month line drops trailing zeros.
void TestKontoBericht::zeilen_data() {
    QTest::addColumn<QList<Eintrag>>("eintraege");
    QTest::addColumn<double>("grundgebuehr");
    QTest::addColumn<QStringList>("erwartet");
    QTest::addColumn<QString>("monatszeile");

    // Builds an expected connection line from parts already formatted by the row, so a wrong date,
    // duration or rounding cannot be hidden by formatting shared with the tested code.
    const auto verbindung = [](const QString& datum, const QString& dauer, const QString& kosten,
                               const QString& tarif = QStringLiteral("Abend")) {
        return QStringLiteral("Datum: %1    Dauer: %2    Kosten: %3 DM    Tarif: %4")
            .arg(datum, dauer, kosten, tarif);
    };
    const QString t = QStringLiteral("Abend");

    QTest::newRow("Beispiel") << Beispielmonat() << 0.0 << BeispielZeilen()
                              << QStringLiteral("Im Monat: 3,73 DM - 01:00:00");
    // No entries still give a month line: the amount is a plain 0 and the duration is written out
    // in full.
    QTest::newRow("leer ohne Grundgebühr")
        << QList<Eintrag>{} << 0.0 << QStringList{} << QStringLiteral("Im Monat: 0 DM - 00:00:00");
    // The fee is due without a single connection: 0 + 5 = 5 DM, and no day line appears for it.
    QTest::newRow("leer mit Grundgebühr")
        << QList<Eintrag>{} << 5.0 << QStringList{} << QStringLiteral("Im Monat: 5 DM - 00:00:00");
    // The fee enters the month line only: 0.3 + 9 = 9,3 DM, while the day line stays at 0.30.
    QTest::newRow("eine Verbindung, Grundgebühr dazu")
        << QList<Eintrag>{{t, Zeitpunkt(2000, 3, 7, 10, 0, 0), Minuten(3), 0.3}} << 9.0
        << QStringList{QStringLiteral("  Am 7.3.: 0.30 DM"),
                       verbindung(QStringLiteral("07.03.2000 10:00:00"), QStringLiteral("00:03:00"),
                                  QStringLiteral("0.30"))}
        << QStringLiteral("Im Monat: 9,3 DM - 00:03:00");
    // A day that a later day follows gets its line even when it cost nothing, so the 5th shows
    // 0.00 DM. Compare the next row, where the free day comes last.
    QTest::newRow("Tag ohne Kosten, dann ein späterer")
        << QList<Eintrag>{{t, Zeitpunkt(2000, 3, 5, 10, 0, 0), Minuten(1), 0},
                          {t, Zeitpunkt(2000, 3, 6, 10, 0, 0), Minuten(1), 1}}
        << 0.0
        << QStringList{QStringLiteral("  Am 6.3.: 1.00 DM"),
                       verbindung(QStringLiteral("06.03.2000 10:00:00"), QStringLiteral("00:01:00"),
                                  QStringLiteral("1.00")),
                       QStringLiteral("  Am 5.3.: 0.00 DM"),
                       verbindung(QStringLiteral("05.03.2000 10:00:00"), QStringLiteral("00:01:00"),
                                  QStringLiteral("0.00"))}
        << QStringLiteral("Im Monat: 1 DM - 00:02:00");
    // The last day gets no day line when its sum is 0. Its connection is still listed and its
    // minute still counts, hence 00:02:00 for the month.
    QTest::newRow("letzter Tag ohne Kosten")
        << QList<Eintrag>{{t, Zeitpunkt(2000, 3, 5, 10, 0, 0), Minuten(1), 1},
                          {t, Zeitpunkt(2000, 3, 6, 10, 0, 0), Minuten(1), 0}}
        << 0.0
        << QStringList{verbindung(QStringLiteral("06.03.2000 10:00:00"), QStringLiteral("00:01:00"),
                                  QStringLiteral("0.00")),
                       QStringLiteral("  Am 5.3.: 1.00 DM"),
                       verbindung(QStringLiteral("05.03.2000 10:00:00"), QStringLiteral("00:01:00"),
                                  QStringLiteral("1.00"))}
        << QStringLiteral("Im Monat: 1 DM - 00:02:00");
    // The earlier day counts into the day being summed; the day line carries
    // the date of the entry before it.
    QTest::newRow("kleinerer Tag nach größerem")
        << QList<Eintrag>{{t, Zeitpunkt(2000, 3, 10, 8, 0, 0), Minuten(1), 1},
                          {t, Zeitpunkt(2000, 3, 3, 8, 0, 0), Minuten(1), 0.5},
                          {t, Zeitpunkt(2000, 3, 12, 8, 0, 0), Minuten(1), 2}}
        << 0.0
        << QStringList{QStringLiteral("  Am 12.3.: 2.00 DM"),
                       verbindung(QStringLiteral("12.03.2000 08:00:00"), QStringLiteral("00:01:00"),
                                  QStringLiteral("2.00")),
                       QStringLiteral("  Am 3.3.: 1.50 DM"),
                       verbindung(QStringLiteral("03.03.2000 08:00:00"), QStringLiteral("00:01:00"),
                                  QStringLiteral("0.50")),
                       verbindung(QStringLiteral("10.03.2000 08:00:00"), QStringLiteral("00:01:00"),
                                  QStringLiteral("1.00"))}
        << QStringLiteral("Im Monat: 3,5 DM - 00:03:00");
    // The entry without a tariff name ends the slot: neither its 7 DM nor the 9 DM of the valid
    // entry behind it is listed or summed, which leaves 1 DM and one minute.
    QTest::newRow("leerer Tarifname beendet die Liste")
        << QList<Eintrag>{{t, Zeitpunkt(2000, 3, 5, 10, 0, 0), Minuten(1), 1},
                          {QString(), Zeitpunkt(2000, 3, 6, 10, 0, 0), Minuten(1), 7},
                          {t, Zeitpunkt(2000, 3, 7, 10, 0, 0), Minuten(1), 9}}
        << 0.0
        << QStringList{QStringLiteral("  Am 5.3.: 1.00 DM"),
                       verbindung(QStringLiteral("05.03.2000 10:00:00"), QStringLiteral("00:01:00"),
                                  QStringLiteral("1.00"))}
        << QStringLiteral("Im Monat: 1 DM - 00:01:00");
    // The month's hours do not wrap at a day: 13:00:00 + 13:00:30 = 26:00:30. The half minute in
    // 13 * 60 + 0.5 checks that seconds survive the sum.
    QTest::newRow("Monatsdauer über 24 Stunden")
        << QList<Eintrag>{{t, Zeitpunkt(2000, 3, 5, 10, 0, 0), Minuten(13 * 60), 1},
                          {t, Zeitpunkt(2000, 3, 5, 23, 0, 0), Minuten(13 * 60 + 0.5), 1}}
        << 0.0
        << QStringList{QStringLiteral("  Am 5.3.: 2.00 DM"),
                       verbindung(QStringLiteral("05.03.2000 23:00:00"), QStringLiteral("13:00:30"),
                                  QStringLiteral("1.00")),
                       verbindung(QStringLiteral("05.03.2000 10:00:00"), QStringLiteral("13:00:00"),
                                  QStringLiteral("1.00"))}
        << QStringLiteral("Im Monat: 2 DM - 26:00:30");
    // A booking at exactly midnight is expected with its date alone, without 00:00:00 behind it.
    QTest::newRow("Buchung um Mitternacht, Umlaut im Tarif")
        << QList<Eintrag>{{QStringLiteral("Mondschein Ü"), Zeitpunkt(2000, 3, 5), Minuten(2), 0.2}}
        << 0.0
        << QStringList{QStringLiteral("  Am 5.3.: 0.20 DM"),
                       verbindung(QStringLiteral("05.03.2000"), QStringLiteral("00:02:00"),
                                  QStringLiteral("0.20"), QStringLiteral("Mondschein Ü"))}
        << QStringLiteral("Im Monat: 0,2 DM - 00:02:00");
    // A name with line breaks, as a damaged file may hold, stays on its line.
    QTest::newRow("Zeilenumbrüche im Tarifnamen")
        << QList<Eintrag>{{QStringLiteral("Nacht\r\nTarif\v\f2"), Zeitpunkt(2000, 3, 5), Minuten(2),
                           0.2}}
        << 0.0
        << QStringList{QStringLiteral("  Am 5.3.: 0.20 DM"),
                       verbindung(QStringLiteral("05.03.2000"), QStringLiteral("00:02:00"),
                                  QStringLiteral("0.20"), QStringLiteral("Nacht  Tarif  2"))}
        << QStringLiteral("Im Monat: 0,2 DM - 00:02:00");
    // Two decimals: halves away from zero; month amount: halves to even.
    QTest::newRow("Rundungen")
        << QList<Eintrag>{{t, Zeitpunkt(2000, 3, 5, 1, 0, 0), Minuten(1), 0.125}} << 0.0
        << QStringList{QStringLiteral("  Am 5.3.: 0.13 DM"),
                       verbindung(QStringLiteral("05.03.2000 01:00:00"), QStringLiteral("00:01:00"),
                                  QStringLiteral("0.13"))}
        << QStringLiteral("Im Monat: 0,12 DM - 00:01:00");
}

// Runs one row through the report. The fee is passed to Monatszeile alone, so the lines cannot
// depend on it.
void TestKontoBericht::zeilen() {
    QFETCH(QList<Eintrag>, eintraege);
    QFETCH(double, grundgebuehr);
    QFETCH(QStringList, erwartet);
    QFETCH(QString, monatszeile);

    // Each row gets a slot of its own, so nothing of the row before can remain behind a shorter
    // list of entries.
    auto slot = std::make_unique<TMonat>();
    SlotFuellen(*slot, eintraege);
    const Monatsbericht b = BerichtErstellen(*slot);
    QCOMPARE(b.zeilen, erwartet);
    QCOMPARE(Monatszeile(b, grundgebuehr), monatszeile);
    // The day chart's data are the day lines themselves.
    QStringList tageszeilen;
    // The day sums run in slot order and the lines run backwards, so prepending brings both into
    // the same order: sums for the 5th and 6th become lines for the 6th and 5th.
    for (const Tagessumme& t : b.tage)
        tageszeilen.prepend(t.zeile());
    // The anchored pattern takes day lines only, as connection lines begin with "Datum:". A free
    // last day, which has no line, must therefore be missing from the day sums too.
    QCOMPARE(tageszeilen, b.zeilen.filter(QRegularExpression(QStringLiteral("^  Am "))));
}

void TestKontoBericht::vollerSlot() {
    // 600 entries, 20 a day over 30 days: every entry listed and summed, no
    // read beyond the slot.
    QList<Eintrag> eintraege;
    // i / 20 picks the day and i % 20 the minute: i = 0 is 1 April 01:00, i = 599 is 30 April
    // 01:19. April has 30 days, so every date is valid.
    for (int i = 0; i < 600; ++i)
        eintraege << Eintrag{QStringLiteral("T"), Zeitpunkt(2000, 4, 1 + i / 20, 1, i % 20, 0),
                             Minuten(1), 0.01};
    auto slot = std::make_unique<TMonat>();
    SlotFuellen(*slot, eintraege);
    const Monatsbericht b = BerichtErstellen(*slot);
    // 600 connection lines and 30 day lines.
    QCOMPARE(b.zeilen.size(), 630);
    // The newest day stands on top with 20 * 0.01 = 0.20 DM. Below it comes the last entry of the
    // slot, and the very first entry closes the list.
    QCOMPARE(b.zeilen.first(), QStringLiteral("  Am 30.4.: 0.20 DM"));
    QVERIFY(b.zeilen.at(1).startsWith(QStringLiteral("Datum: 30.04.2000 01:19:00")));
    QVERIFY(b.zeilen.last().startsWith(QStringLiteral("Datum: 01.04.2000 01:00:00")));
    QCOMPARE(b.zeilen.filter(QStringLiteral("  Am ")).size(), 30);
    // 600 minutes are 10 hours. 0.01 has no exact binary form, so the sum may miss 6 by a tiny
    // amount; the month line has to round that away.
    QCOMPARE(Monatszeile(b, 0), QStringLiteral("Im Monat: 6 DM - 10:00:00"));
}

// Slots carry a month number without a year, so the year follows from today's date: a month after
// the current one can only be last year's.
void TestKontoBericht::jahr_data() {
    QTest::addColumn<double>("heute");
    QTest::addColumn<int>("monat");
    QTest::addColumn<int>("jahr");
    QTest::addColumn<QString>("ueberschrift");
    QTest::addColumn<QString>("auftrag");

    const double maerz = Zeitpunkt(2000, 3, 15, 12, 0, 0);
    // 11 is greater than 3, so November lies in the year before.
    QTest::newRow("November im März")
        << maerz << 11 << 1999 << QStringLiteral("November 1999") << QStringLiteral("November1999");
    // The current month itself belongs to this year; with April below, this marks the edge of the
    // rule.
    QTest::newRow("März im März") << maerz << 3 << 2000 << QStringLiteral("März 2000")
                                  << QStringLiteral("März2000");
    QTest::newRow("Februar im März")
        << maerz << 2 << 2000 << QStringLiteral("Februar 2000") << QStringLiteral("Februar2000");
    // The month right after the current one is the oldest possible, eleven months back.
    QTest::newRow("April im März")
        << maerz << 4 << 1999 << QStringLiteral("April 1999") << QStringLiteral("April1999");
    // The first moment of a new year: the month that has just ended must not move into 2001.
    QTest::newRow("Dezember am 1. Januar")
        << Zeitpunkt(2001, 1, 1) << 12 << 2000 << QStringLiteral("Dezember 2000")
        << QStringLiteral("Dezember2000");
    // One second before the year changes, December is still the current month and keeps 2000.
    QTest::newRow("Dezember am 31. Dezember")
        << Zeitpunkt(2000, 12, 31, 23, 59, 59) << 12 << 2000 << QStringLiteral("Dezember 2000")
        << QStringLiteral("Dezember2000");
}

// The two names take the year expected by the row, not the one computed, so they are checked on
// their own.
void TestKontoBericht::jahr() {
    QFETCH(double, heute);
    QFETCH(int, monat);
    QFETCH(int, jahr);
    QFETCH(QString, ueberschrift);
    QFETCH(QString, auftrag);
    QCOMPARE(JahrDesMonats(heute, monat), jahr);
    QCOMPARE(Ueberschrift(monat, jahr), ueberschrift);
    QCOMPARE(Auftragsname(monat, jahr), auftrag);
}

// Runs with a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TestKontoBericht)
#include "test_konto_bericht.moc"
