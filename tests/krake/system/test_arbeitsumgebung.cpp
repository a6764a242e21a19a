// What the program expects of each desktop: the kind of tray Qt chooses,
// whether a window can be kept on top, whether a minimise is heard of.
#include "Arbeitsumgebung.h"

#include <QTest>

using namespace kk;

class ArbeitsumgebungTest : public QObject {
    Q_OBJECT

private slots:
    void regel_data() {
        QTest::addColumn<QString>("plattform");
        QTest::addColumn<bool>("sniHost");
        QTest::addColumn<bool>("sniTray");
        QTest::addColumn<bool>("obenHalten");
        QTest::addColumn<bool>("minimierenGemeldet");
        QTest::newRow("X11 mit XEmbed-Leiste") << "xcb" << false << false << true << true;
        QTest::newRow("X11 mit SNI-Host") << "xcb" << true << true << true << true;
        QTest::newRow("Wayland ohne Host") << "wayland" << false << true << false << false;
        QTest::newRow("Wayland mit Host") << "wayland" << true << true << false << false;
        QTest::newRow("Wayland mit EGL") << "wayland-egl" << false << true << false << false;
        QTest::newRow("offscreen") << "offscreen" << false << true << true << true;
    }

    // Qt has no XEmbed tray but on X11; only a Wayland compositor refuses to
    // keep a window on top and keeps its minimise to itself.
    void regel() {
        QFETCH(QString, plattform);
        QFETCH(bool, sniHost);
        const Arbeitsumgebung a = ArbeitsumgebungFuer(plattform, sniHost);
        QTEST(a.sniTray, "sniTray");
        QTEST(a.obenHalten, "obenHalten");
        QTEST(a.minimierenGemeldet, "minimierenGemeldet");
    }
};

QTEST_MAIN(ArbeitsumgebungTest)
#include "test_arbeitsumgebung.moc"
