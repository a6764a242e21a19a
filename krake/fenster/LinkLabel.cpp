#include "LinkLabel.h"

#include <QStyleOptionFocusRect>
#include <QStylePainter>

namespace kk {

LinkLabel::LinkLabel(const QString& text, QWidget* eltern) : KlickLabel(text, eltern) {
    unterstreichen();
    setFocusPolicy(Qt::StrongFocus);
    faerben();
    zeiger();
}

// Only the text's colour is set; the link colour itself stays the inherited
// one, so a new palette brings its own.
void LinkLabel::faerben() {
    faerbt_ = true;
    QPalette p = palette();
    for (auto gruppe : {QPalette::Active, QPalette::Inactive})
        p.setColor(gruppe, QPalette::WindowText, p.color(gruppe, QPalette::Link));
    setPalette(p);
    faerbt_ = false;
}

// A font set later (size, weight) keeps the underline.
void LinkLabel::unterstreichen() {
    if (font().underline()) return;
    QFont f = font();
    f.setUnderline(true);
    setFont(f);
}

// The hand only while it can be clicked.
void LinkLabel::zeiger() {
    if (isEnabled())
        setCursor(Qt::PointingHandCursor);
    else
        unsetCursor();
}

void LinkLabel::changeEvent(QEvent* e) {
    if (e->type() == QEvent::EnabledChange) zeiger();
    if (e->type() == QEvent::PaletteChange && !faerbt_) faerben();
    if (e->type() == QEvent::FontChange) unterstreichen();
    KlickLabel::changeEvent(e);
}

void LinkLabel::keyPressEvent(QKeyEvent* e) {
    switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        emit geklickt();
        return;
    default:
        KlickLabel::keyPressEvent(e);
    }
}

void LinkLabel::paintEvent(QPaintEvent* e) {
    KlickLabel::paintEvent(e);
    if (!hasFocus()) return;
    QStylePainter maler(this);
    QStyleOptionFocusRect option;
    option.initFrom(this);
    option.backgroundColor = palette().color(QPalette::Window);
    maler.drawPrimitive(QStyle::PE_FrameFocusRect, option);
}

} // namespace kk
