// The month and the year as OpenDocument tables (read back from the zip),
// the year as CSV, and which type a chosen file name is written in.
#include "Exportformat.h"
#include "Jahresbericht.h"
#include "KontoTestHilfe.h"
#include "Monat.h"
#include "Monatsbericht.h"
#include "OdsLesen.h"
#include "TabellenExport.h"
#include "Texte.h"

#include <QLocale>
#include <QtTest>

#include <memory>

using namespace kk;
using namespace kk::test;

namespace {

QStringList spalte(const QList<QList<OdsZelleGelesen>>& zeilen, int nr,
                   QString OdsZelleGelesen::*feld) {
    QStringList aus;
    // A row that ends before the wanted column gives "-", which differs from a cell that exists
    // but is blank. An empty QString in the expected lists therefore asserts that the cell is
    // there and holds nothing.
    for (const auto& z : zeilen)
        aus << (nr < z.size() ? z.at(nr).*feld : QStringLiteral("-"));
    return aus;
}

// Gives no rows both when the export failed and when the package has no content.xml. A check of
// the row count has to come before at() if a failed export is to show as a failed test and not as
// an access out of range.
QList<QList<OdsZelleGelesen>> zellenVon(const std::optional<QByteArray>& datei) {
    if (!datei) return {};
    const QList<OdsEintrag> e = ZipEintraege(*datei);
    for (const OdsEintrag& x : e)
        if (x.name == QLatin1String("content.xml")) return OdsZellen(x.inhalt);
    return {};
}

} // namespace

// Qt Test runs the private slots in the order of their declaration. A slot ending in _data is no
// test of its own: it fills a table, and the slot of the same name then runs once for each row.
class TestTabellenExport : public QObject {
    Q_OBJECT

private slots:
    // Runs once before the tests. The expected texts, such as "49,45" and "März 2000", are German,
    // while a QLocale built without arguments would otherwise follow the settings of the machine.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }
    void behaelter();
    void monat();
    void leererMonat();
    void jahr();
    void jahrCsv();
    void ziel_data();
    void ziel();
    void betraegeUeberall_data();
    void betraegeUeberall();
};

// What ODF asks of the package: "mimetype" first, stored, no extra field.
void TestTabellenExport::behaelter() {
    // An empty month is enough, because the package is checked here and not the table in it.
    auto slot = std::make_unique<TMonat>();
    QString grund;
    const auto datei = MonatAlsOds(*slot, kVerbindungenProMonat, 0, &grund);
    QVERIFY2(datei, qPrintable(grund));
    QVERIFY(datei->startsWith("PK\x03\x04"));
    // A zip entry starts with 30 fixed bytes, then come the name, the extra field and the data.
    // With the 8 letters of "mimetype" and no extra field the data begins at 30 + 8 = 38, and the
    // type string is 46 bytes long. Programs that recognise the file by these offsets would miss
    // it if the entry were compressed, moved or given an extra field.
    QCOMPARE(datei->mid(30, 8), QByteArray("mimetype"));
    QCOMPARE(datei->mid(38, 46), QByteArray("application/vnd.oasis.opendocument.spreadsheet"));
    const QList<OdsEintrag> e = ZipEintraege(*datei);
    QCOMPARE(e.size(), 3);
    QCOMPARE(e.at(0).name, QStringLiteral("mimetype"));
    QVERIFY(!e.at(0).gepackt);
    QCOMPARE(e.at(0).zusatzfelder, 0);
    QCOMPARE(e.at(1).name, QStringLiteral("META-INF/manifest.xml"));
    QVERIFY(e.at(1).inhalt.contains("manifest:full-path=\"content.xml\""));
    QCOMPARE(e.at(2).name, QStringLiteral("content.xml"));
    QVERIFY(e.at(2).gepackt);
}

void TestTabellenExport::monat() {
    auto slot = std::make_unique<TMonat>();
    // The entries sit on the edges: 25 hours, which a clock format would wrap to 01:00:00, a start
    // at exactly midnight, whose time part is zero, and a start in the last second of a day that
    // lasts one second.
    SlotFuellen(
        *slot, {{QStringLiteral("Köln"), Zeitpunkt(2000, 3, 5, 9, 15, 40), Minuten(25 * 60), 43.59},
                {QStringLiteral("Abend"), Zeitpunkt(2000, 3, 6, 0, 0, 0), Minuten(10), 0.73},
                {QStringLiteral("Abend"), Zeitpunkt(2000, 3, 7, 23, 59, 59), 1.0 / 86400, 0.13}});
    const auto datei = MonatAlsOds(*slot, kVerbindungenProMonat, 5);
    const auto zeilen = zellenVon(datei);
    QCOMPARE(zeilen.size(), 6); // header, three connections, base fee, sum
    QCOMPARE(spalte(zeilen, 0, &OdsZelleGelesen::text),
             (QStringList{QStringLiteral("Datum"), QStringLiteral("05.03.2000"),
                          QStringLiteral("06.03.2000"), QStringLiteral("07.03.2000"),
                          QStringLiteral("Grundgebühr"), QStringLiteral("Im Monat")}));
    // A date cell carries the ISO form as its value and the German form as its text. Header, base
    // fee and sum have labels here, so their value is blank.
    QCOMPARE(spalte(zeilen, 0, &OdsZelleGelesen::wert),
             (QStringList{QString(), QStringLiteral("2000-03-05"), QStringLiteral("2000-03-06"),
                          QStringLiteral("2000-03-07"), QString(), QString()}));
    // ODF stores a time of day as an ISO 8601 duration. Midnight must be written out as
    // PT0H00M00S, since a blank value would make it look like the last two rows, which have no
    // time.
    QCOMPARE(spalte(zeilen, 1, &OdsZelleGelesen::wert),
             (QStringList{QString(), QStringLiteral("PT9H15M40S"), QStringLiteral("PT0H00M00S"),
                          QStringLiteral("PT23H59M59S"), QString(), QString()}));
    QCOMPARE(spalte(zeilen, 1, &OdsZelleGelesen::typ),
             (QStringList{QStringLiteral("string"), QStringLiteral("time"), QStringLiteral("time"),
                          QStringLiteral("time"), QString(), QString()}));
    // Durations are the exact days booked, shown with every hour; the sum
    // is over them.
    QCOMPARE(
        spalte(zeilen, 2, &OdsZelleGelesen::typ),
        (QStringList{QStringLiteral("string"), QStringLiteral("float"), QStringLiteral("float"),
                     QStringLiteral("float"), QString(), QStringLiteral("float")}));
    // The number counts days: 25 hours are 25 / 24, about 1.0417, and one second is 1 / 86400. A
    // value rounded for display would fail here, because QCOMPARE allows two doubles just a tiny
    // relative difference.
    QCOMPARE(zeilen.at(1).at(2).wert.toDouble(), Minuten(25 * 60));
    QCOMPARE(zeilen.at(3).at(2).wert.toDouble(), 1.0 / 86400);
    QCOMPARE(zeilen.at(5).at(2).wert.toDouble(), Minuten(25 * 60) + Minuten(10) + 1.0 / 86400);
    QCOMPARE(spalte(zeilen, 2, &OdsZelleGelesen::text).mid(1),
             (QStringList{QStringLiteral("25:00:00"), QStringLiteral("00:10:00"),
                          QStringLiteral("00:00:01"), QString(), QStringLiteral("25:10:01")}));
    QCOMPARE(zeilen.at(1).at(2).stil, QStringLiteral("ceDauer"));
    // This column repeats the duration in whole seconds: 25 * 3600 = 90000, 10 * 60 = 600 and 1.
    // Their sum, 90601, is the 25:10:01 of the column before.
    QCOMPARE(spalte(zeilen, 3, &OdsZelleGelesen::wert),
             (QStringList{QString(), QStringLiteral("90000"), QStringLiteral("600"),
                          QStringLiteral("1"), QString(), QStringLiteral("90601")}));
    // Amounts are numbers in DM, shown with two decimals.
    QCOMPARE(
        spalte(zeilen, 4, &OdsZelleGelesen::typ),
        (QStringList{QStringLiteral("string"), QStringLiteral("float"), QStringLiteral("float"),
                     QStringLiteral("float"), QStringLiteral("float"), QStringLiteral("float")}));
    QCOMPARE(spalte(zeilen, 4, &OdsZelleGelesen::stil),
             (QStringList{QStringLiteral("ceKopf"), QStringLiteral("ceBetrag"),
                          QStringLiteral("ceBetrag"), QStringLiteral("ceBetrag"),
                          QStringLiteral("ceBetrag"), QStringLiteral("ceBetrag")}));
    QCOMPARE(spalte(zeilen, 4, &OdsZelleGelesen::wert).mid(1, 4),
             (QStringList{QStringLiteral("43.59"), QStringLiteral("0.73"), QStringLiteral("0.13"),
                          QStringLiteral("5")}));
    // The sum is a formula over the connections and the base fee, and it
    // shows the month line's amount.
    const OdsZelleGelesen& summe = zeilen.at(5).at(4);
    // Row numbers in a formula start at 1 and count the header. Three connections and the base fee
    // fill rows 2 to 5, so the sum stands in row 6 and leaves itself out of its range. A range
    // that is off by one would drop the base fee or refer to itself.
    QCOMPARE(summe.formel, QStringLiteral("of:=ROUND(SUM([.E2:.E5]);2)"));
    QCOMPARE(zeilen.at(5).at(2).formel, QStringLiteral("of:=SUM([.C2:.C5])"));
    QCOMPARE(zeilen.at(5).at(3).formel, QStringLiteral("of:=SUM([.D2:.D5])"));
    const QString monatszeile = Monatszeile(BerichtErstellen(*slot), 5);
    QCOMPARE(monatszeile, QStringLiteral("Im Monat: 49,45 DM - 25:10:01"));
    QCOMPARE(summe.text, QStringLiteral("49,45"));
    // 43.59 + 0.73 + 0.13 + 5 = 49.45. Rounded to whole Pfennig, the amount is compared as an
    // integer, and the binary remainder of the decimals plays no part.
    QCOMPARE(qRound64(summe.wert.toDouble() * 100), 4945);
    QCOMPARE(
        spalte(zeilen, 5, &OdsZelleGelesen::text).mid(1, 3),
        (QStringList{QStringLiteral("Köln"), QStringLiteral("Abend"), QStringLiteral("Abend")}));
    // As many columns, each with its width.
    const QByteArray inhalt = ZipEintraege(*datei).at(2).inhalt;
    QCOMPARE(inhalt.count("style:column-width="), 6);
    // The blank after the name keeps longer element names, such as table:table-columns, out of the
    // count.
    QCOMPARE(inhalt.count("<table:table-column "), 6);

    // At most the listed connections.
    QCOMPARE(zellenVon(MonatAlsOds(*slot, 1, 0)).size(), 4);
}

void TestTabellenExport::leererMonat() {
    auto slot = std::make_unique<TMonat>();
    const auto zeilen = zellenVon(MonatAlsOds(*slot, kVerbindungenProMonat, 5));
    QCOMPARE(zeilen.size(), 3);
    // Without connections the base fee moves up to row 2, so the range shrinks to the single cell
    // E2 and the sum equals the fee.
    QCOMPARE(zeilen.at(2).at(4).formel, QStringLiteral("of:=ROUND(SUM([.E2:.E2]);2)"));
    QCOMPARE(zeilen.at(2).at(4).text, QStringLiteral("5,00"));
}

void TestTabellenExport::jahr() {
    auto b = std::make_unique<TBenutzer>();
    b->Monat = 3;
    const QString t = QStringLiteral("Köln");
    // With slot 3 current and a report date in March 2000, slot 4 holds April 1999 and slot 3
    // March 2000: the first and the last of the twelve months. The ten between them stay empty.
    SlotFuellen(b->Monate.at(4), {{t, Zeitpunkt(1999, 4, 2, 20, 0, 0), Minuten(30), 1.5}});
    SlotFuellen(b->Monate.at(3), {{t, Zeitpunkt(2000, 3, 2, 20, 0, 0), Minuten(25 * 60), 10}});
    const Jahresbericht j = JahrErstellen(*b, 5, Zeitpunkt(2000, 3, 15, 12, 0, 0), 0);
    QString grund;
    const auto zeilen = zellenVon(JahrAlsOds(j, &grund));
    QVERIFY2(!zeilen.isEmpty(), qPrintable(grund));
    QCOMPARE(zeilen.size(), 16); // header, twelve months, sum, average, most expensive
    QCOMPARE(zeilen.at(0).at(0).text, QStringLiteral("Monat"));
    // Months are dates shown as month and year.
    QCOMPARE(zeilen.at(1).at(0).typ, QStringLiteral("date"));
    QCOMPARE(zeilen.at(1).at(0).wert, QStringLiteral("1999-04-01"));
    QCOMPARE(zeilen.at(1).at(0).stil, QStringLiteral("ceMonatJahr"));
    QCOMPARE(zeilen.at(1).at(0).text, QStringLiteral("April 1999"));
    QCOMPARE(zeilen.at(12).at(0).wert, QStringLiteral("2000-03-01"));
    // A month with bookings: typed figures; a month without: nothing but its name.
    QCOMPARE(spalte({zeilen.at(1)}, 0, &OdsZelleGelesen::typ), QStringList{QStringLiteral("date")});
    QStringList typen, werte;
    for (const auto& z : zeilen.at(12)) {
        typen << z.typ;
        werte << z.wert;
    }
    QCOMPARE(typen, (QStringList{QStringLiteral("date"), QStringLiteral("float"),
                                 QStringLiteral("float"), QStringLiteral("float"),
                                 QStringLiteral("float"), QStringLiteral("float")}));
    // Written with 17 significant digits, a double reads back as the same double, so the text can
    // be compared directly. 10 DM of connections and 5 DM of base fee make 15.
    QCOMPARE(werte, (QStringList{QStringLiteral("2000-03-01"), QStringLiteral("1"),
                                 QString::number(Minuten(25 * 60), 'g', 17), QStringLiteral("10"),
                                 QStringLiteral("5"), QStringLiteral("15")}));
    QCOMPARE(zeilen.at(2).size(), 1);
    // The closing rows are formulas over the months.
    QStringList formeln;
    // Three closing rows with five figures each end up in one list, so the last figure of each row
    // is at index 4, 9 and 14.
    for (int r = 13; r < 16; ++r)
        for (int s = 1; s < 6; ++s)
            formeln << zeilen.at(r).at(s).formel;
    QCOMPARE(
        formeln.mid(0, 5),
        (QStringList{QStringLiteral("of:=SUM([.B2:.B13])"), QStringLiteral("of:=SUM([.C2:.C13])"),
                     QStringLiteral("of:=SUM([.D2:.D13])"), QStringLiteral("of:=SUM([.E2:.E13])"),
                     QStringLiteral("of:=SUM([.F2:.F13])")}));
    QCOMPARE(formeln.at(9), QStringLiteral("of:=ROUND(AVERAGE([.F2:.F13]);2)"));
    // F13 counts from 1 with the header, which is index 12 here: March 2000, the dearer of the two
    // booked months. The row points at that cell and does not repeat its number.
    QCOMPARE(formeln.at(14), QStringLiteral("of:=[.F13]"));
    QCOMPARE(zeilen.at(13).at(5).text, QStringLiteral("21,50"));
    // April comes to 1.50 + 5 = 6.50 and March to 10 + 5 = 15, together 21.50. The average is
    // 21.50 / 2 = 10.75 because AVERAGE passes over cells without a value. Zeros in the empty
    // months would make it 21.50 / 12, so those rows must end after the name.
    QCOMPARE(zeilen.at(14).at(5).text, QStringLiteral("10,75"));
    QCOMPARE(zeilen.at(15).at(0).text, QStringLiteral("Teuerster Monat: März 2000"));

    // Nothing booked: no average to form, no most expensive month.
    auto leer = std::make_unique<TBenutzer>();
    const auto ohne = zellenVon(JahrAlsOds(JahrErstellen(*leer, 5, Zeitpunkt(2000, 3, 15), 0)));
    QCOMPARE(ohne.size(), 15);
    // The average row keeps its label alone, since AVERAGE over blank cells would show a division
    // by zero.
    QCOMPARE(ohne.at(14).size(), 1);
}

void TestTabellenExport::jahrCsv() {
    auto b = std::make_unique<TBenutzer>();
    b->Monat = 3;
    SlotFuellen(b->Monate.at(3),
                {{QStringLiteral("Köln"), Zeitpunkt(2000, 3, 2, 20, 0, 0), Minuten(90), 1234.5}});
    const QByteArray bytes = JahrAlsCsv(JahrErstellen(*b, 0, Zeitpunkt(2000, 3, 15), 0));
    // The last hex escape ends at the M because M is no hex digit. A heading that began with a
    // letter from A to F would be read as part of the escape.
    QVERIFY(bytes.startsWith("\xEF\xBB\xBFMonat;")); // UTF-8 with byte-order mark
    const QString csv = QString::fromUtf8(bytes.mid(3));
    const QStringList zeilen = csv.split(QStringLiteral("\r\n"));
    QCOMPARE(zeilen.size(), 17); // header, 12 months, 3 closing rows, nothing after the last CR LF
    QCOMPARE(
        zeilen.at(0),
        QStringLiteral("Monat;Verbindungen;Onlinezeit;Kosten (DM);Grundgebühr (DM);Gesamt (DM)"));
    // A month without bookings still has its five separators, so each line splits into six fields.
    QCOMPARE(zeilen.at(1), QStringLiteral("April 1999;;;;;"));
    QCOMPARE(zeilen.at(12), QStringLiteral("März 2000;1;01:30:00;1234,50;0,00;1234,50"));
    QCOMPARE(zeilen.at(13), QStringLiteral("Summe;1;01:30:00;1234,50;0,00;1234,50"));
    // With one booked month the sum, the average and the most expensive month show the same
    // figures. The average count has a decimal, 1,0, and the amounts carry no thousands separator.
    QCOMPARE(zeilen.at(14), QStringLiteral("Durchschnitt;1,0;01:30:00;1234,50;0,00;1234,50"));
    QCOMPARE(zeilen.at(15),
             QStringLiteral("Teuerster Monat: März 2000;1;01:30:00;1234,50;0,00;1234,50"));
    QVERIFY(zeilen.at(16).isEmpty());
}

void TestTabellenExport::ziel_data() {
    QTest::addColumn<bool>("jahr");
    QTest::addColumn<QString>("datei");
    QTest::addColumn<QString>("typ");
    QTest::addColumn<QString>("pfad");
    QTest::addColumn<int>("format");
    const QString ods = QStringLiteral("OpenDocument-Tabelle (*.ods)");
    const QString csv = QStringLiteral("CSV-Datei (*.csv)");
    const QString text = QStringLiteral("Text-Datei (*.txt)");
    const auto s = [](const char* text) { return QString::fromUtf8(text); };
    const int Rtf = int(Exportformat::Rtf), Csv = int(Exportformat::Csv),
              Ods = int(Exportformat::Ods);
    // Without an extension the chosen file type decides and its extension is appended. A known
    // extension outranks the chosen type, as the next two rows show.
    QTest::newRow("Monat, Tabelle ohne Endung")
        << false << s("/t/März2000") << ods << s("/t/März2000.ods") << Ods;
    QTest::newRow("Monat, .ods bei Text") << false << s("/t/a.ods") << text << s("/t/a.ods") << Ods;
    QTest::newRow("Monat, .txt bei Tabelle")
        << false << s("/t/a.txt") << ods << s("/t/a.txt") << Rtf;
    // An unknown extension stays in the path as typed, and the chosen type decides the format.
    QTest::newRow("Monat, fremde Endung") << false << s("/t/a.dat") << ods << s("/t/a.dat") << Ods;
    QTest::newRow("Jahr, ohne Endung, CSV") << true << s("/t/J") << csv << s("/t/J.csv") << Csv;
    QTest::newRow("Jahr, ohne Endung, Tabelle") << true << s("/t/J") << ods << s("/t/J.ods") << Ods;
    QTest::newRow("Jahr, .csv bei Tabelle") << true << s("/t/J.csv") << ods << s("/t/J.csv") << Csv;
    // For the year, .txt is kept in the name and the content is CSV, whereas the same extension
    // gives Rtf for a month. With no type and no extension, as in the next row, the year falls
    // back to CSV.
    QTest::newRow("Jahr, .txt") << true << s("/t/J.txt") << csv << s("/t/J.txt") << Csv;
    QTest::newRow("Jahr, kein Typ") << true << s("/t/J") << QString() << s("/t/J.csv") << Csv;
}

void TestTabellenExport::ziel() {
    QFETCH(bool, jahr);
    QFETCH(QString, datei);
    QFETCH(QString, typ);
    QFETCH(QString, pfad);
    QFETCH(int, format);
    // The two functions differ in what they accept, so the column "jahr" picks the one to ask. The
    // format travels as an int, which needs no meta-type or text conversion for the enum.
    const ExportZiel z = jahr ? JahrExportZielFuer(datei, typ) : ExportZielFuer(datei, typ);
    QCOMPARE(z.pfad, pfad);
    QCOMPARE(int(z.format), format);
    QVERIFY(ExportFilter().endsWith(QStringLiteral(";;OpenDocument-Tabelle (*.ods)")));
    QCOMPARE(JahrExportFilter(), QStringLiteral("CSV-Datei (*.csv);;OpenDocument-Tabelle (*.ods)"));
}

// One rule for a month's money columns wherever they are read: "Kosten" the
// connections to the Pfennig, "Gesamt" the month line, "Grundgebühr" the
// difference; each cell holds the figure it shows.
void TestTabellenExport::betraegeUeberall_data() {
    QTest::addColumn<double>("grundgebuehr");
    QTest::addColumn<QList<double>>("kosten");
    QTest::addColumn<QString>("verbindungen");
    QTest::addColumn<QString>("grund");
    QTest::addColumn<QString>("gesamt");
    // 9.995 + 1.50 = 11.495 is shown as 11,50, and the fee column gets the rest, 11.50 - 1.50 =
    // 10.00. In the next row 11.485 becomes 11,48, so the same fee shows as 11.48 - 1.49 = 9.99.
    // Rounding the fee by itself could not give both, and the three columns would no longer add
    // up.
    QTest::newRow("halber Pfennig, aufwärts")
        << 9.995 << QList<double>{1.50} << QStringLiteral("1,50") << QStringLiteral("10,00")
        << QStringLiteral("11,50");
    QTest::newRow("halber Pfennig, abwärts")
        << 9.995 << QList<double>{1.49} << QStringLiteral("1,49") << QStringLiteral("9,99")
        << QStringLiteral("11,48");
    QTest::newRow("halber Pfennig, drei Verbindungen")
        << 9.995 << QList<double>{0.73, 1.23, 2.50} << QStringLiteral("4,46")
        << QStringLiteral("9,99") << QStringLiteral("14,45");
    QTest::newRow("ganze Pfennige, Gutschrift")
        << 5.0 << QList<double>{3.10, -1.25} << QStringLiteral("1,85") << QStringLiteral("5,00")
        << QStringLiteral("6,85");
    // 0.125 + 0.01 = 0.135 is shown as 0,14, which leaves 0.14 - 0.01 = 0.13 for the fee.
    QTest::newRow("Gebühr unter einem Groschen")
        << 0.125 << QList<double>{0.01} << QStringLiteral("0,01") << QStringLiteral("0,13")
        << QStringLiteral("0,14");
    // A slot filled to its limit: the connections add up to 42.00, and 51.995 becomes 52,00, so
    // the fee shows as 10,00. Errors from adding 0.07 again and again must not reach the Pfennig.
    QTest::newRow("volle Liste") << 9.995 << QList<double>(kVerbindungenProMonat, 0.07)
                                 << QStringLiteral("42,00") << QStringLiteral("10,00")
                                 << QStringLiteral("52,00");
}

void TestTabellenExport::betraegeUeberall() {
    QFETCH(double, grundgebuehr);
    QFETCH(QList<double>, kosten);
    QFETCH(QString, verbindungen);
    QFETCH(QString, grund);
    QFETCH(QString, gesamt);
    auto b = std::make_unique<TBenutzer>();
    b->Monat = 3;
    QList<Eintrag> eintraege;
    // Day and minute wrap around, so a full list still gets valid times from 1 to 14 March, before
    // the report date of the 15th.
    for (int i = 0; i < kosten.size(); ++i)
        eintraege << Eintrag{QStringLiteral("T"), Zeitpunkt(2000, 3, 1 + i % 14, 10, i % 60, 0),
                             Minuten(3), kosten.at(i)};
    SlotFuellen(b->Monate.at(3), eintraege);
    const TMonat& slot = b->Monate.at(3);
    const auto zahl = [](QString text) { return text.replace(QLatin1Char(','), u'.').toDouble(); };
    const QStringList soll{verbindungen, grund, gesamt};

    // The month line of the account view and of the main window.
    const QString monatszeile = Monatszeile(BerichtErstellen(slot), grundgebuehr);
    // Split at blanks, "Im Monat: 49,45 DM" has its amount at index 2. GeldText writes the
    // expected figure in the same notation, and its first part is the number without the currency.
    QCOMPARE(monatszeile.section(QLatin1Char(' '), 2, 2),
             GeldText(zahl(gesamt)).section(QLatin1Char(' '), 0, 0));
    QCOMPARE(MonatsbetragAus(slot, grundgebuehr).gesamt, zahl(gesamt));

    // The year view's row, its CSV line and its ODS cells.
    const Jahresbericht j = JahrErstellen(*b, grundgebuehr, Zeitpunkt(2000, 3, 15, 12, 0, 0), 0);
    const Jahresmonat& m = j.monate.constLast();
    QCOMPARE((QList<double>{m.verbindungskosten, m.grundgebuehr, m.gesamt}),
             (QList<double>{zahl(verbindungen), zahl(grund), zahl(gesamt)}));
    // The table object keeps its months apart from the heading, so March is at index 11. In the
    // CSV and the ODS rows the header comes first and moves it to 12. mid(3) skips name, count and
    // online time.
    QCOMPARE(JahrTabelleErstellen(j, QStringLiteral(",")).monate.at(11).mid(3), soll);
    const QStringList csv = QString::fromUtf8(JahrAlsCsv(j).mid(3)).split(QStringLiteral("\r\n"));
    QCOMPARE(csv.at(12).split(QLatin1Char(';')).mid(3), soll);
    const auto jahr = zellenVon(JahrAlsOds(j));
    for (int s = 3; s < 6; ++s) {
        QCOMPARE(jahr.at(12).at(s).text, soll.at(s - 3));
        // Text and value are both checked: a cell that shows 9,99 but holds 9.995 would let
        // formulas over the column drift from the displayed figures.
        QCOMPARE(jahr.at(12).at(s).wert.toDouble(), zahl(soll.at(s - 3)));
    }

    // The month's ODS: the base fee's row and the month's sum.
    const auto monat = zellenVon(MonatAlsOds(slot, kVerbindungenProMonat, grundgebuehr));
    // The base fee and the sum are taken from the end, because the number of connection rows
    // differs from case to case.
    const OdsZelleGelesen& g = monat.at(monat.size() - 2).at(4);
    const OdsZelleGelesen& summe = monat.constLast().at(4);
    QCOMPARE((QStringList{g.text, summe.text}), (QStringList{grund, gesamt}));
    QCOMPARE(g.wert.toDouble(), zahl(grund));
    QCOMPARE(summe.wert.toDouble(), zahl(gesamt));
}

// Starts the tests with a QCoreApplication, so they run without a display. The moc include must
// follow, because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestTabellenExport)
#include "test_tabellen_export.moc"
