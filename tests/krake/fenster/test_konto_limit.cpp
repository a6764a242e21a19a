// The account view's forecast line under the month line, and the month saved
// as CSV or RTF by the type chosen in the save dialog.
#include "Konto.h"
#include "KontoTestHilfe.h"
#include "LimitsDatei.h"
#include "MonatCsv.h"
#include "Monatsbericht.h"
#include "Rtf.h"
#include "Zustand.h"

#include <QDir>
#include <QFrame>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTreeWidget>
#include <QtTest>

#include <memory>

using namespace kk;
using namespace kk::test;

// Opens the account window on a state holding one user with a filled March, then compares its
// labels, its geometry and the files it saves with expected values. init() builds state, platform
// and window afresh for each test and each data row, so a test may change them freely. The window
// works on the state it was built from: changes made through z before show() or before another
// month is selected appear in it. The clock and the save dialog are played by the test platform,
// which is prepared before the action that uses it.
class KontoLimitTest : public QObject {
    Q_OBJECT
    std::unique_ptr<Zustand> z;
    std::unique_ptr<TestPlattform> p;
    std::unique_ptr<TForm4> form;

    // Months are indexed by their number, so 3 is March. The reference points into z and ends with
    // it.
    TMonat& maerz() { return z->Daten.benutzer(1).Monate[3]; }
    // Tree items count from 0: month 2 is item 1. Selecting the month that is already current
    // signals no change, so a refresh needs a detour through another month.
    void monat(int m) { form->TreeView1->setCurrentItem(form->TreeView1->topLevelItem(m - 1)); }
    // An absent or hidden label gives an empty string, so comparing with QString() checks that no
    // forecast is shown. isVisibleTo() asks about the label itself and does not need the window to
    // be on screen.
    QString hochrechnung() const {
        return form->HochrechnungLabel && form->HochrechnungLabel->isVisibleTo(form.get())
                   ? form->HochrechnungLabel->text()
                   : QString();
    }

private slots:
    // The expected texts have a decimal comma, so this must be set before a window formats its
    // first amount.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }
    void init() {
        z = std::make_unique<Zustand>();
        p = std::make_unique<TestPlattform>();
        // The 15th is the divisor of the forecast: 15 of March's 31 days.
        p->uhr.wand = Zeitpunkt(2000, 3, 15, 12, 0, 0);
        z->Daten.Anzahl = 1;
        z->Daten.benutzer(1).Name.setzeText("Anna");
        z->Daten.benutzer(1).Monat = 3;
        z->AktiverBenutzer = 1;
        // Part of the month line too: 3.73 + 5 = 8.73 DM.
        z->AktuellerTarif.Grundgebuehr = 5;
        SlotFuellen(maerz(), Beispielmonat()); // 3,73 DM by the 15th
        form = std::make_unique<TForm4>(*z);
    }
    void cleanup() {
        // The window goes first because it was built on *z.
        form.reset();
        p.reset();
        z.reset();
    }

    // 3.73 / 15 × 31 + 5 = 12.708…; shown for today's month only, and with
    // the limit beside it once one is set.
    void hochrechnungUnterDerMonatszeile() {
        form->show();
        QCOMPARE(form->Label1->text(), QStringLiteral("Im Monat: 8,73 DM - 01:00:00"));
        QCOMPARE(hochrechnung(), QStringLiteral("Hochrechnung bis Monatsende: 12,71 DM"));
        QVERIFY(form->HochrechnungLabel->y() >= form->Label1->geometry().bottom());
        // bottom() is the last row inside the label, hence strictly less than the height.
        QVERIFY(form->HochrechnungLabel->geometry().bottom() < form->Panel1->height());

        monat(2);
        QCOMPARE(hochrechnung(), QString());
        QCOMPARE(form->Panel1->height(), 121);

        // Set while February is current, so that monat(3) is a real change of selection and fills
        // the line again.
        LimitSetzen(z->Limits, z->Daten, 1, 30);
        monat(3);
        QCOMPARE(hochrechnung(),
                 QStringLiteral("Hochrechnung bis Monatsende: 12,71 DM    Limit: 30 DM"));
    }

    // Month line and forecast "… Limit: 150 DM" stand clear of the buttons
    // and inside the panel, whatever the size of their fonts.
    void nichtsUeberdecktDieZeilen_data() {
        QTest::addColumn<int>("punkte");
        // 0 leaves the fonts alone.
        QTest::newRow("wie entworfen") << 0;
        QTest::newRow("12 pt") << 12;
        QTest::newRow("20 pt") << 20;
    }
    void nichtsUeberdecktDieZeilen() {
        QFETCH(int, punkte);
        LimitSetzen(z->Limits, z->Daten, 1, 150);
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        if (punkte > 0) {
            for (QLabel* l : {form->Label1, form->HochrechnungLabel}) {
                QFont f = l->font();
                f.setPointSize(punkte);
                l->setFont(f);
            }
            // Fills and places the lines again, now with the larger fonts.
            form->MonatAnzeigen();
        }
        // Comes before the geometry checks, which would prove nothing about a hidden forecast.
        QVERIFY(hochrechnung().endsWith(QStringLiteral("Limit: 150 DM")));
        const QList<QWidget*> knoepfe{form->BitBtn1, form->Button1, form->Button2};
        for (QLabel* l : {form->Label1, form->HochrechnungLabel}) {
            // The whole text: on one line, or wrapped within the panel.
            QVERIFY2(l->wordWrap() ? l->height() >= l->heightForWidth(l->width())
                                   : l->width() >= l->sizeHint().width(),
                     qPrintable(l->text()));
            // geometry() counts from the parent's corner, so labels and buttons can be compared
            // only as children of the same panel.
            for (QWidget* k : knoepfe)
                QVERIFY2(!l->geometry().intersects(k->geometry()),
                         qPrintable(QStringLiteral("%1 unter %2").arg(l->text(), k->objectName())));
            QVERIFY(form->Panel1->rect().contains(l->geometry()));
        }
        QVERIFY(!form->Label1->geometry().intersects(form->HochrechnungLabel->geometry()));
        // And it is drawn there: dark text pixels in the forecast's place.
        const QImage bild = form->Panel1->grab().toImage();
        // Panel coordinates serve directly as pixel positions in the image, which holds at a scale
        // factor of 1.
        const QRect r = form->HochrechnungLabel->geometry();
        int text = 0;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                if (qGray(bild.pixel(x, y)) < 96) ++text;
        QVERIFY(text > 20);
    }

    void keineHochrechnung_data() {
        QTest::addColumn<int>("gebuchterMonat"); // the month bookings go to
        QTest::addColumn<bool>("mitKosten");
        QTest::newRow("ohne Kosten") << 3 << false;
        // Running since February: March's slot is last year's until a start.
        QTest::newRow("seit dem Vormonat offen") << 2 << true;
    }
    void keineHochrechnung() {
        QFETCH(int, gebuchterMonat);
        QFETCH(bool, mitKosten);
        z->Daten.benutzer(1).Monat = static_cast<uint8_t>(gebuchterMonat);
        if (!mitKosten) maerz().leeren();
        form->show();
        // March is selected even when bookings go to February, so the missing forecast is not due
        // to another month being shown.
        QCOMPARE(form->GewaehlterMonat, 3);
        QCOMPARE(hochrechnung(), QString());
    }

    // A typed .csv or .txt decides the format, in upper or lower case. Another ending stays in the
    // name and leaves the format to the chosen type; without an ending the type's own is appended.
    // The text type gets RTF content as well.
    void speichernNachTyp_data() {
        QTest::addColumn<QString>("eingabe");
        QTest::addColumn<QString>("typ");
        QTest::addColumn<QString>("datei");
        QTest::addColumn<bool>("csv");
        const QString text = QStringLiteral("Text-Datei (*.txt)");
        const QString rtf = QStringLiteral("RTF-Dokument (*.rtf)");
        const QString csv = QStringLiteral("CSV-Datei (*.csv)");
        QTest::newRow("CSV ohne Endung") << "monat" << csv << "monat.csv" << true;
        QTest::newRow("RTF ohne Endung") << "monat" << rtf << "monat.rtf" << false;
        QTest::newRow("Text ohne Endung") << "monat" << text << "monat.txt" << false;
        QTest::newRow(".csv getippt, Text gewählt") << "m.CSV" << text << "m.CSV" << true;
        QTest::newRow(".txt getippt, CSV gewählt") << "m.txt" << csv << "m.txt" << false;
        QTest::newRow("andere Endung, CSV gewählt") << "m.dat" << csv << "m.dat" << true;
    }
    void speichernNachTyp() {
        QFETCH(QString, eingabe);
        QFETCH(QString, typ);
        QFETCH(QString, datei);
        QFETCH(bool, csv);
        form->show();
        const QDir dir(p->verzeichnis.pfad());
        // Queued before the click, since the dialog is answered while click() runs.
        p->dialoge.antworten.push_back(dir.filePath(eingabe));
        p->dialoge.gewaehlterFilter = typ;
        form->Button2->click();
        QCOMPARE(p->dialoge.gezeigt.size(), 1);
        const QByteArray inhalt = lesen(dir.filePath(datei));
        if (csv)
            QCOMPARE(inhalt, MonatAlsCsv(maerz()));
        else
            QCOMPARE(inhalt,
                     RtfDokument(Speicherform(BeispielZeilen(), QStringLiteral("März 2000"))));
        // One file only: nothing was also written under the name as typed.
        QCOMPARE(dir.entryList(QDir::Files).size(), 1);
    }

    // A connection booked while the view is open is not in the shown
    // report, and so not in the CSV either.
    void csvWieAngezeigt() {
        // Must come before the new connection is entered, as the report is made up from the month
        // at this point.
        form->show();
        const QByteArray vorher = MonatAlsCsv(maerz());
        TVerbindung& neu = maerz().Verbindungen[3];
        neu.Tarifname.setzeText("Abend");
        neu.Zeitpunkt = Zeitpunkt(2000, 3, 15, 11, 0, 0);
        // No filter is set here; the typed .csv alone selects the format.
        const QString datei = QDir(p->verzeichnis.pfad()).filePath(QStringLiteral("m.csv"));
        p->dialoge.antworten.push_back(datei);
        form->Button2->click();
        QCOMPARE(lesen(datei), vorher);
    }
};

// Supplies main() with a QApplication, which the widgets need. The .moc include follows because
// the Q_OBJECT class is defined in this source file.
QTEST_MAIN(KontoLimitTest)
#include "test_konto_limit.moc"
