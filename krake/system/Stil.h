#pragma once
// The application's widget style.
#include <QProxyStyle>

namespace kk {

// The platform's own style, with two changes:
// - the menu bar's overflow arrows are drawn only when they are first shown.
//   The menu bar asks for them when it is made, and Qt reads those pictures
//   by guessing their format, which loads every image plugin (the SVG one and
//   its library included) at start-up;
// - the keyboard focus always shows: some styles draw a default button the
//   same with and without it, and an empty list shows none.
class KrakenStil final : public QProxyStyle {
public:
    // `basis`: the name of the style to draw with (the platform's, or the one
    // asked for on the command line).
    explicit KrakenStil(const QString& basis) : QProxyStyle(basis) {}
    QIcon standardIcon(StandardPixmap bild, const QStyleOption* option,
                       const QWidget* widget) const override;
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* maler,
                     const QWidget* widget) const override;
};

} // namespace kk
