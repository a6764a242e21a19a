// The program's icon: every size drawn at build time, each one usable.
#include "Symbol.h"

#include <QApplication>
#include <QTest>

#include <algorithm>

using namespace kk;

class SymbolTest : public QObject {
    Q_OBJECT
private slots:
    void alleGroessen() {
        const QIcon symbol = ProgrammSymbol();
        QList<QSize> groessen = symbol.availableSizes();
        // The order in which an icon lists its sizes is not something to rely on, so they are
        // sorted first; width alone is enough because the expected sizes are all square.
        std::sort(groessen.begin(), groessen.end(),
                  [](QSize a, QSize b) { return a.width() < b.width(); });
        QCOMPARE(groessen, (QList<QSize>{{16, 16},
                                         {22, 22},
                                         {24, 24},
                                         {32, 32},
                                         {48, 48},
                                         {64, 64},
                                         {128, 128},
                                         {256, 256}}));
        // A QIcon may hand back a smaller pixmap than asked for, so an equal size shows that the
        // listed entry really yields a picture of that size.
        for (const QSize& groesse : symbol.availableSizes())
            QCOMPARE(symbol.pixmap(groesse).size(), groesse);
    }
};

QTEST_MAIN(SymbolTest)
#include "test_symbol.moc"
