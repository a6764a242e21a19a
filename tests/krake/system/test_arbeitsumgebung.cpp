// What the program expects of each desktop: the kind of tray Qt offers,
// whether a window can be kept on top, whether a minimise is heard of; and
// which notification area carries the icon.
#include "Arbeitsumgebung.h"

#include <QTest>

using namespace kk;

Q_DECLARE_METATYPE(kk::TrayArt)

class ArbeitsumgebungTest : public QObject {
    Q_OBJECT

private slots:
    void regel_data() {
        QTest::addColumn<QString>("plattform");
        QTest::addColumn<bool>("sniTray");
        QTest::addColumn<bool>("obenHalten");
        QTest::addColumn<bool>("minimierenGemeldet");
        QTest::addColumn<bool>("eigenesSni");
        QTest::newRow("X11") << "xcb" << false << true << true << true;
        QTest::newRow("Wayland") << "wayland" << true << false << false << true;
        QTest::newRow("Wayland mit EGL") << "wayland-egl" << true << false << false << true;
        QTest::newRow("offscreen") << "offscreen" << true << true << true << false;
    }

    // Qt has no XEmbed tray but on X11; only a Wayland compositor refuses to
    // keep a window on top and keeps its minimise to itself.
    void regel() {
        QFETCH(QString, plattform);
        const Arbeitsumgebung a = ArbeitsumgebungFuer(plattform);
        QTEST(a.sniTray, "sniTray");
        QTEST(a.obenHalten, "obenHalten");
        QTEST(a.minimierenGemeldet, "minimierenGemeldet");
        QTEST(SniPlattform(plattform), "eigenesSni");
    }

    void trayWahl_data() {
        QTest::addColumn<TrayArt>("bisher");
        QTest::addColumn<bool>("watcher");
        QTest::addColumn<bool>("xembedBelegt");
        QTest::addColumn<TrayArt>("wahl");
        QTest::newRow("ohne Watcher: XEmbed, auch für eine spätere Leiste")
            << TrayArt::Qt << false << false << TrayArt::Qt;
        QTest::newRow("Watcher beim Start oder später, kein XEmbed-Bereich trägt das Symbol")
            << TrayArt::Qt << true << false << TrayArt::Sni;
        QTest::newRow("Watcher kommt, Symbol sitzt im XEmbed-Bereich")
            << TrayArt::Qt << true << true << TrayArt::Qt;
        QTest::newRow("Watcher geht: Symbol wartet auf den nächsten")
            << TrayArt::Sni << false << false << TrayArt::Sni;
    }
    void trayWahl() {
        QFETCH(TrayArt, bisher);
        QFETCH(bool, watcher);
        QFETCH(bool, xembedBelegt);
        QTEST(TrayWaehlen(bisher, watcher, xembedBelegt), "wahl");
    }
};

QTEST_MAIN(ArbeitsumgebungTest)
#include "test_arbeitsumgebung.moc"
