#include "OnlineSymbol.h"

#include "Symbol.h"

#include <QPainter>
#include <QPixmap>

#include <algorithm>

namespace kk {

QIcon OnlineSymbol() {
    const QIcon grund = ProgrammSymbol();
    QIcon online;
    for (const int seite : {16, 22, 24, 32, 48, 64, 128, 256}) {
        QPixmap bild = grund.pixmap(seite, seite);
        if (bild.isNull()) continue;
        QPainter maler(&bild);
        maler.setRenderHint(QPainter::Antialiasing);
        // Bottom right, big enough to be seen at 16 pixels.
        const qreal d = seite * 0.55;
        const QRectF kreis(seite - d, seite - d, d, d);
        const qreal rand = std::max<qreal>(1.5, seite / 14.0);
        // A dark outer and a light inner ring: one of them stands out on
        // any panel.
        maler.setPen(Qt::NoPen);
        maler.setBrush(QColor(20, 20, 20));
        maler.drawEllipse(kreis);
        maler.setBrush(QColor(250, 250, 250));
        maler.drawEllipse(kreis.adjusted(rand, rand, -rand, -rand));
        maler.setBrush(QColor(30, 170, 60));
        maler.drawEllipse(kreis.adjusted(2 * rand, 2 * rand, -2 * rand, -2 * rand));
        maler.end();
        online.addPixmap(bild);
    }
    return online;
}

} // namespace kk
