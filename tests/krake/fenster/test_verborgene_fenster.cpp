// The settings dialog, the about box and the account view are created at
// start-up but build their controls only when first shown: the creation steps
// change the records at once, the controls cost nothing until opened.
#include "HauptTestHilfe.h"
#include "Info.h"
#include "Konto.h"
#include "KontoTestHilfe.h"
#include "Settings.h"
#include "SettingsTestHilfe.h"

#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QTreeWidget>

using namespace kk;
using namespace kk::test;

class VerborgeneFensterTest : public QObject, FrischeDateien {
    Q_OBJECT
    TForm1* haupt = nullptr;

    static int steuerelemente(const QWidget* w) { return int(w->findChildren<QWidget*>().size()); }

    // Size of a window of the same kind built before its showing.
    template <typename F, typename... Zustaende> QSize vorabGebaut(Zustaende&... z) {
        F f(z..., haupt);
        f.Aufbauen();
        f.show();
        return f.size();
    }

private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }
    void init() {
        anfangen();
        p->uhr.wand = Zeitpunkt(2000, 3, 15, 10, 0, 0);
        auto d = std::make_unique<TDaten>();
        auto t = std::make_unique<TTarife>();
        AnnaMitAbend(*d, *t);
        d->Anzahl = 2;
        d->benutzer(2).Name.setzeText("Bert");
        d->benutzer(2).Monat = 3;
        t->tarif(2).Preis = 2.9;
        t->tarif(2).Einwahl = 6;
        SlotFuellen(d->benutzer(1).Monate.at(3), Beispielmonat());
        DateienAblegen(*d, *t);
        haupt = new TForm1(*z);
        Form1 = haupt;
    }
    void cleanup() {
        delete haupt; // owns the other three
        Form1 = nullptr;
        Form2 = nullptr;
        Form3 = nullptr;
        Form4 = nullptr;
        aufhoeren();
    }

    // Start-up as the program runs it: the records show every creation step,
    // the three hidden windows hold no controls.
    void startOhneSteuerelemente() {
        QVERIFY(haupt->FormCreate());
        QCOMPARE(z->AktuellerTarif.Preis, 2.9);
        // Changed between the main window's step and the dialog's: the
        // dialog's creation makes the user's tariff the one in force again.
        z->Tarife.tarif(2).Preis = 4.5;
        Form2 = new TForm2(*z, haupt);
        Form3 = new TForm3(haupt);
        Form4 = new TForm4(*z, haupt);
        QCOMPARE(z->AktuellerTarif.Preis, 4.5);
        QCOMPARE(QString::fromStdString(z->AktuellerTarif.Name.text()), QStringLiteral("Abend"));
        QCOMPARE(Form4->GewaehlterMonat, 1);
        QVERIFY(p->dialoge.gezeigt.isEmpty());

        QVERIFY(!Form2->Aufgebaut());
        QVERIFY(!Form3->Aufgebaut());
        QVERIFY(!Form4->Aufgebaut());
        QCOMPARE(steuerelemente(Form2), 0);
        QCOMPARE(steuerelemente(Form3), 0);
        QCOMPARE(steuerelemente(Form4), 0);
        QVERIFY(!Form2->BenutzerList);
        QVERIFY(!Form4->Timer1);
        QCOMPARE(Form2->windowTitle(), QStringLiteral("Einstellungen"));
        QCOMPARE(Form3->windowTitle(), QStringLiteral("Info"));
        QCOMPARE(Form4->windowTitle(), QStringLiteral("Konto"));
    }

    // The first opening builds each window as if it had been built at
    // creation; later openings build nothing more.
    void ersteOeffnungBaut() {
        QVERIFY(haupt->FormCreate());
        Form2 = new TForm2(*z, haupt);
        Form3 = new TForm3(haupt);
        Form4 = new TForm4(*z, haupt);

        Form2->show();
        QVERIFY(QTest::qWaitForWindowExposed(Form2));
        QVERIFY(Form2->Aufgebaut());
        QCOMPARE(zeilen(Form2->BenutzerList), (QStringList{"Anna", "Bert"}));
        QCOMPARE(markiert(Form2->BenutzerList), -1);
        QCOMPARE(sichtbareReiter(Form2->PageControl1), QStringList{"TabTarife"});
        QCOMPARE(Form2->windowTitle(), QStringLiteral("Einstellungen - Anna"));
        QCOMPARE(Form2->size(), vorabGebaut<TForm2>(*z));

        Form3->show();
        QVERIFY(QTest::qWaitForWindowExposed(Form3));
        QCOMPARE(Form3->Label1->text(), QStringLiteral("Kostenkrake"));
        QCOMPARE(Form3->Image1->pixmap().size(), QSize(32, 32));
        QCOMPARE(Form3->size(), vorabGebaut<TForm3>());

        Form4->show();
        QVERIFY(QTest::qWaitForWindowExposed(Form4));
        QCOMPARE(Form4->TreeView1->currentItem()->text(0), QStringLiteral("März"));
        QCOMPARE(Form4->GewaehlterMonat, 3);
        QCOMPARE(Form4->Memo1->toPlainText().split(QLatin1Char('\n')), BeispielZeilen());
        QCOMPARE(Form4->geometry(), QRect(111, 16, 640, 556));
        QCOMPARE(Form4->size(), vorabGebaut<TForm4>(*z));

        for (QDialog* f : {static_cast<QDialog*>(Form2), static_cast<QDialog*>(Form3),
                           static_cast<QDialog*>(Form4)}) {
            const int vorher = steuerelemente(f);
            QVERIFY(vorher > 0);
            f->close();
            f->show();
            QCOMPARE(steuerelemente(f), vorher);
            f->close();
        }
    }

    // Opened modally from the menu, as the user does.
    void menueOeffnetUngebautesFenster() {
        QVERIFY(haupt->FormCreate());
        Form3 = new TForm3(haupt);
        QTimer::singleShot(0, Form3, [] {
            QVERIFY(Form3->Aufgebaut());
            Form3->BitBtn1->click();
        });
        haupt->Info1Click();
        QVERIFY(!Form3->isVisible());
    }
};

QTEST_MAIN(VerborgeneFensterTest)
#include "test_verborgene_fenster.moc"
