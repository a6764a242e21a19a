#include "Werbebanner.h"

#include <QFont>
#include <QFontMetricsF>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>

namespace kk {

namespace {

// The largest point size up to `hoechstens` at which `text` fits `breite`.
QFont passendeSchrift(const QString& text, qreal breite, int hoechstens) {
    QFont f(QStringLiteral("Arial"));
    f.setBold(true);
    f.setItalic(true);
    for (int groesse = hoechstens; groesse > 6; --groesse) {
        f.setPixelSize(groesse);
        if (QFontMetricsF(f).horizontalAdvance(text) <= breite) break;
    }
    return f;
}

void zeileZeichnen(QPainter& p, const QFont& f, const QString& text, qreal mitteX, qreal grundY) {
    p.setFont(f);
    const qreal breite = QFontMetricsF(f).horizontalAdvance(text);
    const QPointF ort(mitteX - breite / 2, grundY);
    p.setPen(QColor(254, 248, 0));
    p.drawText(ort, text);
}

} // namespace

QImage WerbebannerBild() {
    QImage bild(640, 93, QImage::Format_RGB888);
    QPainter p(&bild);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    QLinearGradient verlauf(0, 0, 0, bild.height());
    verlauf.setColorAt(0, QColor(117, 117, 255));
    verlauf.setColorAt(1, QColor(255, 255, 255));
    p.fillRect(bild.rect(), verlauf);

    const QString oben = QStringLiteral("HIER KÖNNTE AUCH IHRE WERBUNG STEHEN!");
    const QString unten = QStringLiteral("BITTE ANKLICKEN");
    // The upper line runs across most of the width, the lower one shorter and
    // centred beneath it.
    const QFont gross = passendeSchrift(oben, 600, 34);
    QFont klein = gross;
    klein.setPixelSize(std::max(8, gross.pixelSize() * 3 / 4));
    zeileZeichnen(p, gross, oben, 320, 40);
    zeileZeichnen(p, klein, unten, 320, 78);
    return bild;
}

} // namespace kk
