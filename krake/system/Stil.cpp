#include "Stil.h"

#include "VerzoegertesSymbol.h"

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
    if (option) richtung.emplace().direction = option->direction;
    const QPointer<const QWidget> fenster(widget);
    const QPointer<QStyle> basis(baseStyle());
    return VerzoegertesSymbol([bild, richtung, fenster, basis] {
        if (!basis) return QIcon();
        return basis->standardIcon(bild, richtung ? &*richtung : nullptr, fenster.data());
    });
}

} // namespace kk
