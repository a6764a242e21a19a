// The account view as a window: month choice, rebuilding, banner, closing.
#include "Archiv.h"
#include "Haupt.h"
#include "Jahresansicht.h"
#include "KlickLabel.h"
#include "Konto.h"
#include "KontoTestHilfe.h"
#include "Monatsbericht.h"
#include "Tagesgrafik.h"
#include "Werbebanner.h"
#include "Zustand.h"

#include <QFile>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextEdit>
#include <QTreeWidget>
#include <QtTest>

#include <memory>

using namespace kk;
using namespace kk::test;

// Drives a real TForm4 over a fresh Zustand in which user 1 has the sample month booked in March,
// with the clock, the dialogs and the opener supplied by TestPlattform. A test fills slots or
// queues dialog answers, shows the form or clicks a control, then compares the memo lines, the
// month line and what the test dialogs recorded. Tests on corrections, overflow and volumes first
// give the Zustand an Archiv in a temporary directory. QTest runs init() and cleanup() around each
// test and each data row, so no form or booking carries over.
class TestKontoForm : public QObject {
    Q_OBJECT
    std::unique_ptr<Zustand> z;

private slots:
    // The default locale holds for the whole process; pinning it once keeps locale-dependent texts
    // from varying with the machine the tests run on.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }
    void init();
    void cleanup();

    void aufbau();
    void ersteOeffnungZeigtHeutigenMonat();
    void monatswahlBautNeu();
    void spaetereOeffnungBehaeltMonatUndLiestNeu();
    void grundgebuehrUndBenutzerwechsel();
    void tagesgrafik_data();
    void tagesgrafik();
    void werbebanner_data();
    void werbebanner();
    void okSchliesst();
    void korrektur();
    void hauptfensterFolgtKorrektur();
    void ueberzaehligeAusDemArchiv();
    void volumenAusDemArchiv();

private:
    // An empty memo gives a list with one empty string, not an empty list, so the checks for an
    // empty month ask toPlainText() instead. Index 0 is the top line.
    QStringList memo() const { return form->Memo1->toPlainText().split(QLatin1Char('\n')); }
    // Returns a reference into the Zustand, so a test changes in place the data the form reads.
    // Months count from 1 (3 is March) while the tree's items count from 0: item 10 is month 11.
    TMonat& slot(int benutzer, int monat) {
        return z->Daten.benutzer(benutzer).Monate.at(static_cast<size_t>(monat));
    }

    // Declared after z and before the form: members are destroyed in reverse order, so the form
    // goes first even where cleanup() has not run.
    std::unique_ptr<TestPlattform> plattform_;
    std::unique_ptr<TForm4> form;
};

void TestKontoForm::init() {
    z = std::make_unique<Zustand>();
    // The form is never handed this object, yet takes its clock and dialogs from it. It is
    // therefore in place before the form is built and outlives it.
    plattform_ = std::make_unique<TestPlattform>();
    plattform_->uhr.wand = Zeitpunkt(2000, 3, 15, 12, 0, 0);
    // Two users, because grundgebuehrUndBenutzerwechsel() switches to the second.
    z->Daten.Anzahl = 2;
    z->AktiverBenutzer = 1;
    // Three bookings: 0.50 and 0.73 DM on 5 March, 2.50 DM on 6 March. They make 3.73 DM over 5 +
    // 10 + 45 minutes, the one hour that the month line shows.
    SlotFuellen(slot(1, 3), Beispielmonat());
    form = std::make_unique<TForm4>(*z);
    form->Aufbauen(); // the tests reach the controls before the first opening
}

// Undoes init() backwards: the form was built on *z, so it has to be gone before z is.
void TestKontoForm::cleanup() {
    form.reset();
    plattform_.reset();
    z.reset();
}

// Checks the state between Aufbauen() and the first show(): month 1 is a mere starting value, with
// no tree item selected and nothing listed.
void TestKontoForm::aufbau() {
    QCOMPARE(form->windowTitle(), QStringLiteral("Konto"));
    QCOMPARE(form->GewaehlterMonat, 1);
    QVERIFY(!form->TreeView1->currentItem());
    QCOMPARE(form->TreeView1->topLevelItemCount(), 12);
    QStringList namen;
    for (int i = 0; i < 12; ++i)
        namen << form->TreeView1->topLevelItem(i)->text(0);
    QCOMPARE(namen, MonatsNamen());
    QVERIFY(form->Memo1->isReadOnly());
    QVERIFY(form->Memo1->toPlainText().isEmpty());
    QCOMPARE(form->Memo1->font().pointSize(), 8);
    // A starting text. After a rebuild an empty month reads "0 DM - 00:00:00" instead, as
    // monatswahlBautNeu() checks.
    QCOMPARE(form->Label1->text(), QStringLiteral("Im Monat: 00,00 DM"));
    QCOMPARE(form->Button1->text(), QStringLiteral("Monat drucken"));
    QCOMPARE(form->Button2->text(), QStringLiteral("Monat als Text sichern"));
    QCOMPARE(form->BitBtn1->text(), QStringLiteral("OK"));
    QVERIFY(form->BitBtn1->isDefault());
    QCOMPARE(form->Timer1->interval(), 100);
    QVERIFY(!form->Timer1->isActive());
    // The controls must be found by object name, not just through their members; on a miss
    // QVERIFY2 prints the name that failed.
    for (const char* name : {"TreeView1", "Panel1", "Panel2", "Memo1", "Label1", "Werbebanner",
                             "BitBtn1", "Button1", "Button2", "Timer1"})
        QVERIFY2(form->findChild<QObject*>(QLatin1String(name)), name);
}

// The first show() takes the month from the test clock, 15 March 2000, and selects it in the tree,
// replacing the starting value 1.
void TestKontoForm::ersteOeffnungZeigtHeutigenMonat() {
    form->show();
    QCOMPARE(form->TreeView1->currentItem()->text(0), QStringLiteral("März"));
    QCOMPARE(form->GewaehlterMonat, 3);
    QCOMPARE(memo(), BeispielZeilen());
    QCOMPARE(form->Label1->text(), QStringLiteral("Im Monat: 3,73 DM - 01:00:00"));
}

void TestKontoForm::monatswahlBautNeu() {
    SlotFuellen(slot(1, 11),
                {{QStringLiteral("Tag"), Zeitpunkt(1999, 11, 2, 8, 0, 0), Minuten(4), 0.4}});
    form->show();
    // Selecting the item is enough: the memo and the month line are rebuilt before the call
    // returns.
    form->TreeView1->setCurrentItem(form->TreeView1->topLevelItem(10));
    QCOMPARE(form->GewaehlterMonat, 11);
    // Memo amounts have a point and two decimals, the month line a comma and no trailing zeros:
    // 0.4 reads "0.40 DM" here and "0,4 DM" there. The extra parentheses keep the macro from
    // splitting the braced list at its commas.
    QCOMPARE(memo(), (QStringList{QStringLiteral("  Am 2.11.: 0.40 DM"),
                                  QStringLiteral("Datum: 02.11.1999 08:00:00    Dauer: 00:04:00    "
                                                 "Kosten: 0.40 DM    Tarif: Tag")}));
    QCOMPARE(form->Label1->text(), QStringLiteral("Im Monat: 0,4 DM - 00:04:00"));

    // A month without connections leaves the list empty.
    form->TreeView1->setCurrentItem(form->TreeView1->topLevelItem(0));
    QVERIFY(form->Memo1->toPlainText().isEmpty());
    QCOMPARE(form->Label1->text(), QStringLiteral("Im Monat: 0 DM - 00:00:00"));
}

// A later show() keeps the month chosen before, here February although the clock says April, but
// reads the slot again, so a booking made in between appears.
void TestKontoForm::spaetereOeffnungBehaeltMonatUndLiestNeu() {
    form->show();
    form->TreeView1->setCurrentItem(form->TreeView1->topLevelItem(1));
    form->hide();
    // Booked while the view was hidden; the clock has moved on to April.
    SlotFuellen(slot(1, 2),
                {{QStringLiteral("Neu"), Zeitpunkt(2000, 2, 20, 20, 0, 0), Minuten(1), 1}});
    plattform_->uhr.wand = Zeitpunkt(2000, 4, 2);
    form->show();
    QCOMPARE(form->TreeView1->currentItem()->text(0), QStringLiteral("Februar"));
    // One day line and one booking line.
    QCOMPARE(memo().size(), 2);
    QVERIFY(memo().at(1).endsWith(QStringLiteral("Tarif: Neu")));
}

// The base fee is added to the month's sum, 3.73 + 9.90 = 13.63, and leaves the time alone. The
// fee and the active user change while the form is hidden and take effect at the next show().
void TestKontoForm::grundgebuehrUndBenutzerwechsel() {
    z->AktuellerTarif.Grundgebuehr = 9.9;
    form->show();
    QCOMPARE(form->Label1->text(), QStringLiteral("Im Monat: 13,63 DM - 01:00:00"));
    form->hide();

    SlotFuellen(slot(2, 3),
                {{QStringLiteral("(kein Tarif)"), Zeitpunkt(2000, 3, 1, 7, 0, 0), Minuten(2), 0}});
    z->AktiverBenutzer = 2;
    z->AktuellerTarif.Grundgebuehr = 0;
    form->show();
    // A booking that cost nothing keeps its own line, but its day gets no day line.
    QCOMPARE(memo(), (QStringList{QStringLiteral("Datum: 01.03.2000 07:00:00    Dauer: 00:02:00    "
                                                 "Kosten: 0.00 DM    Tarif: (kein Tarif)")}));
    QCOMPARE(form->Label1->text(), QStringLiteral("Im Monat: 0 DM - 00:02:00"));
}

// The number of days follows the test clock, not the bookings, which tagesgrafik() dates in 2000
// throughout. A month later in the year than the current one means last year's: in January 2001
// February is that of 2000 with 29 days, in March 2001 it is that of 2001 with 28.
void TestKontoForm::tagesgrafik_data() {
    QTest::addColumn<double>("heute");
    QTest::addColumn<int>("monat");
    QTest::addColumn<int>("tage");
    QTest::newRow("März") << Zeitpunkt(2000, 3, 15) << 3 << 31;
    QTest::newRow("Februar im Schaltjahr") << Zeitpunkt(2000, 3, 15) << 2 << 29;
    QTest::newRow("Februar des Vorjahres") << Zeitpunkt(2001, 1, 15) << 2 << 29;
    QTest::newRow("Februar 2001") << Zeitpunkt(2001, 3, 15) << 2 << 28;
    QTest::newRow("April") << Zeitpunkt(2000, 3, 15) << 4 << 30;
}

void TestKontoForm::tagesgrafik() {
    QFETCH(double, heute);
    QFETCH(int, monat);
    QFETCH(int, tage);
    // Replaces the time set by init(); it must happen before show(), which reads the clock.
    plattform_->uhr.wand = heute;
    // Costs on the first and the last day of the month.
    SlotFuellen(slot(1, monat),
                {{QStringLiteral("A"), Zeitpunkt(2000, monat, 1, 9, 0, 0), Minuten(5), 1.23},
                 {QStringLiteral("A"), Zeitpunkt(2000, monat, tage, 21, 0, 0), Minuten(5), 2.5}});
    form->show();
    form->TreeView1->setCurrentItem(form->TreeView1->topLevelItem(monat - 1));
    const TTagesgrafik* grafik = form->Tagesgrafik;
    // The chart holds its amounts as finished text, oldest day first, so 2.5 arrives as "2.50".
    QCOMPARE(grafik->tage(), (QList<Tagessumme>{{1, monat, QStringLiteral("1.23")},
                                                {tage, monat, QStringLiteral("2.50")}}));
    // The month's days stand evenly between the two bars, and the last day
    // ends the chart.
    const QRectF erster = grafik->balken(0), letzter = grafik->balken(1);
    // The two left edges lie tage - 1 steps apart, 30 for March. Were February laid out with 31
    // places, two or three steps would stay free at the right and the last check would fail.
    const qreal tag = (letzter.left() - erster.left()) / (tage - 1);
    QVERIFY(tag > erster.width());
    QVERIFY2(
        grafik->width() - letzter.right() < tag,
        qPrintable(QStringLiteral("%1 %2 %3").arg(grafik->width()).arg(letzter.right()).arg(tag)));
}

void TestKontoForm::werbebanner_data() {
    QTest::addColumn<bool>("ja");
    QTest::addColumn<QStringList>("geoeffnet");
    QTest::newRow("Ja") << true
                        << QStringList{QStringLiteral("mailto:") + QStringLiteral(KK_EMAIL)};
    QTest::newRow("Nein") << false << QStringList{};
}

void TestKontoForm::werbebanner() {
    QFETCH(bool, ja);
    QFETCH(QStringList, geoeffnet);
    form->show();
    // Queued before the click, because the dialog is opened and answered while mouseClick() is
    // still running.
    plattform_->dialoge.antworten.push_back(ja);
    QTest::mouseClick(form->Werbebanner, Qt::LeftButton, {}, QPoint(100, 40));
    QCOMPARE(plattform_->dialoge.gezeigt.size(), 1);
    const Gezeigt& g = plattform_->dialoge.gezeigt.first();
    QCOMPARE(g.art, QStringLiteral("bestaetigung"));
    QCOMPARE(g.text, QStringLiteral(
                         "Diese Werbung ist günstiger als Sie denken. Das Programm ist bis jetzt "
                         "ca. 5000 Mal heruntergeladen worden. Für genauere Informationen senden "
                         "Sie uns bitte eine E-Mail. Möchten Sie dies jetzt tun?"));
    // "Ja" hands the opener one mailto address; "Nein" leaves its list empty.
    QCOMPARE(plattform_->oeffner.geoeffnet, geoeffnet);
}

// OK closes the dialog as accepted, but the form object lives on: the next show() still has month
// 6, chosen through item 5, and does not return to the clock's March.
void TestKontoForm::okSchliesst() {
    form->show();
    form->TreeView1->setCurrentItem(form->TreeView1->topLevelItem(5));
    QTest::mouseClick(form->BitBtn1, Qt::LeftButton);
    QVERIFY(!form->isVisible());
    QCOMPARE(form->result(), int(QDialog::Accepted));
    form->show();
    QCOMPARE(form->GewaehlterMonat, 6);
}

// A changed amount and a cancellation, each with a reason: the archive keeps
// them as rows of their own; the view shows the amount now, marks the line
// and sums it; Daten.kkd keeps the booking as it was.
void TestKontoForm::korrektur() {
    QTemporaryDir ordner;
    // The Zustand takes ownership of the archive, so the reference below is good until cleanup()
    // drops z.
    z->ArchivSetzen(std::make_unique<Archiv>(ordner.filePath(QStringLiteral("Archiv.sqlite"))));
    Archiv& archiv = *z->archiv();
    form->show();
    // A child counts as visible only while its window is shown, so this has to follow show().
    QVERIFY(form->StornierenBtn->isVisible() && form->AendernBtn->isVisible());
    // The two buttons act on the line that holds the text cursor. Block numbers equal the indices
    // of memo(), since each line is a block of its own.
    const auto cursorAuf = [&](int zeile) {
        form->Memo1->setTextCursor(QTextCursor(form->Memo1->document()->findBlockByNumber(zeile)));
    };
    const QString zeile2 = QStringLiteral("Datum: 05.03.2000 18:00:12    Dauer: 00:10:00    "
                                          "Kosten: %1 DM    Tarif: Abend");

    // The same amount typed back (or "Abbrechen"): nothing happens.
    cursorAuf(3);
    // Assigning replaces the whole queue, so no answer left over from an earlier step can slip in.
    plattform_->dialoge.antworten = {QStringLiteral("0,73")};
    form->AendernBtn->click();
    QCOMPARE(memo(), BeispielZeilen());

    // The amount is asked for first, the reason second. The cursor need not be set again, as the
    // attempt before left the lines as they were.
    plattform_->dialoge.antworten = {QStringLiteral("0,5"), QStringLiteral("doppelt gezählt")};
    form->AendernBtn->click();
    QCOMPARE(memo().at(3), zeile2.arg(QStringLiteral("0.50")) +
                               QStringLiteral("    geändert, gebucht 0,73 DM: doppelt gezählt"));
    // The day now sums to 0.50 + 0.50 = 1.00 and the month to 3.50. The hour stays, since a
    // changed amount does not touch the duration.
    QCOMPARE(memo().at(2), QStringLiteral("  Am 5.3.: 1.00 DM"));
    QCOMPARE(form->Label1->text(), QStringLiteral("Im Monat: 3,5 DM - 01:00:00"));

    cursorAuf(1);
    plattform_->dialoge.antworten = {QStringLiteral("Testlauf")};
    form->StornierenBtn->click();
    // A day that sums to nothing has no day line.
    QVERIFY(memo().at(0).endsWith(QStringLiteral("Kosten: 0.00 DM    Tarif: Abend    storniert: "
                                                 "Testlauf")));
    QCOMPARE(memo().size(), 4);
    // A cancelled booking counts no time either, as the year's figures.
    QCOMPARE(form->Label1->text(), QStringLiteral("Im Monat: 1 DM - 00:15:00"));

    // Without a reason, on a day line, or not an amount: told, nothing changes.
    plattform_->dialoge.gezeigt.clear();
    cursorAuf(3);
    plattform_->dialoge.antworten = {QStringLiteral("x")};
    form->AendernBtn->click();
    cursorAuf(3);
    // A null string as the reason counts as no reason given.
    plattform_->dialoge.antworten = {QString()};
    form->StornierenBtn->click();
    // Now the day line of 5 March. It is refused before any input opens, so this click adds one
    // text to the list and not two.
    cursorAuf(1);
    form->StornierenBtn->click();
    const QStringList texte = plattform_->dialoge.texte();
    QCOMPARE(texte.size(), 5); // input, answer; input, answer; answer
    QCOMPARE(texte.at(1), QStringLiteral("„x“ ist kein Betrag in DM."));
    QCOMPARE(texte.at(3), QStringLiteral("Ohne Grund wird die Buchung nicht korrigiert."));
    QVERIFY(texte.at(4).startsWith(QStringLiteral("Bitte klicken Sie zuerst")));
    QCOMPARE(form->Label1->text(), QStringLiteral("Im Monat: 1 DM - 00:15:00"));

    // The slot still holds the booked amounts; the correction and the cancellation are in the
    // archive.
    QCOMPARE(slot(1, 3).Verbindungen[1].Kosten, 0.73);
    QCOMPARE(slot(1, 3).Verbindungen[2].Kosten, 2.5);
    // Two corrections went through and three attempts were refused, which leaves two rows. A query
    // without a result would give -1 and fail.
    QCOMPARE(archiv.anzahlBuchungen(1).value_or(-1), 2);

    // The month's table holds the amounts as the view shows them.
    plattform_->dialoge.antworten = {ordner.filePath(QStringLiteral("monat.csv"))};
    form->Button2->click();
    QFile csv(ordner.filePath(QStringLiteral("monat.csv")));
    QVERIFY(csv.open(QIODevice::ReadOnly));
    QStringList kosten;
    // mid(1, 3) skips the heading and takes the three bookings; field 4, counted from 0, is the
    // amount. The table runs oldest first, opposite to the memo, so the cancelled booking comes
    // last.
    for (const QString& zeile :
         QString::fromUtf8(csv.readAll()).split(QStringLiteral("\r\n")).mid(1, 3))
        kosten << zeile.section(QLatin1Char(';'), 4, 4);
    QCOMPARE(kosten, (QStringList{"0,50", "0,50", "0,00"}));
}

// The main window's "Diesen Monat" shows the month as the view sums it,
// also once a booking is corrected here.
void TestKontoForm::hauptfensterFolgtKorrektur() {
    QTemporaryDir ordner;
    z->ArchivSetzen(std::make_unique<Archiv>(ordner.filePath(QStringLiteral("Archiv.sqlite"))));
    z->Daten.benutzer(1).Monat = 3;
    // Built on the same Zustand as the form. Being local, it is gone before cleanup() drops z.
    TForm1 haupt(*z);
    z->TarifAktivieren(0); // the month line, as at start
    QCOMPARE(haupt.Label1->text(), QStringLiteral("Diesen Monat: 3,73 DM"));
    form->show();
    form->Memo1->setTextCursor(QTextCursor(form->Memo1->document()->findBlockByNumber(1)));
    plattform_->dialoge.antworten = {QStringLiteral("Testlauf")};
    // The test does not refresh the main window itself, so the new sum has to reach it through the
    // correction: 3.73 - 2.50 = 1.23 DM, and 60 - 45 = 15 minutes.
    form->StornierenBtn->click();
    QCOMPARE(form->Label1->text(), QStringLiteral("Im Monat: 1,23 DM - 00:15:00"));
    QCOMPARE(haupt.Label1->text(), QStringLiteral("Diesen Monat: 1,23 DM"));
}

// A slot that overflowed its 600 entries lists the archive's bookings beyond
// them above its own, newest first.
void TestKontoForm::ueberzaehligeAusDemArchiv() {
    QList<Eintrag> voll;
    // Fills the slot to its limit: 600 bookings of 0.10 DM make 60 DM, the total from which the
    // archived ones below go on.
    for (int i = 0; i < 600; ++i)
        voll << Eintrag{QStringLiteral("Abend"), Zeitpunkt(2000, 3, 1 + i % 10, 8, 0, i % 60),
                        Minuten(1), 0.1};
    SlotFuellen(slot(1, 3), voll);
    QTemporaryDir ordner;
    z->ArchivSetzen(std::make_unique<Archiv>(ordner.filePath(QStringLiteral("Archiv.sqlite"))));
    Archiv& archiv = *z->archiv();
    for (int i = 0; i < 2; ++i) {
        JournalBuchung b;
        b.benutzer = 1;
        b.monat = 3;
        // No index into the slot, so these two exist in the archive alone.
        b.eintrag = -1;
        // The running total before each booking: 60.0, then 60.2.
        b.gesamtkostenVorher = 60 + i * 0.2;
        b.zeitpunkt = Zeitpunkt(2000, 3, 12 + i, 20, 0, 0);
        b.dauer = Minuten(2);
        b.kosten = 0.2;
        b.tarifName = QStringLiteral("Abend");
        QVERIFY(archiv.buchen(b).ok());
    }
    form->show();
    const QStringList m = memo();
    QCOMPARE(m.at(0), QStringLiteral("Weitere 2 Buchungen aus dem Archiv (das Monatsfach hält nur "
                                     "600):"));
    QCOMPARE(m.at(1), QStringLiteral("Datum: 13.03.2000 20:00:00    Dauer: 00:02:00    Kosten: "
                                     "0.20 DM    Tarif: Abend"));
    QVERIFY(m.at(2).startsWith(QStringLiteral("Datum: 12.03.2000 20:00:00")));
    // A blank line parts them from the slot's own list.
    QCOMPARE(m.at(3), QString());
}

// What a booking carried, where the archive knows it: at the end of its line,
// summed in the month line, in the month's CSV and in the year view; a
// booking without has none.
void TestKontoForm::volumenAusDemArchiv() {
    QTemporaryDir ordner;
    z->ArchivSetzen(std::make_unique<Archiv>(ordner.filePath(QStringLiteral("Archiv.sqlite"))));
    // Journal rows for the slot's own bookings, in slot order, so the view can match each to its
    // line. Index 0 is the oldest booking.
    std::vector<JournalBuchung> liste = SlotIdentitaeten(z->Daten, 1, 3);
    // Received, then sent: 12,582,912 + 307,200 = 12,890,112 bytes are 12.29 MB, shown as 12,3;
    // 1126 bytes are 1.0996 KB, shown as 1,1.
    liste[0].volumen = Volumen{12 * 1024 * 1024 + 300 * 1024, 1126};
    for (const JournalBuchung& b : liste)
        QVERIFY(z->archiv()->buchen(b).ok());
    form->show();
    const QString stueck = QStringLiteral("    Volumen: ↓ 12,3 MB ↑ 1,1 KB");
    // The oldest booking is the bottom line, index 4. The one above it was archived without a
    // volume, so its text is unchanged.
    QCOMPARE(memo().at(4), BeispielZeilen().at(4) + stueck);
    QCOMPARE(memo().at(3), BeispielZeilen().at(3));
    QCOMPARE(form->Label1->text(), QStringLiteral("Im Monat: 3,73 DM - 01:00:00") + stueck);

    plattform_->dialoge.antworten = {ordner.filePath(QStringLiteral("monat.csv"))};
    form->Button2->click();
    QFile csv(ordner.filePath(QStringLiteral("monat.csv")));
    QVERIFY(csv.open(QIODevice::ReadOnly));
    const QStringList zeilen = QString::fromUtf8(csv.readAll()).split(QStringLiteral("\r\n"));
    QVERIFY(zeilen.at(0).endsWith(QStringLiteral(";Empfangen (Bytes);Gesendet (Bytes)")));
    // The table carries the exact bytes where the view rounds. A booking without a volume leaves
    // both fields empty rather than 0, as the next row shows.
    QVERIFY(zeilen.at(1).endsWith(QStringLiteral(";12890112;1126")));
    QVERIFY(zeilen.at(2).endsWith(QStringLiteral(";Abend;;")));

    form->Ansichten->setCurrentWidget(form->Jahresansicht);
    QTableWidget* t = form->Jahresansicht->JahrTabelle;
    const int spalte = t->columnCount() - 1;
    QCOMPARE(t->horizontalHeaderItem(spalte)->text(), QStringLiteral("Volumen"));
    // Row 11 is the test clock's month, not month number 11. The row before it has no volume and
    // stays blank.
    QCOMPARE(t->item(11, spalte)->text(), QStringLiteral("↓ 12,3 MB ↑ 1,1 KB")); // March
    QCOMPARE(t->item(10, spalte)->text(), QString());
}

QTEST_MAIN(TestKontoForm)
#include "test_konto_form.moc"
