// The application's style: a main window's menu bar loads no image plugin
// (and no SVG library) when it is made; its overflow arrows still show the
// base style's pictures once they are asked for.
#include "Stil.h"
#include "Symbol.h"

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QMainWindow>
#include <QMenuBar>
#include <QTest>

using namespace kk;

namespace {

// Names of the shared objects mapped into this process that contain `teil`.
QStringList geladen(const QString& teil) {
    QFile karte(QStringLiteral("/proc/self/maps"));
    if (!karte.open(QIODevice::ReadOnly)) return {QStringLiteral("/proc/self/maps fehlt")};
    QStringList treffer;
    for (const QByteArray& zeile : karte.readAll().split('\n'))
        if (zeile.contains(teil.toUtf8())) treffer << QString::fromUtf8(zeile);
    return treffer;
}

} // namespace

class StilTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QApplication::setStyle(new KrakenStil(QStringLiteral("fusion"))); }

    // One test: the plugins, once loaded, stay for the process.
    void menueleisteOhneBildformate() {
        QMainWindow fenster;
        fenster.menuBar()->addMenu(QStringLiteral("&Datei"));
        QApplication::setWindowIcon(ProgrammSymbol());
        fenster.show();
        QVERIFY(QTest::qWaitForWindowExposed(&fenster));
        QVERIFY2(geladen(QStringLiteral("/imageformats/")).isEmpty(),
                 qPrintable(geladen(QStringLiteral("/imageformats/")).join('\n')));
        QVERIFY(geladen(QStringLiteral("libQt6Svg")).isEmpty());

        // At first use the arrows are the base style's, picture for picture.
        QStyle* basis = static_cast<QProxyStyle*>(QApplication::style())->baseStyle();
        for (const auto bild : {QStyle::SP_ToolBarHorizontalExtensionButton,
                                QStyle::SP_ToolBarVerticalExtensionButton}) {
            const QIcon verzoegert = QApplication::style()->standardIcon(bild);
            QVERIFY(!verzoegert.isNull());
            const QImage erwartet = basis->standardIcon(bild).pixmap(16).toImage();
            QVERIFY(!erwartet.isNull());
            QCOMPARE(verzoegert.pixmap(16).toImage(), erwartet);
        }
        // The program's icon, read at first use.
        QVERIFY(!QApplication::windowIcon().pixmap(22).isNull());
        QCOMPARE(QApplication::windowIcon().availableSizes().size(), 8);
    }
};

QTEST_MAIN(StilTest)
#include "test_stil.moc"
