#include "Stil.h"

#include "VerzoegertesSymbol.h"

#include <QPointer>
#include <QStyleOption>

namespace kk {

QIcon KrakenStil::standardIcon(StandardPixmap bild, const QStyleOption* option,
                               const QWidget* widget) const {
    if (bild != SP_ToolBarHorizontalExtensionButton && bild != SP_ToolBarVerticalExtensionButton)
        return QProxyStyle::standardIcon(bild, option, widget);
    // The arrow's direction is all the option says about it.
    QStyleOption richtung;
    if (option) richtung.direction = option->direction;
    const bool mitOption = option != nullptr;
    const QPointer<const QWidget> fenster(widget);
    const QPointer<QStyle> basis(baseStyle());
    return VerzoegertesSymbol([bild, richtung, mitOption, fenster, basis] {
        if (!basis) return QIcon();
        return basis->standardIcon(bild, mitOption ? &richtung : nullptr, fenster.data());
    });
}

} // namespace kk
