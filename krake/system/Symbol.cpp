#include "Symbol.h"

#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>

// The resources live in a static library; nothing would pull them in otherwise.
static void symbolQuelleLaden() {
    Q_INIT_RESOURCE(krake);
}

namespace kk {

QIcon ProgrammSymbol() {
    symbolQuelleLaden();
    QSvgRenderer zeichner(QStringLiteral(":/krake.svg"));
    QIcon symbol;
    if (!zeichner.isValid()) return symbol;
    for (const int seite : {16, 22, 24, 32, 48, 64, 128, 256}) {
        QPixmap bild(seite, seite);
        bild.fill(Qt::transparent);
        QPainter maler(&bild);
        zeichner.render(&maler);
        maler.end();
        symbol.addPixmap(bild);
    }
    return symbol;
}

} // namespace kk
