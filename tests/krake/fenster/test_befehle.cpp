// Minimising into the notification area, restoring, and starting minimised,
// with and without a notification area.
#include "Anwendung.h"
#include "Dateien.h"
#include "Haupt.h"
#include "TestPlattform.h"
#include "TrayIcon.h"
#include "Zustand.h"

#include <QAction>
#include <QTest>

using namespace kk;
using namespace kk::test;

class BefehleTest : public QObject {
    Q_OBJECT
    std::function<bool()> bereichEcht;
    std::unique_ptr<TestPlattform> p;
    std::unique_ptr<TForm1> form;

    void starten(bool bereich, bool minimiert, bool oben = false) {
        TTrayIcon::BereichPruefen = [bereich] { return bereich; };
        form = std::make_unique<TForm1>();
        Daten.Anzahl = 1;
        Daten.Startbenutzer = 1;
        Daten.benutzer(1).Tarif = 1;
        Daten.MinimiertStarten = minimiert ? 1 : 0;
        Daten.ImVordergrund = oben ? 3 : 0;
        // The start-up reads the files; write the prepared record first.
        kk::DatenSpeichern();
        QVERIFY(form->FormCreate());
        form->Anzeigen();
    }

private slots:
    void initTestCase() { bereichEcht = TTrayIcon::BereichPruefen; }
    void init() {
        p = std::make_unique<TestPlattform>();
        ZustandZuruecksetzen();
        Anwendung::instanz().Zuruecksetzen();
    }
    void cleanup() {
        form.reset();
        p.reset();
        TTrayIcon::BereichPruefen = bereichEcht;
    }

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
        form->TrayIcon1DblClick(nullptr);
        QVERIFY(!form->isMinimized());
    }

    void minimierenVersteckt() {
        starten(true, false);
        QVERIFY(form->isVisible());
        form->showMinimized();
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
};

QTEST_MAIN(BefehleTest)
#include "test_befehle.moc"
