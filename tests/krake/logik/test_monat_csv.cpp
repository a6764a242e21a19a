// The month as CSV, read back the way a spreadsheet would: Python's csv
// module with ';', the connections one for one with the report's lines; and
// the one CSV writer's quoting, which the year's table shares.
#include "Csv.h"
#include "DatumZeit.h"
#include "KontoTestHilfe.h"
#include "MonatCsv.h"
#include "Monatsbericht.h"
#include "Rtf.h"
#include "TestPlattform.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QLocale>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

using namespace kk;
using namespace kk::test;

namespace {

// Prints the rows as JSON; fails on anything the csv module finds odd.
const char* kLeser = R"(
import csv, json, sys
with open(sys.argv[1], encoding="utf-8-sig", newline="") as f:
    zeilen = list(csv.reader(f, delimiter=";", strict=True))
json.dump(zeilen, sys.stdout, ensure_ascii=False)
)";

// Runs the script above with python3, passing the file's path as its argument, and parses the
// printed JSON into one array of strings per record. If python3 is absent, the run fails or the 60
// seconds pass, the result is an empty array, so callers notice a failure as a wrong size or
// content.
QJsonArray mitPythonLesen(const QString& datei) {
    const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
    if (python.isEmpty()) return {};
    QProcess p;
    p.start(python, {QStringLiteral("-c"), QString::fromUtf8(kLeser), datei});
    // On a non-zero exit the Python traceback goes to the test log; without it the caller would
    // only report an empty array.
    if (!p.waitForFinished(60000) || p.exitCode() != 0) {
        qWarning("%s", p.readAllStandardError().constData());
        return {};
    }
    return QJsonDocument::fromJson(p.readAllStandardOutput()).array();
}

// One field as given and as it must stand in the file. csvFeld checks the written bytes with it,
// csvZurueckGelesen the way back through Python.
struct Feldfall {
    const char* name;
    QString feld;
    QString geschrieben;
};

// Quoted where a field holds a semicolon, a quote or a line break, and only there.
const QList<Feldfall>& feldfaelle() {
    // Inner quotes are doubled and the whole field is then enclosed, so x"y" becomes "x""y""". CR
    // and LF are listed singly and together because either one alone must cause quoting. A comma
    // is not the separator here, so 1234,50 stays bare, as do outer blanks.
    static const QList<Feldfall> faelle{
        {"schlicht", QStringLiteral("Abend"), QStringLiteral("Abend")},
        {"leer", QString(), QString()},
        {"Semikolon", QStringLiteral("a;b"), QStringLiteral("\"a;b\"")},
        {"Anführungszeichen", QStringLiteral("x\"y\""), QStringLiteral("\"x\"\"y\"\"\"")},
        {"Zeilenumbruch", QStringLiteral("a\nb"), QStringLiteral("\"a\nb\"")},
        {"Wagenrücklauf", QStringLiteral("a\rb"), QStringLiteral("\"a\rb\"")},
        {"CR LF", QStringLiteral("a\r\nb"), QStringLiteral("\"a\r\nb\"")},
        {"Dezimalkomma", QStringLiteral("1234,50"), QStringLiteral("1234,50")},
        {"Leerzeichen außen", QStringLiteral(" a "), QStringLiteral(" a ")},
        {"Umlaut", QStringLiteral("Grün"), QStringLiteral("Grün")},
    };
    return faelle;
}

} // namespace

class MonatCsvTest : public QObject {
    Q_OBJECT

private slots:
    // The expected figures carry a decimal comma, hence the German default locale. A skip here
    // skips the whole class, including the tests that never start Python.
    void initTestCase() {
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        if (QStandardPaths::findExecutable(QStringLiteral("python3")).isEmpty())
            QSKIP("python3 fehlt (tools/abhaengigkeiten.sh installiert es)");
    }

    void pythonLiestDieVerbindungenWieImBericht() {
        TestPlattform p;
        auto monat = std::make_unique<TMonat>();
        // The first entry starts at midnight, lasts 1500 minutes and has a name that needs
        // quoting. The second lasts 601.5 seconds and costs 0.375, both halfway cases for
        // rounding.
        SlotFuellen(
            *monat,
            {{QStringLiteral("Mond; \"billig\""), Zeitpunkt(2000, 3, 5, 0, 0, 0), Minuten(25 * 60),
              43.59},
             {QStringLiteral("Grün"), Zeitpunkt(2000, 3, 5, 18, 0, 12), 601.5 / 86400, 0.375},
             {QStringLiteral("Abend"), Zeitpunkt(2000, 3, 6, 21, 10, 5), Minuten(45), 2.5}});
        const QString datei = p.verzeichnis.pfad() + QStringLiteral("/März2000.csv");
        QVERIFY(ExportSchreiben(datei, MonatAlsCsv(*monat)).ok());
        // The byte order mark has to be checked in the raw bytes, since the Python reader strips
        // it. The literal is split because the D and a of "Datum" are hex digits and would
        // otherwise be swallowed by the \xbf escape.
        QVERIFY(lesen(datei).startsWith("\xef\xbb\xbf"
                                        "Datum;"));

        const QJsonArray zeilen = mitPythonLesen(datei);
        // The header and three connections. An empty array from a failed Python run stops the test
        // here, before any row is indexed.
        QCOMPARE(zeilen.size(), 4);
        // The extra parentheses keep the macro from splitting its arguments at the commas inside
        // the braces.
        QCOMPARE(zeilen[0].toArray(), (QJsonArray{"Datum", "Uhrzeit", "Dauer (hh:mm:ss)",
                                                  "Dauer (Sekunden)", "Kosten (DM)", "Tarif"}));

        // The report lists newest first; the CSV oldest first, and each of
        // its rows says what the report's line says.
        QStringList berichtszeilen;
        // The filter drops headings and other lines that are not connections; prepending reverses
        // the order, so line i belongs to CSV row i + 1.
        for (const QString& z : BerichtErstellen(*monat).zeilen)
            if (z.startsWith(QLatin1String("Datum: "))) berichtszeilen.prepend(z);
        QCOMPARE(berichtszeilen.size(), 3);
        for (int i = 0; i < 3; ++i) {
            const QJsonArray r = zeilen[i + 1].toArray();
            QCOMPARE(r.size(), 6);
            const QString datum = r[0].toString(), uhrzeit = r[1].toString();
            // The report leaves the time out for a start at exactly midnight, while the CSV always
            // has its own time column. The first connection takes this path.
            const QString zeit =
                uhrzeit == QLatin1String("00:00:00") ? datum : datum + ' ' + uhrzeit;
            // The report writes amounts with a point, the CSV with a comma: 43,59 must match
            // 43.59.
            QString kosten = r[4].toString();
            kosten.replace(',', '.');
            // The arg call with several strings fills all places in one pass, so a percent sign in
            // a tariff name could not be taken for a placeholder.
            const QString erwartet = QStringLiteral("Datum: %1    Dauer: %2    Kosten: %3 DM    "
                                                    "Tarif: %4")
                                         .arg(zeit, r[2].toString(), kosten, r[5].toString());
            QCOMPARE(erwartet, berichtszeilen[i]);
            const QStringList hms = r[2].toString().split(':');
            // Both duration columns must agree to the second, so 601.5 seconds has to be rounded
            // the same way in each.
            QCOMPARE(r[3].toString().toLongLong(),
                     hms[0].toLongLong() * 3600 + hms[1].toLongLong() * 60 + hms[2].toLongLong());
        }
        // The loop only compares the CSV with the report, so an error common to both would pass
        // it. These fixed values catch that: 25 hours must not wrap at a day, 25 * 3600 gives
        // 90000, and 0.375 rounds up to 0,38.
        QCOMPARE(zeilen[1].toArray()[2].toString(), QStringLiteral("25:00:00"));
        QCOMPARE(zeilen[1].toArray()[3].toString(), QStringLiteral("90000"));
        QCOMPARE(zeilen[1].toArray()[5].toString(), QStringLiteral("Mond; \"billig\""));
        QCOMPARE(zeilen[2].toArray()[4].toString(), QStringLiteral("0,38"));
        QCOMPARE(zeilen[2].toArray()[5].toString(), QStringLiteral("Grün"));
    }

    // Quoted where a field holds a semicolon, a quote or a line break, and
    // only there; the list ends at the first free entry; no day lines.
    void feldformUndEnde() {
        auto monat = std::make_unique<TMonat>();
        SlotFuellen(*monat, {{QStringLiteral("a\nb"), Zeitpunkt(2000, 3, 5, 9, 1, 2), 0, 0},
                             {QStringLiteral("x\"y"), Zeitpunkt(2000, 3, 6, 9, 1, 2), 0, 1},
                             {QStringLiteral("ohne"), Zeitpunkt(2000, 3, 7, 9, 1, 2), 0, -1}});
        // The empty name makes index 3 the first free entry. Index 4 is named again, so a writer
        // that skipped gaps instead of stopping there would produce a sixth piece below.
        monat->Verbindungen[3].Tarifname.setzeText("");
        monat->Verbindungen[4].Tarifname.setzeText("hinter der Lücke");
        const QString csv = QString::fromUtf8(MonatAlsCsv(*monat));
        // The line break inside the first name is a lone LF, so splitting at CR LF leaves that
        // record whole.
        const QStringList zeilen = csv.split(QStringLiteral("\r\n"));
        QCOMPARE(zeilen.size(), 5); // header, three rows, the empty rest after the last CR LF
        QCOMPARE(zeilen[1], QStringLiteral("05.03.2000;09:01:02;00:00:00;0;0,00;\"a\nb\""));
        QCOMPARE(zeilen[2], QStringLiteral("06.03.2000;09:01:02;00:00:00;0;1,00;\"x\"\"y\""));
        QCOMPARE(zeilen[3], QStringLiteral("07.03.2000;09:01:02;00:00:00;0;-1,00;ohne"));
        QCOMPARE(zeilen[4], QString());
    }

    void csvFeld_data() {
        QTest::addColumn<QString>("feld");
        QTest::addColumn<QString>("geschrieben");
        for (const Feldfall& f : feldfaelle())
            QTest::newRow(f.name) << f.feld << f.geschrieben;
    }
    void csvFeld() {
        QFETCH(QString, feld);
        QFETCH(QString, geschrieben);
        // The same field is used as a heading and as a cell, so both must be quoted alike. The
        // comparison covers the whole document: the byte order mark once at the start, and CR LF
        // after every record, the last one included.
        const QString kopf = QStringLiteral("Kopf;") + geschrieben + QStringLiteral("\r\n");
        const QString zeile = QStringLiteral("x;") + geschrieben + QStringLiteral("\r\n");
        QCOMPARE(CsvDokument({QStringLiteral("Kopf"), feld}, {{QStringLiteral("x"), feld}}),
                 QByteArray("\xef\xbb\xbf") + (kopf + zeile).toUtf8());
    }

    // Every field comes back from the reader as it went in.
    void csvZurueckGelesen() {
        TestPlattform p;
        QList<QStringList> zeilen;
        QJsonArray erwartet{QJsonArray{"Fall", "Feld"}};
        // All cases share one file, so a badly quoted field would also disturb the records after
        // it. The case name in the first column shows which one differs.
        for (const Feldfall& f : feldfaelle()) {
            zeilen << QStringList{QString::fromUtf8(f.name), f.feld};
            erwartet.append(QJsonArray{QString::fromUtf8(f.name), f.feld});
        }
        const QString datei = p.verzeichnis.pfad() + QStringLiteral("/felder.csv");
        QVERIFY(ExportSchreiben(
                    datei, CsvDokument({QStringLiteral("Fall"), QStringLiteral("Feld")}, zeilen))
                    .ok());
        QCOMPARE(mitPythonLesen(datei), erwartet);
    }
};

QTEST_GUILESS_MAIN(MonatCsvTest)
#include "test_monat_csv.moc"
