// Colours come from the palette: with a light and with a dark theme the
// account report, the day chart and the link labels stay readable, and links
// take the palette's link colour, also when the theme changes while a window
// is open.
#include "Info.h"
#include "Konto.h"
#include "KontoTestHilfe.h"
#include "LinkLabel.h"
#include "Paletten.h"
#include "Tagesgrafik.h"
#include "Zustand.h"

#include <QApplication>
#include <QImage>
#include <QPalette>
#include <QStyleFactory>
#include <QTextEdit>
#include <QtTest>

#include <cmath>
#include <map>
#include <memory>

using namespace kk;
using namespace kk::test;

namespace {

// The picture's most frequent colour, its background.
QColor hintergrund(const QImage& bild) {
    std::map<QRgb, int> anzahl;
    for (int y = 0; y < bild.height(); ++y)
        for (int x = 0; x < bild.width(); ++x)
            ++anzahl[bild.pixel(x, y)];
    return QColor(std::max_element(anzahl.begin(), anzahl.end(), [](auto& a, auto& b) {
                      return a.second < b.second;
                  })->first);
}

// The colour in `bereich` that stands out most from the background: the text.
QColor schrift(const QImage& bild, const QColor& grund, QRect bereich = {}) {
    if (bereich.isNull()) bereich = bild.rect();
    QColor beste = grund;
    for (int y = bereich.top(); y <= bereich.bottom(); ++y)
        for (int x = bereich.left(); x <= bereich.right(); ++x) {
            const QColor c = bild.pixelColor(x, y);
            if (kontrast(c, grund) > kontrast(beste, grund)) beste = c;
        }
    return beste;
}

bool enthaelt(const QImage& bild, const QColor& farbe) {
    for (int y = 0; y < bild.height(); ++y)
        for (int x = 0; x < bild.width(); ++x)
            if (bild.pixelColor(x, y) == farbe) return true;
    return false;
}

} // namespace

class TestFarben : public QObject {
    Q_OBJECT
    std::unique_ptr<Zustand> z;
private slots:
    void initTestCase() {
        QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
        hell_ = QApplication::style()->standardPalette();
    }
    void init() {
        z = std::make_unique<Zustand>();
        plattform_ = std::make_unique<TestPlattform>();
        plattform_->uhr.wand = Zeitpunkt(2000, 3, 15, 12, 0, 0);
        z->Daten.Anzahl = 1;
        z->AktiverBenutzer = 1;
        SlotFuellen(z->Daten.benutzer(1).Monate.at(3), Beispielmonat());
    }
    void cleanup() {
        QApplication::setPalette(hell_);
        plattform_.reset();
        z.reset();
    }

    void themen_data() {
        QTest::addColumn<int>("thema");
        QTest::newRow("hell") << 0;
        QTest::newRow("KDE dunkel") << 1;
        QTest::newRow("GTK dunkel") << 2;
    }
    QPalette thema(int nr) const { return nr == 1 ? kdeDunkel() : nr == 2 ? gtkDunkel() : hell_; }

    // The report and the chart: the palette's background, text that reads.
    void kontoLesbar_data() { themen_data(); }
    void kontoLesbar() {
        QFETCH(int, thema);
        const QPalette palette = this->thema(thema);
        QApplication::setPalette(palette);
        TForm4 konto(*z);
        konto.show();
        QVERIFY(QTest::qWaitForWindowExposed(&konto));
        auto* marz = konto.TreeView1->topLevelItem(2);
        QVERIFY(marz);
        konto.TreeView1->setCurrentItem(marz);
        QVERIFY(konto.Memo1->toPlainText().contains(QStringLiteral("Abend")));

        const QImage bericht = konto.Memo1->viewport()->grab().toImage();
        const QColor grund = hintergrund(bericht);
        QCOMPARE(grund, palette.color(QPalette::Base));
        QVERIFY2(kontrast(schrift(bericht, grund), grund) >= 4.5,
                 qPrintable(schrift(bericht, grund).name()));

        const QImage grafik = konto.Tagesgrafik->grab().toImage();
        QCOMPARE(hintergrund(grafik), palette.color(QPalette::Base));
        // The bars stand out from the background; in the palette's highlight
        // where that does.
        const QRectF balken = konto.Tagesgrafik->balken(0);
        QVERIFY(!balken.isEmpty());
        const QColor balkenfarbe = grafik.pixelColor(balken.center().toPoint());
        QVERIFY2(kontrast(balkenfarbe, palette.color(QPalette::Base)) >= 3,
                 qPrintable(balkenfarbe.name()));
        if (kontrast(palette.color(QPalette::Highlight), palette.color(QPalette::Base)) >= 3)
            QCOMPARE(balkenfarbe, palette.color(QPalette::Highlight));
        // The scale's amounts, left of the chart.
        const QColor skala =
            schrift(grafik, palette.color(QPalette::Base), QRect(0, 0, 40, grafik.height()));
        QVERIFY2(kontrast(skala, palette.color(QPalette::Base)) >= 4.5, qPrintable(skala.name()));
    }

    // The about box's links in the palette's link colour, underlined.
    void linksInLinkfarbe_data() { themen_data(); }
    void linksInLinkfarbe() {
        QFETCH(int, thema);
        const QPalette palette = this->thema(thema);
        QApplication::setPalette(palette);
        TForm3 info;
        info.show();
        QVERIFY(QTest::qWaitForWindowExposed(&info));
        for (QLabel* link :
             {static_cast<QLabel*>(info.URLLabel), static_cast<QLabel*>(info.EMailLabel)}) {
            const QImage bild = link->grab().toImage();
            QVERIFY2(enthaelt(bild, palette.color(QPalette::Link)), qPrintable(link->text()));
            QVERIFY(link->font().underline());
        }
    }

    // A theme that changes while the window is open recolours its links.
    void themenwechsel() {
        QApplication::setPalette(hell_);
        LinkLabel link(QStringLiteral("Homepage"));
        link.show();
        QVERIFY(QTest::qWaitForWindowExposed(&link));
        QCOMPARE(link.palette().color(QPalette::WindowText), hell_.color(QPalette::Link));
        QApplication::setPalette(kdeDunkel());
        QTRY_COMPARE(link.palette().color(QPalette::WindowText), kdeDunkel().color(QPalette::Link));
        QVERIFY(enthaelt(link.grab().toImage(), kdeDunkel().color(QPalette::Link)));
    }

private:
    QPalette hell_;
    std::unique_ptr<TestPlattform> plattform_;
};

QTEST_MAIN(TestFarben)
#include "test_farben.moc"
