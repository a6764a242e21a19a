/*
 * Passes drawing on to the base style and changes two results. The toolbar extension arrows come
 * back as an icon that fetches its picture from the base style later, and a focus frame is painted
 * over controls that have the keyboard focus.
 */
#include "Stil.h"

#include "VerzoegertesSymbol.h"

#include <QAbstractItemView>
#include <QPointer>
#include <QStyleOption>

#include <optional>

namespace kk {

QIcon KrakenStil::standardIcon(StandardPixmap bild, const QStyleOption* option,
                               const QWidget* widget) const {
    if (bild != SP_ToolBarHorizontalExtensionButton && bild != SP_ToolBarVerticalExtensionButton)
        return QProxyStyle::standardIcon(bild, option, widget);
    // The arrow's direction is all the option says about it.
    std::optional<QStyleOption> richtung;
    // The caller's option may be gone when the icon is drawn, so its direction is copied.
    if (option) richtung.emplace().direction = option->direction;
    const QPointer<const QWidget> fenster(widget);
    // Widget and style may be destroyed before then; the guarded pointers turn null instead of
    // dangling.
    const QPointer<QStyle> basis(baseStyle());
    return VerzoegertesSymbol([bild, richtung, fenster, basis] {
        if (!basis) return QIcon();
        return basis->standardIcon(bild, richtung ? &*richtung : nullptr, fenster.data());
    });
}

void KrakenStil::drawControl(ControlElement element, const QStyleOption* option, QPainter* maler,
                             const QWidget* widget) const {
    QProxyStyle::drawControl(element, option, maler, widget);
    // Focus gained by a mouse click alone gets no extra frame.
    if (!option || !(option->state & State_HasFocus) ||
        !(option->state & State_KeyboardFocusChange))
        return;
    QRect rahmen;
    if (element == CE_PushButton) {
        const auto* knopf = qstyleoption_cast<const QStyleOptionButton*>(option);
        if (!knopf || !(knopf->features & QStyleOptionButton::DefaultButton)) return;
        rahmen = subElementRect(SE_PushButtonFocusRect, option, widget);
    } else if (element == CE_ShapedFrame && qobject_cast<const QAbstractItemView*>(widget)) {
        rahmen = option->rect; // the view covers all inside its frame
    } else {
        return;
    }
    QStyleOptionFocusRect fokus;
    fokus.QStyleOption::operator=(*option);
    fokus.rect = rahmen;
    // Drawn after the base style, so the control's own painting can't cover it.
    drawPrimitive(PE_FrameFocusRect, &fokus, maler, widget);
}

} // namespace kk
