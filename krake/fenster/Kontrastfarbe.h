#pragma once
// Colours of the charts' areas. A theme's palette may hold colours that are
// nearly its background (a dark theme's Mid on its Base); a bar drawn in one
// of them cannot be seen.
#include <QColor>

#include <initializer_list>

namespace kk {

// The smallest contrast ratio (1: alike, 21: black on white) a bar or a
// swatch needs against what it stands on.
constexpr double kFlaechenKontrast = 3.0;

// `wunsch` where it stands out by kFlaechenKontrast from every colour of
// `gruende`; otherwise `wunsch` moved towards `text`, just as far as needed.
QColor Abgehoben(const QColor& wunsch, const QColor& text, std::initializer_list<QColor> gruende);

} // namespace kk
