/*
 * Finds a colour for chart areas that stands out from every given background. Abgehoben measures
 * the wanted colour with kleinsterKontrast and, if that is too low, tries mixtures ever nearer to
 * the text colour until one suffices.
 */
#include "Kontrastfarbe.h"

#include <algorithm>
#include <cmath>

namespace kk {

namespace {

// Relative luminance as WCAG defines it, from 0 for black to 1 for white. Each sRGB channel is
// made linear before weighting.
double leuchtdichte(const QColor& c) {
    const auto kanal = [](double v) {
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * kanal(c.redF()) + 0.7152 * kanal(c.greenF()) + 0.0722 * kanal(c.blueF());
}

// Symmetric in its arguments. The 0.05 keeps the divisor above zero: white on black gives 1.05 /
// 0.05 = 21.
double kontrast(const QColor& a, const QColor& b) {
    const double la = leuchtdichte(a), lb = leuchtdichte(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

double kleinsterKontrast(const QColor& farbe, std::initializer_list<QColor> gruende) {
    // 21 is the highest ratio possible, so an empty list of backgrounds accepts any colour.
    double k = 21;
    for (const QColor& g : gruende)
        k = std::min(k, kontrast(farbe, g));
    return k;
}

QColor gemischt(const QColor& a, const QColor& b, double anteilB) {
    const auto kanal = [&](int x, int y) {
        return static_cast<int>(std::lround(x + (y - x) * anteilB));
    };
    return QColor(kanal(a.red(), b.red()), kanal(a.green(), b.green()), kanal(a.blue(), b.blue()));
}

} // namespace

QColor Abgehoben(const QColor& wunsch, const QColor& text, std::initializer_list<QColor> gruende) {
    const QColor rein = wunsch.toRgb();
    if (kleinsterKontrast(rein, gruende) >= kFlaechenKontrast) return rein;
    // The text reads on these backgrounds; a step towards it at a time keeps
    // as much of the theme's colour as can be kept.
    QColor beste = rein;
    // Steps of 5 percent: a channel going from 100 to 200 is 125 at step 5.
    for (int schritt = 1; schritt <= 20; ++schritt) {
        const QColor c = gemischt(rein, text.toRgb(), schritt / 20.0);
        if (kleinsterKontrast(c, gruende) > kleinsterKontrast(beste, gruende)) beste = c;
        if (kleinsterKontrast(c, gruende) >= kFlaechenKontrast) return c;
    }
    // No step was enough, not even the text colour itself, so the one with the best contrast is
    // returned.
    return beste;
}

} // namespace kk
