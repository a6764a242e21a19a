// The pictures of the account view: the banner and the cost-per-day chart.
#include "KontoTestHilfe.h"
#include "Tagesgrafik.h"
#include "Werbebanner.h"

#include <QImage>
#include <QtTest>

#include <memory>

using namespace kk;
using namespace kk::test;

namespace {

bool gelb(QRgb p) {
    return qRed(p) > 200 && qGreen(p) > 190 && qBlue(p) < 90;
}

// Leftmost and rightmost column holding yellow in rows [von, bis).
std::pair<int, int> gelbeSpalten(const QImage& bild, int von, int bis) {
    int links = bild.width(), rechts = -1;
    for (int y = von; y < bis; ++y)
        for (int x = 0; x < bild.width(); ++x)
            if (gelb(bild.pixel(x, y))) {
                links = std::min(links, x);
                rechts = std::max(rechts, x);
            }
    return {links, rechts};
}

} // namespace

class TestKontoGrafik : public QObject {
    Q_OBJECT

private slots:
    void bannerBild();
    void kostenProTag();
    void balkenGezeichnet();
};

void TestKontoGrafik::bannerBild() {
    const QImage bild = WerbebannerBild();
    QCOMPARE(bild.size(), QSize(640, 93));
    QCOMPARE(bild.depth(), 24);
    // Light blue at the top, white at the bottom edge.
    const QRgb oben = bild.pixel(2, 0);
    QVERIFY(qAbs(qRed(oben) - 117) <= 4 && qAbs(qGreen(oben) - 117) <= 4 && qBlue(oben) >= 250);
    const QRgb unten = bild.pixel(2, 92);
    QVERIFY(qRed(unten) >= 250 && qGreen(unten) >= 250 && qBlue(unten) >= 250);
    // Two yellow lines, the upper one across most of the width, the lower one
    // shorter and centred under it.
    const auto [l1, r1] = gelbeSpalten(bild, 0, 46);
    const auto [l2, r2] = gelbeSpalten(bild, 50, 93);
    QVERIFY2(r1 - l1 > 480, qPrintable(QStringLiteral("%1..%2").arg(l1).arg(r1)));
    QVERIFY2(r2 > l2 && r2 - l2 < (r1 - l1) * 2 / 3,
             qPrintable(QStringLiteral("%1..%2").arg(l2).arg(r2)));
    QVERIFY(qAbs((l2 + r2) / 2 - 320) < 20);
}

void TestKontoGrafik::kostenProTag() {
    auto slot = std::make_unique<TMonat>();
    SlotFuellen(*slot, {{QStringLiteral("A"), Zeitpunkt(2000, 4, 1, 1, 0, 0), 0, 0.5},
                        {QStringLiteral("A"), Zeitpunkt(2000, 4, 1, 2, 0, 0), 0, 0.25},
                        {QStringLiteral("A"), Zeitpunkt(2000, 4, 30, 23, 0, 0), 0, 2},
                        // a damaged date on the 31st has no bar in a 30-day month
                        {QStringLiteral("A"), Zeitpunkt(2000, 3, 31, 1, 0, 0), 0, 9},
                        {QString(), Zeitpunkt(2000, 4, 2, 1, 0, 0), 0, 7},
                        {QStringLiteral("A"), Zeitpunkt(2000, 4, 3, 1, 0, 0), 0, 7}});
    const QList<double> k = KostenProTag(*slot, 30);
    QCOMPARE(k.size(), 30);
    QCOMPARE(k.at(0), 0.75);
    QCOMPARE(k.at(29), 2.0);
    double summe = 0;
    for (const double x : k)
        summe += x;
    QCOMPARE(summe, 2.75);
}

void TestKontoGrafik::balkenGezeichnet() {
    TTagesgrafik grafik;
    grafik.resize(500, 110);
    QList<double> kosten(31, 0.0);
    kosten[4] = 1.0;  // day 5
    kosten[19] = 2.0; // day 20, the highest
    grafik.setzeKosten(3, kosten);
    const QImage bild = grafik.grab().toImage();

    const QRectF tag5 = grafik.balken(5), tag20 = grafik.balken(20);
    QVERIFY(grafik.balken(6).isEmpty());
    QVERIFY(!tag5.isEmpty() && !tag20.isEmpty());
    QVERIFY(qAbs(tag20.height() - 2 * tag5.height()) < 1.0);
    QVERIFY(tag5.right() < tag20.left());
    const auto farbe = [&](const QRectF& r) { return bild.pixelColor(r.center().toPoint()); };
    QCOMPARE(farbe(tag5), farbe(tag20));
    QVERIFY(farbe(tag5) != QColor(Qt::white));
    // Where day 6 would stand, the chart stays white.
    QCOMPARE(bild.pixelColor(tag5.center().toPoint() +
                             QPoint(qRound(tag20.left() - tag5.left()) / 15, 0)),
             QColor(Qt::white));
}

QTEST_MAIN(TestKontoGrafik)
#include "test_konto_grafik.moc"
