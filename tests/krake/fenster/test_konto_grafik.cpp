// The pictures of the account view: the banner and the day chart.
#include "Konto.h"
#include "KontoTestHilfe.h"
#include "Tagesgrafik.h"
#include "Werbebanner.h"
#include "Zustand.h"

#include <QHelpEvent>
#include <QImage>
#include <QLocale>
#include <QTextEdit>
#include <QToolTip>
#include <QtTest>

#include <algorithm>
#include <cmath>
#include <memory>

using namespace kk;
using namespace kk::test;

namespace {

// The low limit on blue does the sorting: the banner's white and light blue both have a blue near
// 255 and fail it, while the slack in red and green still admits softened letter edges.
bool gelb(QRgb p) {
    return qRed(p) > 200 && qGreen(p) > 190 && qBlue(p) < 90;
}

// Leftmost and rightmost column holding yellow in rows [von, bis).
std::pair<int, int> gelbeSpalten(const QImage& bild, int von, int bis) {
    // Without any yellow the result is {width, -1}. The span is then negative, so the caller's
    // width checks fail instead of passing by chance.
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

// Checks the banner by sampling its pixels, and the day chart by holding it against the memo's day
// lines: both must tell the same days and amounts in the same order. grafikWieListe() goes through
// the whole form for this, while balkenGezeichnet() paints a chart alone. The member z is replaced
// for each data row, when the local form that used the old one is already gone.
class TestKontoGrafik : public QObject {
    Q_OBJECT
    std::unique_ptr<Zustand> z;

private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }
    void bannerBild();
    void grafikWieListe_data();
    void grafikWieListe();
    void balkenGezeichnet();
};

void TestKontoGrafik::bannerBild() {
    const QImage bild = WerbebannerBild();
    QCOMPARE(bild.size(), QSize(640, 93));
    // 24 bits per pixel, so no alpha channel.
    QCOMPARE(bild.depth(), 24);
    // Light blue at the top, white at the bottom edge.
    const QRgb oben = bild.pixel(2, 0);
    // Column 2 lies at the left edge, clear of the lettering.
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
    // 320 is the middle of the 640 columns.
    QVERIFY(qAbs((l2 + r2) / 2 - 320) < 20);
}

void TestKontoGrafik::grafikWieListe_data() {
    QTest::addColumn<QList<Eintrag>>("eintraege");
    // The day lines of the list, oldest first, without the leading blanks.
    QTest::addColumn<QStringList>("tageszeilen");
    const QString t = QStringLiteral("T");
    // The hour and the duration are the same for each booking; the rows vary day, month and cost.
    const auto am = [&](int tag, int monat, double kosten) {
        return Eintrag{t, Zeitpunkt(2000, monat, tag, 10, 0, 0), Minuten(1), kosten};
    };

    // 30.125 is exact in binary, so this pins the direction: a half goes up to 30.13, where
    // rounding to even would give 30.12.
    QTest::newRow("halber Pfennig")
        << QList<Eintrag>{am(5, 3, 30.125)} << QStringList{QStringLiteral("Am 5.3.: 30.13 DM")};
    // The double nearest to 2.675 lies just below it; plain formatting to two places would give
    // 2.67.
    QTest::newRow("halber Pfennig, binär knapp darunter")
        << QList<Eintrag>{am(5, 3, 2.675)} << QStringList{QStringLiteral("Am 5.3.: 2.68 DM")};
    // Rounding comes after summing: 0.125 + 1.5 = 1.625 becomes 1.63.
    QTest::newRow("halbe Pfennige zweier Verbindungen")
        << QList<Eintrag>{am(5, 3, 0.125), am(5, 3, 1.5), am(6, 3, 0.005)}
        << QStringList{QStringLiteral("Am 5.3.: 1.63 DM"), QStringLiteral("Am 6.3.: 0.01 DM")};
    QTest::newRow("mehrere Tage") << Beispielmonat()
                                  << QStringList{QStringLiteral("Am 5.3.: 1.23 DM"),
                                                 QStringLiteral("Am 6.3.: 2.50 DM")};
    // A new line begins only when the day number rises. The 3rd after the 5th joins the running
    // sum, 1 + 2 = 3, and gives the line its date.
    QTest::newRow("früherer Tag zählt zum laufenden")
        << QList<Eintrag>{am(5, 3, 1), am(3, 3, 2), am(7, 3, 4)}
        << QStringList{QStringLiteral("Am 3.3.: 3.00 DM"), QStringLiteral("Am 7.3.: 4.00 DM")};
    // The 6th opens a new line and the second 5th joins it, 2 + 0.5 = 2.50, so the 5th is named
    // twice.
    QTest::newRow("ein Tag in zwei Zeilen")
        << QList<Eintrag>{am(5, 3, 1), am(6, 3, 2), am(5, 3, 0.5), am(8, 3, 1)}
        << QStringList{QStringLiteral("Am 5.3.: 1.00 DM"), QStringLiteral("Am 5.3.: 2.50 DM"),
                       QStringLiteral("Am 8.3.: 1.00 DM")};
    // The day numbers decide, not the months: 31 is above 30, so January's booking gets a line of
    // its own.
    QTest::newRow("Tag eines anderen Monats")
        << QList<Eintrag>{am(30, 3, 1), am(31, 1, 2)}
        << QStringList{QStringLiteral("Am 30.3.: 1.00 DM"), QStringLiteral("Am 31.1.: 2.00 DM")};
    // A later day closes the sum before it even at 0.00. At the end of the month a zero sum gets
    // no line, as the next row shows.
    QTest::newRow("Tag ohne Kosten vor einem späteren")
        << QList<Eintrag>{am(5, 3, 0), am(6, 3, 1)}
        << QStringList{QStringLiteral("Am 5.3.: 0.00 DM"), QStringLiteral("Am 6.3.: 1.00 DM")};
    QTest::newRow("letzter Tag ohne Kosten") << QList<Eintrag>{am(5, 3, 1), am(6, 3, 0)}
                                             << QStringList{QStringLiteral("Am 5.3.: 1.00 DM")};
    // A credit keeps its sign in the text; its bar is measured by the absolute amount.
    QTest::newRow("Gutschrift") << QList<Eintrag>{am(5, 3, -1.5), am(6, 3, 3)}
                                << QStringList{QStringLiteral("Am 5.3.: -1.50 DM"),
                                               QStringLiteral("Am 6.3.: 3.00 DM")};
    QList<Eintrag> jederTag;
    QStringList jederTagZeilen;
    for (int tag = 1; tag <= 31; ++tag) {
        jederTag << am(tag, 3, tag * 0.1);
        // arg() formats numbers with a point whatever the default locale, which matches the memo.
        jederTagZeilen << QStringLiteral("Am %1.3.: %2 DM").arg(tag).arg(tag * 0.1, 0, 'f', 2);
    }
    QTest::newRow("jeder Tag des Monats") << jederTag << jederTagZeilen;
    QTest::newRow("leerer Monat") << QList<Eintrag>{} << QStringList{};
}

void TestKontoGrafik::grafikWieListe() {
    QFETCH(QList<Eintrag>, eintraege);
    QFETCH(QStringList, tageszeilen);
    z = std::make_unique<Zustand>();
    TestPlattform plattform;
    plattform.uhr.wand = Zeitpunkt(2000, 3, 15, 12, 0, 0);
    z->Daten.Anzahl = 1;
    z->AktiverBenutzer = 1;
    SlotFuellen(z->Daten.benutzer(1).Monate.at(3), eintraege);
    TForm4 form(*z);
    form.show();
    // The chart needs its final size before its columns are walked below.
    QVERIFY(QTest::qWaitForWindowExposed(&form));

    QStringList liste;
    // The memo runs newest first, so prepend() turns the day lines round. The loop variable hides
    // the member z.
    for (const QString& z : form.Memo1->toPlainText().split(QLatin1Char('\n')))
        if (z.startsWith(QStringLiteral("  Am "))) liste.prepend(z.trimmed());
    QCOMPARE(liste, tageszeilen);

    // What the chart tells, left to right, when the mouse rests on it.
    TTagesgrafik* grafik = form.Tagesgrafik;
    QStringList gezeigt;
    QString zuletzt;
    // Asks each pixel column at half height. A day of 0.00 DM draws no bar, yet must still tell
    // its line here.
    for (int x = 0; x < grafik->width(); ++x) {
        const QPoint stelle(x, grafik->height() / 2);
        QHelpEvent hilfe(QEvent::ToolTip, stelle, grafik->mapToGlobal(stelle));
        QCoreApplication::sendEvent(grafik, &hilfe);
        // A column without a day leaves the event unaccepted, while QToolTip::text() might still
        // hold the text of an earlier column.
        const QString text = hilfe.isAccepted() ? QToolTip::text() : QString();
        // Neighbouring columns of the same day repeat the text, so it is taken once per run.
        if (!text.isEmpty() && text != zuletzt) gezeigt << text;
        zuletzt = text;
    }
    QToolTip::hideText();
    QCOMPARE(gezeigt, tageszeilen);

    // One bar per day line, in the same order, as high as the amount the
    // line shows (0.00 DM: no bar).
    double groesster = 0, hoechsterBalken = 0;
    for (int i = 0; i < tageszeilen.size(); ++i) {
        // Field 2 of "Am 5.3.: 30.13 DM", split at blanks, is "30.13".
        groesster = std::max(
            groesster, std::abs(tageszeilen.at(i).section(QLatin1Char(' '), 2, 2).toDouble()));
        hoechsterBalken = std::max(hoechsterBalken, grafik->balken(i).height());
    }
    // Below any real position, so a first bar at column 0 passes.
    qreal links = -1;
    for (int i = 0; i < tageszeilen.size(); ++i) {
        const double betrag = tageszeilen.at(i).section(QLatin1Char(' '), 2, 2).toDouble();
        const QRectF b = grafik->balken(i);
        QCOMPARE(b.isEmpty(), betrag == 0);
        if (b.isEmpty()) continue;
        // Compares shares of the highest: for 1.23 and 2.50 DM the lower bar must reach 0.492 of
        // the other's height.
        QVERIFY2(qAbs(b.height() / hoechsterBalken - std::abs(betrag) / groesster) < 0.005,
                 qPrintable(tageszeilen.at(i)));
        QVERIFY(b.left() > links);
        links = b.left();
    }
}

// A chart on its own, without form or Zustand; grab() paints it though it is never shown. Days 5
// and 20 lie 15 places apart, so a fifteenth of that distance leads from day 5 to the empty place
// of day 6.
void TestKontoGrafik::balkenGezeichnet() {
    TTagesgrafik grafik;
    grafik.resize(500, 110);
    grafik.setzeTage(3, 31,
                     {Tagessumme{5, 3, QStringLiteral("1.00")},
                      Tagessumme{20, 3, QStringLiteral("2.00")}}); // day 20, the highest
    const QImage bild = grafik.grab().toImage();

    const QRectF tag5 = grafik.balken(0), tag20 = grafik.balken(1);
    // An index past the last entry gives an empty rectangle.
    QVERIFY(grafik.balken(2).isEmpty());
    QVERIFY(!tag5.isEmpty() && !tag20.isEmpty());
    QVERIFY(qAbs(tag20.height() - 2 * tag5.height()) < 1.0);
    QVERIFY(tag5.right() < tag20.left());
    const auto farbe = [&](const QRectF& r) { return bild.pixelColor(r.center().toPoint()); };
    // The highest day is not set off by a colour of its own.
    QCOMPARE(farbe(tag5), farbe(tag20));
    QVERIFY(farbe(tag5) != QColor(Qt::white));
    // Where day 6 would stand, the chart stays white.
    QCOMPARE(bild.pixelColor(tag5.center().toPoint() +
                             QPoint(qRound(tag20.left() - tag5.left()) / 15, 0)),
             QColor(Qt::white));
}

QTEST_MAIN(TestKontoGrafik)
#include "test_konto_grafik.moc"
