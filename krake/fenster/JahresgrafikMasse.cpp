// Where the year chart's parts lie: the scale fitted to the highest
// amount, the bars, the amounts at them and the legend.
#include "Jahresgrafik.h"

#include "Texte.h"

#include <QFontMetricsF>

#include <algorithm>
#include <cmath>

namespace kk {

namespace {
constexpr int kRandRechts = 8;
constexpr qreal kBalkenAnteil = 0.6;
// A month with costs is never drawn lower than this, however far another
// month rises above it.
constexpr qreal kMindesthoehe = 4;

double oberstes(const Jahresbericht& j) {
    double h = j.limit;
    for (const Jahresmonat& m : j.monate)
        h = std::max({h, m.gesamt, m.hochrechnung, m.grundgebuehr});
    return h;
}

// The month's amount as written at its bar: as the month line has it, or in
// whole DM where that is too wide.
QString betragstext(const Jahresmonat& m, bool ganz) {
    if (ganz) return QString::number(std::llround(m.gesamt));
    // The scale names the unit.
    return ZahlText(m.gesamt);
}
} // namespace

qreal TJahresgrafik::obenRand() const {
    // The legend, then a line for the amount over the highest bar.
    qreal unten = 0;
    for (const Beschriftung& e : legende())
        unten = std::max(unten, e.feld.bottom());
    return unten + fontMetrics().height() + 8;
}

qreal TJahresgrafik::plotHoehe() const {
    // Two lines of month names below.
    return std::max<qreal>(0, height() - obenRand() - 2 * fontMetrics().height() - 4);
}

double TJahresgrafik::skalenschritt() const {
    const double h = oberstes(jahr_);
    if (!(h > 0)) return 1;
    // As many marks as fit a line and a half apart, at steps of 1, 2 or 5
    // times a power of ten DM, so every mark is a whole amount.
    const int marken = std::max(1, static_cast<int>(plotHoehe() / (fontMetrics().height() * 1.5)));
    for (double zehner = 1;; zehner *= 10)
        for (const double faktor : {1.0, 2.0, 5.0}) {
            const double schritt = faktor * zehner;
            if (std::ceil(h / schritt) <= marken || schritt > 1e15) return schritt;
        }
}

double TJahresgrafik::hoechstwert() const {
    const double h = oberstes(jahr_);
    const double schritt = skalenschritt();
    return h > 0 ? std::ceil(h / schritt) * schritt : 0;
}

QList<TJahresgrafik::Beschriftung> TJahresgrafik::skala() const {
    QList<Beschriftung> marken;
    const double schritt = skalenschritt();
    const double h = hoechstwert();
    const qreal zeile = fontMetrics().height();
    const qreal unten = obenRand() + plotHoehe();
    const int n = h > 0 ? static_cast<int>(std::llround(h / schritt)) : 0;
    qreal breite = 0;
    for (int i = 0; i <= n; ++i)
        breite = std::max<qreal>(breite, fontMetrics().horizontalAdvance(GeldText(i * schritt)));
    for (int i = 0; i <= n; ++i) {
        const qreal y = h > 0 ? unten - plotHoehe() * (i * schritt) / h : unten;
        marken << Beschriftung{QRectF(4, y - zeile / 2, breite, zeile), GeldText(i * schritt)};
    }
    return marken;
}

qreal TJahresgrafik::linkerRand() const {
    qreal rand = 0;
    for (const Beschriftung& b : skala())
        rand = std::max(rand, b.feld.right());
    return rand + 6;
}

QRectF TJahresgrafik::flaeche() const {
    const qreal links = linkerRand();
    return QRectF(links, obenRand(), std::max<qreal>(0, width() - links - kRandRechts),
                  plotHoehe());
}

qreal TJahresgrafik::schritt() const {
    return jahr_.monate.isEmpty() ? 0 : flaeche().width() / jahr_.monate.size();
}

qreal TJahresgrafik::hoehe(double dm) const {
    const double h = hoechstwert();
    return h > 0 ? plotHoehe() * std::max(0.0, dm) / h : 0;
}

qreal TJahresgrafik::streckung(int nr) const {
    const Jahresmonat& m = jahr_.monate.at(nr);
    const qreal voll = hoehe(std::max(0.0, m.grundgebuehr) + std::max(0.0, m.verbindungskosten));
    return m.gezaehlt && voll > 0 && voll < kMindesthoehe ? kMindesthoehe / voll : 1;
}

QRectF TJahresgrafik::stapel(int nr, double von, double bis) const {
    if (nr < 0 || nr >= jahr_.monate.size() || !(bis > von)) return {};
    const QRectF f = flaeche();
    const qreal s = schritt();
    // On whole pixels: a bar of a few pixels is drawn as high as it is.
    const qreal k = streckung(nr);
    const qreal unten = std::round(f.bottom() - hoehe(von) * k);
    const qreal oben = std::round(f.bottom() - hoehe(bis) * k);
    if (unten - oben <= 0) return {};
    return QRectF(f.left() + nr * s + s * (1 - kBalkenAnteil) / 2, oben, s * kBalkenAnteil,
                  unten - oben);
}

QRectF TJahresgrafik::grundgebuehrBalken(int nr) const {
    if (nr < 0 || nr >= jahr_.monate.size()) return {};
    return stapel(nr, 0, std::max(0.0, jahr_.monate.at(nr).grundgebuehr));
}

QRectF TJahresgrafik::verbindungsBalken(int nr) const {
    if (nr < 0 || nr >= jahr_.monate.size()) return {};
    const Jahresmonat& m = jahr_.monate.at(nr);
    const double grund = std::max(0.0, m.grundgebuehr);
    return stapel(nr, grund, grund + std::max(0.0, m.verbindungskosten));
}

QRectF TJahresgrafik::hochrechnungsRahmen(int nr) const {
    if (nr < 0 || nr >= jahr_.monate.size()) return {};
    const Jahresmonat& m = jahr_.monate.at(nr);
    if (!(m.hochrechnung > 0)) return {};
    const QRectF f = flaeche();
    const qreal s = schritt();
    // Stretched with its month's bar, so it still stands above it.
    const qreal oben =
        std::round(f.bottom() - std::max(hoehe(m.hochrechnung) * streckung(nr), 1.0));
    return QRectF(f.left() + nr * s + s * (1 - kBalkenAnteil) / 2, oben, s * kBalkenAnteil,
                  f.bottom() - oben);
}

QFont TJahresgrafik::betragsschrift(const QString& text) const {
    QFont schrift = font();
    // Smaller where even whole DM are wider than a month's column.
    while (QFontMetricsF(schrift).horizontalAdvance(text) > schritt() - 2 &&
           schrift.pointSizeF() > 6)
        schrift.setPointSizeF(schrift.pointSizeF() - 0.5);
    return schrift;
}

TJahresgrafik::Beschriftung TJahresgrafik::betrag(int nr) const {
    if (nr < 0 || nr >= jahr_.monate.size() || !jahr_.monate.at(nr).gezaehlt) return {};
    const Jahresmonat& m = jahr_.monate.at(nr);
    QString text = betragstext(m, false);
    if (fontMetrics().horizontalAdvance(text) > schritt() - 2) text = betragstext(m, true);
    const QRectF f = flaeche();
    const qreal s = schritt();
    qreal oben = f.bottom();
    for (const QRectF& r : {grundgebuehrBalken(nr), verbindungsBalken(nr), hochrechnungsRahmen(nr)})
        if (!r.isEmpty()) oben = std::min(oben, r.top());
    const qreal zeile = QFontMetricsF(betragsschrift(text)).height();
    return {QRectF(f.left() + nr * s + 1, oben - zeile - 1, s - 2, zeile), text};
}

QList<TJahresgrafik::Beschriftung> TJahresgrafik::legende() const {
    QStringList namen{QStringLiteral("Verbindungen"), QStringLiteral("Grundgebühr"),
                      QStringLiteral("Hochrechnung")};
    // The limit's amount stands here, clear of the scale.
    if (jahr_.limit > 0) namen << QStringLiteral("Monatslimit: ") + GeldText(jahr_.limit);
    const qreal zeile = fontMetrics().height();
    QList<Beschriftung> eintraege;
    // A row of its own for what no longer fits the width.
    constexpr qreal kAnfang = 8;
    qreal x = kAnfang, y = 2;
    for (const QString& name : namen) {
        const qreal breite = fontMetrics().horizontalAdvance(name) + 2;
        if (x > kAnfang && x + zeile + 4 + breite > width() - kRandRechts) {
            x = kAnfang;
            y += zeile + 2;
        }
        eintraege << Beschriftung{QRectF(x + zeile + 4, y, breite, zeile), name};
        x += zeile + 4 + breite + 16;
    }
    return eintraege;
}

qreal TJahresgrafik::limitHoehe() const {
    return jahr_.limit > 0 ? flaeche().bottom() - hoehe(jahr_.limit) : -1;
}

} // namespace kk
