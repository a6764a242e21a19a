/*
 * Supplies fixed dark palettes and a number for how well two colours can be told apart. A colour's
 * channels are turned into one luminance, and two luminances into a ratio that tests compare with
 * a threshold. The palettes are built anew on each call, so a caller may change its copy.
 */
#pragma once
// Dark palettes as desktops hand them to the program, and the contrast
// measure (WCAG 2) that the colour tests judge them by.
#include <QColor>
#include <QPalette>

#include <algorithm>
#include <cmath>

namespace kk::test {

// Each channel, 0 to 1, is made linear before weighting. The weights add up to 1, so black gives 0
// and white gives 1.
inline double leuchtdichte(const QColor& c) {
    const auto kanal = [](double v) {
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * kanal(c.redF()) + 0.7152 * kanal(c.greenF()) + 0.0722 * kanal(c.blueF());
}

// The lighter colour goes on top, so the order of the arguments does not matter. Equal colours
// give 1; black and white give 1.05 / 0.05 = 21, the maximum.
inline double kontrast(const QColor& a, const QColor& b) {
    const double la = leuchtdichte(a), lb = leuchtdichte(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Breeze Dark: a saturated light highlight, light text.
inline QPalette kdeDunkel() {
    QPalette p;
    const QColor fenster(49, 54, 59), grund(35, 38, 41), text(239, 240, 241);
    p.setColor(QPalette::Window, fenster);
    p.setColor(QPalette::WindowText, text);
    p.setColor(QPalette::Base, grund);
    p.setColor(QPalette::AlternateBase, fenster);
    p.setColor(QPalette::Text, text);
    p.setColor(QPalette::Button, fenster);
    p.setColor(QPalette::ButtonText, text);
    p.setColor(QPalette::Light, QColor(64, 70, 76));
    p.setColor(QPalette::Midlight, QColor(56, 62, 68));
    p.setColor(QPalette::Mid, QColor(43, 47, 51));
    p.setColor(QPalette::Dark, QColor(28, 31, 34));
    p.setColor(QPalette::Shadow, QColor(18, 20, 21));
    p.setColor(QPalette::Highlight, QColor(61, 174, 233));
    p.setColor(QPalette::HighlightedText, QColor(252, 252, 252));
    p.setColor(QPalette::Link, QColor(120, 180, 255));
    // A setColor without a group writes the disabled group too, so these two lines must come after
    // the general ones for the same roles.
    p.setColor(QPalette::Disabled, QPalette::WindowText, QColor(127, 127, 127));
    p.setColor(QPalette::Disabled, QPalette::Text, QColor(127, 127, 127));
    return p;
}

// Adwaita dark through Qt's GTK theme: Mid hardly differs from Base, the
// highlight is a dark blue.
inline QPalette gtkDunkel() {
    QPalette p;
    const QColor fenster(53, 53, 53), grund(36, 36, 36), text(255, 255, 255);
    p.setColor(QPalette::Window, fenster);
    p.setColor(QPalette::WindowText, text);
    p.setColor(QPalette::Base, grund);
    p.setColor(QPalette::AlternateBase, QColor(45, 45, 45));
    p.setColor(QPalette::Text, text);
    p.setColor(QPalette::Button, fenster);
    p.setColor(QPalette::ButtonText, text);
    p.setColor(QPalette::Light, QColor(60, 60, 60));
    p.setColor(QPalette::Midlight, QColor(48, 48, 48));
    p.setColor(QPalette::Mid, QColor(38, 38, 38));
    p.setColor(QPalette::Dark, QColor(27, 27, 27));
    p.setColor(QPalette::Shadow, QColor(0, 0, 0));
    // Its contrast with Base is about 2.04, below the 3 that the colour test demands of chart
    // bars, so here the bars cannot simply take the highlight. In kdeDunkel the highlight reaches
    // about 6.1.
    p.setColor(QPalette::Highlight, QColor(21, 83, 158));
    p.setColor(QPalette::HighlightedText, text);
    p.setColor(QPalette::Link, QColor(53, 132, 228));
    p.setColor(QPalette::Disabled, QPalette::WindowText, QColor(145, 145, 145));
    p.setColor(QPalette::Disabled, QPalette::Text, QColor(145, 145, 145));
    return p;
}

} // namespace kk::test
