/*
 * Draws two folders and a sheet that moves between them. A timer advances the frame number and
 * asks for a repaint, and paintEvent works out the sheet's place from that number alone. Stopping
 * resets the number, so the sheet is back at the left folder.
 */
#include "Animation.h"

#include <QPainter>
#include <QTimer>

#include <cmath>
#include <numbers>

namespace kk::setup {

TAnimate::TAnimate(QWidget* parent) : QWidget(parent), timer_(new QTimer(this)) {
    setObjectName(QStringLiteral("Animate1"));
    setMinimumSize(272, 60);
    timer_->setInterval(60);
    connect(timer_, &QTimer::timeout, this, [this] {
        // Runs 0 to 33 and back to 0; at 60 ms a frame, one flight takes about two seconds.
        bild_ = (bild_ + 1) % kStopFrame;
        update();
    });
}

bool TAnimate::Active() const {
    return timer_->isActive();
}

void TAnimate::setActive(bool aktiv) {
    if (aktiv) {
        timer_->start();
    } else {
        timer_->stop();
        bild_ = 0;
    }
    update();
}

void TAnimate::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF links(10, height() - 34, 44, 30);
    const QRectF rechts(width() - 54, height() - 34, 44, 30);
    p.setPen(QColor(0x80, 0x60, 0x00));
    p.setBrush(QColor(0xf0, 0xc8, 0x40));
    p.drawRect(links);
    p.drawRect(rechts);
    // The sheet follows an arch from the left folder to the right one.
    const double t = static_cast<double>(bild_) / (kStopFrame - 1);
    const double x = links.center().x() + t * (rechts.center().x() - links.center().x());
    // The sine is 0 at both ends and nears 1 halfway. There the height cancels out: (h - 34) - 4 -
    // (h - 44) = 6, so the sheet's centre peaks near y = 6 in a window of any height.
    const double y = links.top() - 4 - std::sin(t * std::numbers::pi) * (height() - 44);
    p.setPen(Qt::black);
    p.setBrush(Qt::white);
    p.drawRect(QRectF(x - 8, y - 10, 16, 20));
}

} // namespace kk::setup
