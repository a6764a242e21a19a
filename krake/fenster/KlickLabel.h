#pragma once
// A label that reports a click with the left mouse button, for link labels.
#include <QLabel>
#include <QMouseEvent>

namespace kk {

class KlickLabel : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;

signals:
    void geklickt();

protected:
    void mouseReleaseEvent(QMouseEvent* e) override {
        if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()))
            emit geklickt();
        QLabel::mouseReleaseEvent(e);
    }
};

} // namespace kk
