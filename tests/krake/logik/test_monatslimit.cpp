// The monthly limit: thresholds told once per month and limit, the forecast,
// the field's number form.
#include "Monatsbericht.h"
#include "Monatslimit.h"
#include "TestPlattform.h"

#include <QLocale>
#include <QTest>

using namespace kk;
using namespace kk::test;

namespace {

// Runs the monthly limit's functions against tables of cases. Each step holds the input of one
// check and the thresholds it must tell; a list of steps forms one row, and the state returned by
// one check is handed to the next, because telling a threshold only once depends on that history.
// The remaining tests are stateless: they compare the message text, the forecast line and the
// reading of the input field with fixed results. The German default locale is set before all of
// them, as the expected texts use a decimal comma.
struct Schritt {
    double limit;
    double kosten;
    int jahr;
    int monat;
    QList<int> melden; // thresholds told at this check
};

} // namespace

// QTest stores column values by their meta type, so the list of steps has to be declared as one.
// The macro specializes a template and therefore stands outside the anonymous namespace.
Q_DECLARE_METATYPE(QList<Schritt>)

class MonatslimitTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }

    // Each row is a run of checks, one after the other, carrying what was
    // told from one check to the next.
    void schwellen_data() {
        QTest::addColumn<QList<Schritt>>("schritte");
        // Zero and negative limits both mean that no limit is set, whatever the costs.
        QTest::newRow("kein Limit")
            << QList<Schritt>{{0, 100, 2000, 3, {}}, {-5, 100, 2000, 3, {}}};
        QTest::newRow("Monat ohne Kosten")
            << QList<Schritt>{{30, 0, 2000, 3, {}}, {30, 0, 2000, 3, {}}};
        // 80 % of 30 is 24, so 23.99 is still silent and 24 tells. Reaching a threshold exactly
        // counts, and later checks above it stay silent.
        QTest::newRow("80 % genau bei 24 DM, jede Schwelle einmal") << QList<Schritt>{
            {30, 23.99, 2000, 3, {}}, {30, 24, 2000, 3, {80}},  {30, 24.5, 2000, 3, {}},
            {30, 29.99, 2000, 3, {}}, {30, 30, 2000, 3, {100}}, {30, 45, 2000, 3, {}}};
        // Sums of doubles a hair below the Pfennig still count as reached.
        QTest::newRow("Summe knapp unter dem Pfennig")
            << QList<Schritt>{{30, 0.1 + 0.2 + 23.7 - 1e-12, 2000, 3, {80}}};
        // Going from 10 to 31.2 passes 24 and 30 in one check; both are told, the lower first.
        QTest::newRow("eine Verbindung über beide Schwellen") << QList<Schritt>{
            {30, 10, 2000, 3, {}}, {30, 31.2, 2000, 3, {80, 100}}, {30, 33, 2000, 3, {}}};
        // 25 of 30 is about 83 %. The change to April forgets what March was told, so 26 tells 80
        // again, but the change alone says nothing at 2 DM.
        QTest::newRow("neuer Monat schärft neu") << QList<Schritt>{{30, 25, 2000, 3, {80}},
                                                                   {30, 25, 2000, 3, {}},
                                                                   {30, 2, 2000, 4, {}},
                                                                   {30, 26, 2000, 4, {80}},
                                                                   {30, 30, 2000, 4, {100}}};
        // The month number alone is not enough to recognise a month: December 2001 must tell both
        // thresholds again.
        QTest::newRow("derselbe Monat ein Jahr später")
            << QList<Schritt>{{30, 30, 2000, 12, {80, 100}}, {30, 30, 2001, 12, {80, 100}}};
        // A new limit is judged afresh: 25 of 50 is silent, 40 of 50 tells 80, and 40 of 20 tells
        // both. Setting the limit to 0 and back to 20 tells nothing again, so a check without a
        // limit must keep what was told.
        QTest::newRow("Limit mitten im Monat geändert") << QList<Schritt>{
            {30, 25, 2000, 3, {80}},      {50, 25, 2000, 3, {}}, {50, 40, 2000, 3, {80}},
            {20, 40, 2000, 3, {80, 100}}, {20, 41, 2000, 3, {}}, {0, 41, 2000, 3, {}},
            {20, 41, 2000, 3, {}}};
        // 4 of 5 Pfennig is exactly 80 %, yet doubles hold neither 0.05 nor 0.04 exactly; the
        // threshold must be met all the same.
        QTest::newRow("Limit in Pfennig")
            << QList<Schritt>{{0.05, 0.04, 2000, 3, {80}}, {0.05, 0.05, 2000, 3, {100}}};
    }
    void schwellen() {
        QFETCH(QList<Schritt>, schritte);
        LimitGemeldet gemeldet;
        for (qsizetype i = 0; i < schritte.size(); ++i) {
            const Schritt& s = schritte[i];
            const LimitPruefung p = LimitPruefen(s.limit, s.kosten, s.jahr, s.monat, gemeldet);
            const QList<int> gesagt(p.melden.begin(), p.melden.end());
            // The row name does not say which check went wrong, so the failure text gives the
            // step's index, counted from 0.
            if (gesagt != s.melden)
                QFAIL(qPrintable(QStringLiteral("Schritt %1: gemeldet %2, erwartet %3")
                                     .arg(i)
                                     .arg(QTest::toString(gesagt), QTest::toString(s.melden))));
            // Without carrying the state over, the 80 would be told again at the next check, for
            // instance at 24.5 after 24.
            gemeldet = p.gemeldet;
        }
    }

    void meldung() {
        QCOMPARE(LimitMeldung(80, 24, 30),
                 QStringLiteral("Kostenkrake: 80 % des Monatslimits erreicht (24 von 30 DM)"));
        // Amounts are rounded to the Pfennig and lose trailing zeros: 31.204999 becomes 31.20 and
        // is shown as 31,2.
        QCOMPARE(LimitMeldung(100, 31.204999, 30.5),
                 QStringLiteral("Kostenkrake: 100 % des Monatslimits erreicht (31,2 von 30,5 DM)"));
    }

    // Costs so far / days elapsed × days of the month + base fee; today is
    // the day the view is opened.
    void hochrechnung_data() {
        QTest::addColumn<double>("kosten");
        QTest::addColumn<double>("grund");
        QTest::addColumn<double>("heute");
        QTest::addColumn<double>("limit");
        QTest::addColumn<QString>("zeile");
        // Without costs there is no line at all, even though a base fee and a limit are given.
        QTest::newRow("Monat ohne Kosten")
            << 0.0 << 15.0 << Zeitpunkt(2000, 3, 10) << 30.0 << QString();
        // A day that has just begun counts as a full one: 3.1 / 1 * 31 is 96.1. The limit of 0
        // leaves out the limit part.
        QTest::newRow("erster Tag") << 3.1 << 0.0 << Zeitpunkt(2000, 3, 1, 0, 0, 1) << 0.0
                                    << QStringLiteral("Hochrechnung bis Monatsende: 96,1 DM");
        // On the last day the projection equals the costs so far, and the fee is added once,
        // unscaled: 45.5 / 31 * 31 + 5 is 50.5.
        QTest::newRow("letzter Tag, Grundgebühr")
            << 45.5 << 5.0 << Zeitpunkt(2000, 3, 31, 23, 59, 59) << 0.0
            << QStringLiteral("Hochrechnung bis Monatsende: 50,5 DM");
        QTest::newRow("Februar im Schaltjahr")
            << 15.0 << 0.0 << Zeitpunkt(2000, 2, 15) << 0.0
            << QStringLiteral("Hochrechnung bis Monatsende: 29 DM");
        QTest::newRow("Februar ohne Schalttag")
            << 15.0 << 0.0 << Zeitpunkt(2001, 2, 15) << 0.0
            << QStringLiteral("Hochrechnung bis Monatsende: 28 DM");
        // A century year is a leap year only if 400 divides it, so 14 / 14 * 28 gives 28 here.
        QTest::newRow("1900 ist kein Schaltjahr")
            << 14.0 << 0.0 << Zeitpunkt(1900, 2, 14) << 0.0
            << QStringLiteral("Hochrechnung bis Monatsende: 28 DM");
        // 10 / 7 * 30 is 42.857; with the fee of 15 that makes 57.857, shown as 57,86.
        QTest::newRow("mit Limit, auf Pfennig gerundet")
            << 10.0 << 15.0 << Zeitpunkt(2000, 4, 7) << 30.0
            << QStringLiteral("Hochrechnung bis Monatsende: 57,86 DM    Limit: 30 DM");
    }
    void hochrechnung() {
        QFETCH(double, kosten);
        QFETCH(double, grund);
        QFETCH(double, heute);
        QFETCH(double, limit);
        QFETCH(QString, zeile);
        Monatsbericht b;
        b.kosten = kosten;
        QCOMPARE(Hochrechnungszeile(b, grund, heute, limit), zeile);
    }

    void feld_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("wert");
        QTest::addColumn<QString>("meldung"); // a part of it; empty when accepted
        // An empty or blank field is accepted as 0, the value that LimitPruefen treats as no
        // limit.
        QTest::newRow("leer") << QString() << 0.0 << QString();
        QTest::newRow("Leerzeichen") << QStringLiteral("  ") << 0.0 << QString();
        QTest::newRow("null") << QStringLiteral("0") << 0.0 << QString();
        QTest::newRow("Komma") << QStringLiteral("30,5") << 30.5 << QString();
        QTest::newRow("Höchstwert") << QStringLiteral("1000000") << 1e6 << QString();
        // The point is refused instead of being read as a decimal or a grouping sign, which would
        // turn 30.5 into 305.
        QTest::newRow("Punkt") << QStringLiteral("30.5") << 0.0
                               << QStringLiteral("'30.5' bei \"Monatslimit (DM)\" ist keine Zahl");
        QTest::newRow("Wort") << QStringLiteral("viel") << 0.0
                              << QStringLiteral("oder lassen Sie das Feld leer");
        QTest::newRow("negativ") << QStringLiteral("-1") << 0.0 << QStringLiteral("ist negativ");
        // The maximum itself is allowed, as the row above shows; one Pfennig more is not.
        QTest::newRow("zu groß") << QStringLiteral("1000000,01") << 0.0
                                 << QStringLiteral("höchstens 1000000 DM");
        QTest::newRow("unendlich")
            << QStringLiteral("inf") << 0.0 << QStringLiteral("ist keine Zahl");
    }
    void feld() {
        QFETCH(QString, text);
        QFETCH(double, wert);
        QFETCH(QString, meldung);
        QString gesagt;
        const auto gelesen = MonatslimitLesen(text, &gesagt);
        // An empty expected message marks the accepted rows. For the refused ones the 0.0 in the
        // value column is only a filler and is not compared.
        if (meldung.isEmpty()) {
            QVERIFY2(gelesen, qPrintable(gesagt));
            QCOMPARE(*gelesen, wert);
        } else {
            QVERIFY(!gelesen);
            QVERIFY2(gesagt.contains(meldung), qPrintable(gesagt));
        }
    }
};

QTEST_GUILESS_MAIN(MonatslimitTest)
#include "test_monatslimit.moc"
