// Minimising into the notification area, restoring, and starting minimised,
// with and without a notification area.
#include "Anwendung.h"
#include "Arbeitsumgebung.h"
#include "Dateien.h"
#include "Haupt.h"
#include "TestPlattform.h"
#include "TrayIcon.h"
#include "Zustand.h"

#include <QAction>
#include <QSystemTrayIcon>
#include <QTest>

using namespace kk;
using namespace kk::test;

// Drives the main window through hiding, restoring and coming to the front, and compares its
// visibility with the minimised state that Anwendung keeps. Each test begins with starten, which
// fakes the desktop's answers, saves a prepared record and runs the window's start-up. The tests
// then act through the menu action, the tray icon's signals or direct calls. The faked answers are
// global function objects, so the real ones are saved once and put back after each test.
class BefehleTest : public QObject {
    Q_OBJECT
    std::unique_ptr<Zustand> z;
    std::function<bool()> bereichEcht;
    std::function<Arbeitsumgebung()> umgebungEcht;
    std::unique_ptr<TestPlattform> p;
    std::unique_ptr<TForm1> form;

    // Fakes the desktop first, so the window already meets the chosen answers while it is created.
    // The record is changed in memory, saved, and then read back by FormCreate; settings made
    // after the save would not reach the start-up. A QVERIFY that fails in here leaves only this
    // helper, not the calling test.
    void starten(bool bereich, bool minimiert, bool oben = false,
                 Arbeitsumgebung umgebung = Arbeitsumgebung{}) {
        // Both lambdas capture by value because they stay installed until cleanup, long after the
        // parameters of starten are gone.
        TTrayIcon::BereichPruefen = [bereich] { return bereich; };
        ArbeitsumgebungLesen = [umgebung] { return umgebung; };
        form = std::make_unique<TForm1>(*z);
        z->Daten.Anzahl = 1;
        z->Daten.Startbenutzer = 1;
        z->Daten.benutzer(1).Tarif = 1;
        z->Daten.MinimiertStarten = minimiert ? 1 : 0;
        z->Daten.ImVordergrund = oben ? 3 : 0;
        // The start-up reads the files; write the prepared record first.
        QVERIFY(kk::DatenSpeichern(*z).ok());
        QVERIFY(form->FormCreate());
        form->Anzeigen();
    }

private slots:
    void initTestCase() {
        bereichEcht = TTrayIcon::BereichPruefen;
        umgebungEcht = ArbeitsumgebungLesen;
    }
    // Anwendung is a single instance shared by all tests, so a minimised state left by the
    // previous one must be cleared here.
    void init() {
        p = std::make_unique<TestPlattform>();
        z = std::make_unique<Zustand>();
        Anwendung::instanz().Zuruecksetzen();
    }
    // The window goes first because it was built on *z and works on the test platform. The state
    // itself stays until the next init replaces it. Qt Test also calls this after a failed test,
    // so the real functions come back in that case too.
    void cleanup() {
        form.reset();
        p.reset();
        TTrayIcon::BereichPruefen = bereichEcht;
        ArbeitsumgebungLesen = umgebungEcht;
    }

    // Starts with the stay-on-top setting as well, to show that a window first shown from the tray
    // menu still carries that flag.
    void minimiertStartenMitSymbol() {
        starten(true, true, true);
        QVERIFY(!form->isVisible());
        QVERIFY(Anwendung::instanz().Minimiert());
        form->ffnen1->trigger();
        QVERIFY(form->isVisible());
        QVERIFY(!form->isMinimized());
        QVERIFY(!Anwendung::instanz().Minimiert());
        QVERIFY(form->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    }

    void minimiertStartenOhneSymbolbereich() {
        // Without a notification area the window stays reachable on the taskbar.
        starten(false, true);
        QVERIFY(form->isVisible());
        QVERIFY(form->isMinimized());
        // Called directly, as there is no tray icon to click in this case.
        form->TrayIcon1DblClick(nullptr);
        QVERIFY(!form->isMinimized());
    }

    void minimierenVersteckt() {
        starten(true, false);
        QVERIFY(form->isVisible());
        form->showMinimized();
        // The window reacts to the minimising through events, so the test has to let the event
        // loop run before it looks.
        QTRY_VERIFY_WITH_TIMEOUT(Anwendung::instanz().Minimiert(), 2000);
        QVERIFY(!form->isVisible());
        form->TrayIcon1->OnDblClick(form->TrayIcon1);
        QVERIFY(form->isVisible());
    }

    void oeffnenBeiSichtbaremFensterAendertNichts() {
        starten(true, false);
        const QRect vorher = form->geometry();
        form->ffnen1->trigger();
        QVERIFY(form->isVisible());
        QCOMPARE(form->geometry(), vorher);
        QVERIFY(!Anwendung::instanz().Minimiert());
    }

    // "gruende" lists the activation signals in the order they are sent, and "vorne" says whether
    // the window must end up in front. A double click is played as Trigger followed by
    // DoubleClick, so the first signal alone must not bring up the window under XEmbed.
    void symbolAktivierung_data() {
        QTest::addColumn<bool>("sni");
        QTest::addColumn<bool>("versteckt");
        QTest::addColumn<QList<int>>("gruende");
        QTest::addColumn<bool>("vorne");
        const QList<int> klick{QSystemTrayIcon::Trigger};
        const QList<int> doppelt{QSystemTrayIcon::Trigger, QSystemTrayIcon::DoubleClick};
        QTest::newRow("SNI: Aktivierung holt das versteckte Fenster")
            << true << true << klick << true;
        QTest::newRow("SNI: Aktivierung hebt das gezeigte Fenster")
            << true << false << klick << true;
        QTest::newRow("XEmbed: Klick holt nichts") << false << true << klick << false;
        QTest::newRow("XEmbed: Doppelklick holt das Fenster") << false << true << doppelt << true;
        QTest::newRow("XEmbed: Klick hebt nichts") << false << false << klick << false;
    }

    // A StatusNotifierItem host sends one activation for a click and never a
    // double click: there the click brings the program to the front.
    void symbolAktivierung() {
        QFETCH(bool, sni);
        QFETCH(bool, versteckt);
        QFETCH(QList<int>, gruende);
        QFETCH(bool, vorne);
        Arbeitsumgebung umgebung;
        umgebung.sniTray = sni;
        starten(true, false, false, umgebung);
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
        // A second window takes the focus first. Otherwise the form would still be active from its
        // start, and the test could not tell whether the click raised it.
        QWidget anderes;
        anderes.show();
        anderes.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&anderes));
        if (versteckt) {
            form->showMinimized();
            QTRY_VERIFY_WITH_TIMEOUT(!form->isVisible(), 2000);
        }
        // Emitting the signal on the inner QSystemTrayIcon takes the place of real clicks and
        // needs no tray host.
        auto* symbol = form->TrayIcon1->findChild<QSystemTrayIcon*>();
        QVERIFY(symbol);
        for (const int g : gruende)
            emit symbol->activated(QSystemTrayIcon::ActivationReason(g));
        // A window that was never hidden stays visible whatever the click does. With versteckt and
        // not vorne, it must remain hidden and minimised; with neither, it is visible but not
        // active.
        QCOMPARE(form->isVisible(), vorne || !versteckt);
        QCOMPARE(Anwendung::instanz().Minimiert(), versteckt && !vorne);
        if (vorne) {
            QVERIFY(!form->isMinimized());
            QTRY_VERIFY_WITH_TIMEOUT(form->isActiveWindow(), 2000);
        } else {
            QVERIFY(!form->isActiveWindow());
        }
    }

    // Where the window system does not tell that it minimised the window,
    // bringing the program to the front maps the window anew, unless it is
    // the active one.
    void nachVorneOhneMinimierenMeldung() {
        Arbeitsumgebung umgebung;
        umgebung.sniTray = true;
        umgebung.obenHalten = false;
        umgebung.minimierenGemeldet = false;
        starten(true, false, false, umgebung);
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
        int verborgen = 0;
        // Counts the window's Hide events, the visible trace of mapping it anew. Returning false
        // lets each event go on to the window as usual.
        struct Zaehler : QObject {
            int* n;
            explicit Zaehler(int* z) : n(z) {}
            bool eventFilter(QObject*, QEvent* e) override {
                if (e->type() == QEvent::Hide) ++*n;
                return false;
            }
        } zaehler(&verborgen);
        form->installEventFilter(&zaehler);

        form->NachVorne();
        QCOMPARE(verborgen, 0); // active: nothing to bring back

        QWidget anderes;
        anderes.show();
        anderes.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&anderes));
        form->NachVorne();
        // Exactly one Hide: the window was taken down once and shown again, as the next two checks
        // confirm.
        QCOMPARE(verborgen, 1);
        QVERIFY(form->isVisible());
        QTRY_VERIFY_WITH_TIMEOUT(form->isActiveWindow(), 2000);
        form->removeEventFilter(&zaehler);
    }
};

QTEST_MAIN(BefehleTest)
#include "test_befehle.moc"
