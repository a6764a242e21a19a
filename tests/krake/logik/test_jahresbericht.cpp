// The year at a glance: which slots count, each month totalled as the month
// line, sums, average, the most expensive month, the forecast; the texts of
// the table, the print and the chart's words.
#include "Jahresbericht.h"
#include "KontoTestHilfe.h"
#include "Monatsbericht.h"
#include "Texte.h"

#include <QLocale>
#include <QtTest>

#include <map>
#include <memory>

using namespace kk;
using namespace kk::test;

using Slots = std::map<int, QList<Eintrag>>;
using Zeilen = QMap<int, QString>;
Q_DECLARE_METATYPE(Slots)

namespace {

const QString t = QStringLiteral("Abend");

Eintrag am(int jahr, int monat, int tag, double minuten, double kosten) {
    return Eintrag{t, Zeitpunkt(jahr, monat, tag, 20, 0, 0), Minuten(minuten), kosten};
}

std::unique_ptr<TBenutzer> benutzerMit(const Slots& belegt, int monat = 3) {
    auto b = std::make_unique<TBenutzer>();
    b->Monat = static_cast<uint8_t>(monat);
    for (const auto& [m, eintraege] : belegt)
        SlotFuellen(b->Monate.at(static_cast<size_t>(m)), eintraege);
    return b;
}

// Today: 15 March 2000, noon. The year runs from April 1999 to March 2000.
const double kHeute = Zeitpunkt(2000, 3, 15, 12, 0, 0);

QStringList zeilen(const Jahrestabelle& t) {
    QStringList aus;
    for (const QStringList& z : t.zeilen())
        aus << z.join(QLatin1Char('|'));
    return aus;
}

// The twelve month rows with none counted, from April 1999.
QStringList leereMonate() {
    QStringList z;
    for (int i = 0; i < 12; ++i) {
        const int monat = (3 + i) % 12 + 1;
        z << Ueberschrift(monat, monat >= 4 ? 1999 : 2000) + QStringLiteral("|||||");
    }
    return z;
}

} // namespace

class TestJahresbericht : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }
    void tabelle_data();
    void tabelle();
    void gesamtWieMonatszeile_data();
    void gesamtWieMonatszeile();
    void hochrechnungUndLimit();
    void druckUndWorte();
};

void TestJahresbericht::tabelle_data() {
    QTest::addColumn<Slots>("belegt");
    QTest::addColumn<double>("grundgebuehr");
    // Rows changed against twelve empty months (index: text), then the
    // three closing rows.
    QTest::addColumn<Zeilen>("monate");
    QTest::addColumn<QStringList>("schluss");

    QTest::newRow("nichts gebucht: keine Grundgebühr, kein teuerster Monat")
        << Slots{} << 5.0 << Zeilen{}
        << QStringList{QStringLiteral("Summe|0|00:00:00|0,00|0,00|0,00"),
                       QStringLiteral("Durchschnitt|0,0|00:00:00|0,00|0,00|0,00")};

    QTest::newRow("drei Monate, Grundgebühr nur dort")
        << Slots{{4, {am(1999, 4, 2, 30, 1.5), am(1999, 4, 3, 30, 2)}},
                 {1, {am(2000, 1, 10, 25 * 60, 43.59)}},
                 {3, {am(2000, 3, 1, 10, 0.73)}}}
        << 5.0
        << Zeilen{{0, QStringLiteral("April 1999|2|01:00:00|3,50|5,00|8,50")},
                  {9, QStringLiteral("Januar 2000|1|25:00:00|43,59|5,00|48,59")},
                  {11, QStringLiteral("März 2000|1|00:10:00|0,73|5,00|5,73")}}
        << QStringList{QStringLiteral("Summe|4|26:10:00|47,82|15,00|62,82"),
                       QStringLiteral("Durchschnitt|1,3|08:43:20|15,94|5,00|20,94"),
                       QStringLiteral("Teuerster Monat: Januar 2000|1|25:00:00|43,59|5,00|48,59")};

    // The ring of slots: May's slot still holds May 1998, today's slot March
    // 1999 (the month change is still to come). Neither is this year's.
    QTest::newRow("Slots eines älteren Jahres zählen nicht")
        << Slots{{5, {am(1998, 5, 2, 10, 7)}},
                 {3, {am(1999, 3, 2, 10, 9)}},
                 {6, {am(1999, 6, 2, 10, 1)}}}
        << 2.0 << Zeilen{{2, QStringLiteral("Juni 1999|1|00:10:00|1,00|2,00|3,00")}}
        << QStringList{QStringLiteral("Summe|1|00:10:00|1,00|2,00|3,00"),
                       QStringLiteral("Durchschnitt|1,0|00:10:00|1,00|2,00|3,00"),
                       QStringLiteral("Teuerster Monat: Juni 1999|1|00:10:00|1,00|2,00|3,00")};

    // Judged by its start: a connection over midnight into the new year
    // began in the old one.
    QTest::newRow("Beginn im Vorjahr")
        << Slots{{1, {Eintrag{t, Zeitpunkt(2000, 1, 1, 0, 10, 0), Minuten(20), 1}}},
                 {2, {Eintrag{t, Zeitpunkt(2000, 2, 1, 0, 10, 0), Minuten(20), 1}}}}
        << 0.0 << Zeilen{{10, QStringLiteral("Februar 2000|1|00:20:00|1,00|0,00|1,00")}}
        << QStringList{QStringLiteral("Summe|1|00:20:00|1,00|0,00|1,00"),
                       QStringLiteral("Durchschnitt|1,0|00:20:00|1,00|0,00|1,00"),
                       QStringLiteral("Teuerster Monat: Februar 2000|1|00:20:00|1,00|0,00|1,00")};

    // A slot mixing an old booking with this year's counts whole, as the
    // month view lists it whole.
    QTest::newRow("gemischter Slot zählt ganz")
        << Slots{{7, {am(1998, 7, 1, 10, 4), am(1999, 7, 2, 10, 1)}}} << 0.0
        << Zeilen{{3, QStringLiteral("Juli 1999|2|00:20:00|5,00|0,00|5,00")}}
        << QStringList{QStringLiteral("Summe|2|00:20:00|5,00|0,00|5,00"),
                       QStringLiteral("Durchschnitt|2,0|00:20:00|5,00|0,00|5,00"),
                       QStringLiteral("Teuerster Monat: Juli 1999|2|00:20:00|5,00|0,00|5,00")};

    // The month line rounds the month's sum, halves to even (30.125 gives
    // 30.12), though the day line shows 30.13: the year follows the month line.
    QTest::newRow("halber Pfennig wie die Monatszeile")
        << Slots{{8, {am(1999, 8, 5, 1, 30.125)}}, {9, {am(1999, 9, 5, 1, 30.125)}}} << 0.0
        << Zeilen{{4, QStringLiteral("August 1999|1|00:01:00|30,12|0,00|30,12")},
                  {5, QStringLiteral("September 1999|1|00:01:00|30,12|0,00|30,12")}}
        << QStringList{QStringLiteral("Summe|2|00:02:00|60,24|0,00|60,24"),
                       QStringLiteral("Durchschnitt|1,0|00:01:00|30,12|0,00|30,12"),
                       // The older of two equal months.
                       QStringLiteral("Teuerster Monat: August 1999|1|00:01:00|30,12|0,00|30,12")};

    QTest::newRow("Gutschrift")
        << Slots{{10, {am(1999, 10, 1, 1, -3)}}} << 1.0
        << Zeilen{{6, QStringLiteral("Oktober 1999|1|00:01:00|-3,00|1,00|-2,00")}}
        << QStringList{QStringLiteral("Summe|1|00:01:00|-3,00|1,00|-2,00"),
                       QStringLiteral("Durchschnitt|1,0|00:01:00|-3,00|1,00|-2,00"),
                       QStringLiteral("Teuerster Monat: Oktober 1999|1|00:01:00|-3,00|1,00|-2,00")};
}

void TestJahresbericht::tabelle() {
    QFETCH(Slots, belegt);
    QFETCH(double, grundgebuehr);
    QFETCH(Zeilen, monate);
    QFETCH(QStringList, schluss);
    const auto b = benutzerMit(belegt);
    const Jahresbericht j = JahrErstellen(*b, grundgebuehr, kHeute, 0);
    QCOMPARE(j.monate.size(), 12);
    QStringList erwartet = leereMonate();
    for (auto i = monate.cbegin(); i != monate.cend(); ++i)
        erwartet[i.key()] = i.value();
    const Jahrestabelle tab = JahrTabelleErstellen(j);
    QCOMPARE(tab.kopf,
             (QStringList{QStringLiteral("Monat"), QStringLiteral("Verbindungen"),
                          QStringLiteral("Onlinezeit"), QStringLiteral("Kosten (DM)"),
                          QStringLiteral("Grundgebühr (DM)"), QStringLiteral("Gesamt (DM)")}));
    QCOMPARE(zeilen(tab), erwartet + schluss);
    QVERIFY(j.monate.constLast().aktuell);
    QCOMPARE(std::count_if(j.monate.cbegin(), j.monate.cend(),
                           [](const Jahresmonat& m) { return m.aktuell; }),
             1);
}

void TestJahresbericht::gesamtWieMonatszeile_data() {
    QTest::addColumn<QList<Eintrag>>("eintraege");
    QTest::addColumn<double>("grundgebuehr");
    QTest::newRow("Beispiel") << Beispielmonat() << 0.0;
    QTest::newRow("Beispiel mit Grundgebühr") << Beispielmonat() << 9.99;
    QTest::newRow("halbe Pfennige")
        << QList<Eintrag>{am(2000, 3, 5, 1, 0.125), am(2000, 3, 5, 1, 1.5),
                          am(2000, 3, 6, 1, 0.005)}
        << 0.005;
    QList<Eintrag> voll;
    for (int i = 0; i < 600; ++i)
        voll << am(2000, 3, 1 + i % 14, 3, 0.07 + (i % 7) * 0.011);
    QTest::newRow("voller Slot") << voll << 12.34;
}

// Whatever the figures, a month's total is the month line's amount and
// online time to the Pfennig and second.
void TestJahresbericht::gesamtWieMonatszeile() {
    QFETCH(QList<Eintrag>, eintraege);
    QFETCH(double, grundgebuehr);
    const auto b = benutzerMit({{3, eintraege}});
    const Jahresbericht j = JahrErstellen(*b, grundgebuehr, kHeute, 0);
    const QString zeile = Monatszeile(BerichtErstellen(b->Monate.at(3)), grundgebuehr);
    const Jahresmonat& m = j.monate.constLast();
    QCOMPARE(QStringLiteral("Im Monat: %1 - %2").arg(GeldText(m.gesamt), ZeitText(m.dauer)), zeile);
    QCOMPARE(static_cast<qsizetype>(m.verbindungen), eintraege.size());
    QCOMPARE(std::llround(m.verbindungskosten * 100) + std::llround(m.grundgebuehr * 100),
             std::llround(m.gesamt * 100));
}

void TestJahresbericht::hochrechnungUndLimit() {
    const Slots belegt{{3, {am(2000, 3, 2, 10, 10)}}, {2, {am(2000, 2, 2, 10, 4)}}};
    // 10 DM by the 15th of 31 days, plus the base fee: as the month view says.
    const auto b = benutzerMit(belegt);
    const Jahresbericht j = JahrErstellen(*b, 5, kHeute, 30);
    QCOMPARE(j.limit, 30.0);
    QCOMPARE(j.monate.constLast().hochrechnung, AufPfennig(10.0 / 15 * 31 + 5));
    QVERIFY(Hochrechnungszeile(BerichtErstellen(b->Monate.at(3)), 5, kHeute, 30)
                .contains(GeldText(j.monate.constLast().hochrechnung)));
    QCOMPARE(j.monate.at(10).hochrechnung, 0.0); // February: past
    // Until the month change has run, today's slot is not the one bookings go to.
    const auto vorher = benutzerMit(belegt, 2);
    QCOMPARE(JahrErstellen(*vorher, 5, kHeute, 30).monate.constLast().hochrechnung, 0.0);
    // No limit: none shown.
    QCOMPARE(JahrErstellen(*b, 5, kHeute, 0).limit, 0.0);
    QCOMPARE(JahrErstellen(*b, 5, kHeute, -1).limit, 0.0);
}

void TestJahresbericht::druckUndWorte() {
    const auto b = benutzerMit({{3, {am(2000, 3, 2, 10, 10)}}, {4, {am(1999, 4, 2, 10, 3.5)}}});
    const Jahresbericht j = JahrErstellen(*b, 5, kHeute, 30);
    QCOMPARE(JahrUeberschrift(j), QStringLiteral("Jahresübersicht April 1999 bis März 2000"));
    QCOMPARE(JahrAuftragsname(j), QStringLiteral("Jahresübersicht April1999-März2000"));
    QCOMPARE(Jahreszeile(j), QStringLiteral("Zwölf Monate: 23,5 DM - 00:20:00    Durchschnitt: "
                                            "11,75 DM    Teuerster Monat: März 2000 (15 DM)"));

    const QStringList druck = JahrDruckzeilen(j);
    QCOMPARE(druck.mid(0, 4), (QStringList{QString(), JahrUeberschrift(j), QString(),
                                           QStringLiteral("Beträge in DM")}));
    // Columns in line: every amount of the total column ends where the header does.
    const QString kopf = druck.at(4);
    QVERIFY(kopf.startsWith(QStringLiteral("Monat")) && kopf.endsWith(QStringLiteral("Gesamt")));
    const QString april = druck.at(5);
    QVERIFY2(april.startsWith(QStringLiteral("April 1999")) &&
                 april.endsWith(QStringLiteral("8,50")) && april.size() == kopf.size(),
             qPrintable(april));
    QVERIFY(druck.contains(QStringLiteral("Teuerster Monat: März 2000 (15 DM)")));
    QVERIFY(druck.contains(QStringLiteral("Hochrechnung März 2000 bis Monatsende: 25,67 DM")));
    QVERIFY(druck.contains(QStringLiteral("Monatslimit: 30 DM")));
    // One portrait page, even with wide figures.
    QVERIFY(druck.size() <= 30);
    auto voll = std::make_unique<TBenutzer>();
    voll->Monat = 3;
    for (int m = 1; m <= 12; ++m) {
        QList<Eintrag> e;
        for (int i = 0; i < 600; ++i)
            e << am(m >= 4 ? 1999 : 2000, m, 1 + i % 28, 60, 99.99);
        SlotFuellen(voll->Monate.at(static_cast<size_t>(m)), e);
    }
    for (const QString& z : JahrDruckzeilen(JahrErstellen(*voll, 999.99, kHeute, 100000)))
        QVERIFY2(z.size() <= 80, qPrintable(z));

    const QString worte = JahrBeschreibung(j);
    QVERIFY(worte.startsWith(
        QStringLiteral("Balkengrafik der Monatskosten, April 1999 bis März 2000.")));
    QVERIFY(worte.contains(QStringLiteral("April 1999: 8,5 DM, davon Verbindungen 3,5 DM und "
                                          "Grundgebühr 5 DM.")));
    QVERIFY(worte.contains(QStringLiteral("Mai 1999: keine Verbindungen.")));
    QVERIFY(worte.contains(QStringLiteral("März 2000 (laufender Monat): 15 DM, davon Verbindungen "
                                          "10 DM und Grundgebühr 5 DM; Hochrechnung bis "
                                          "Monatsende 25,67 DM.")));
    QVERIFY(worte.endsWith(QStringLiteral("Monatslimit: 30 DM.")));
}

QTEST_GUILESS_MAIN(TestJahresbericht)
#include "test_jahresbericht.moc"
