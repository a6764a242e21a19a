/*
 * Draws one bar per report day line, upwards for positive amounts and downwards for negative ones,
 * and finds the line under the mouse for its tooltip. setzeTage stores the lines and builds
 * plaetze_, the places along the axis, which refer to the lines by index. The geometry helpers
 * work everything out afresh from these two lists and the current widget size. Painting and
 * tooltip lookup share them, so both agree after a resize without stored coordinates.
 */
#include "Tagesgrafik.h"

#include "Balkenhinweis.h"
#include "Kontrastfarbe.h"
#include "Texte.h"

#include <QEvent>
#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>

#include <algorithm>
#include <cmath>

namespace kk {

namespace {
constexpr int kLinks = 70; // room for the scale text
constexpr int kUnten = 14; // room for the day numbers
constexpr int kOben = 6;
constexpr int kRechts = 6;
constexpr qreal kBreitesterPlatz = 40; // a few days do not make a few huge bars
} // namespace

TTagesgrafik::TTagesgrafik(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("Tagesgrafik"));
    setAccessibleName(QStringLiteral("Kosten je Tag"));
    setMinimumHeight(80);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QSize TTagesgrafik::sizeHint() const {
    return {400, 110};
}

void TTagesgrafik::setzeTage(int monat, int tageImMonat, const QList<Tagessumme>& tage) {
    tage_ = tage;
    // The chart's figures as text, for those who cannot see it.
    QStringList zeilen;
    for (const Tagessumme& t : tage)
        zeilen << t.zeile().trimmed();
    setAccessibleDescription(zeilen.join(QStringLiteral("; ")));
    // Days of the shown month without a day line keep their place between the
    // lines, so a regular month reads like a calendar. A line out of step (a
    // day named twice, another month's day) still gets a place of its own:
    // the chart never merges or drops a line.
    plaetze_.clear();
    const auto leereTage = [this](int von, int bis) {
        for (int tag = von; tag <= bis; ++tag)
            plaetze_.append({-1, QString::number(tag)});
    };
    bool vorigeImMonat = false;
    int vorigerTag = 0;
    for (int i = 0; i < tage_.size(); ++i) {
        const Tagessumme& t = tage_.at(i);
        const bool imMonat = t.monat == monat && t.tag >= 1 && t.tag <= tageImMonat;
        // With 30 days and lines for the 3rd and 5th, this adds 1 and 2, the next line adds 4, and
        // the end of the method adds 6 to 30.
        if (imMonat && i == 0) leereTage(1, t.tag - 1);
        if (imMonat && vorigeImMonat && t.tag > vorigerTag) leereTage(vorigerTag + 1, t.tag - 1);
        // A line outside the month shows its own month too, such as 31.12., and stops the filling
        // on either side of it.
        plaetze_.append({i, imMonat ? QString::number(t.tag)
                                    : QStringLiteral("%1.%2.").arg(t.tag).arg(t.monat)});
        vorigeImMonat = imMonat;
        vorigerTag = t.tag;
    }
    // Without lines the whole month is laid out empty; after a last line outside the month nothing
    // is filled up.
    if (tage_.isEmpty())
        leereTage(1, tageImMonat);
    else if (vorigeImMonat)
        leereTage(vorigerTag + 1, tageImMonat);
    update();
}

// Clamped at 0, so a widget smaller than its margins gives an empty area, not a negative one.
QRectF TTagesgrafik::flaeche() const {
    return QRectF(kLinks, kOben, std::max(0, width() - kLinks - kRechts),
                  std::max(0, height() - kOben - kUnten));
}

// At a widget width of 400 the area is 324 wide: 31 places get about 10.5 each, while 3 places
// would get 108 and are held at 40.
qreal TTagesgrafik::schritt() const {
    if (plaetze_.isEmpty()) return 0;
    return std::min(kBreitesterPlatz, flaeche().width() / plaetze_.size());
}

// Starting from 0 keeps the zero line within the scale even when all amounts are negative.
double TTagesgrafik::hoechstwert() const {
    double h = 0;
    for (const Tagessumme& t : tage_)
        h = std::max(h, t.wert());
    return h;
}

double TTagesgrafik::tiefstwert() const {
    double t = 0;
    for (const Tagessumme& s : tage_)
        t = std::min(t, s.wert());
    return t;
}

// For an area from y 6 with height 90, a maximum of 6 and a minimum of -3 put the line at 6 + 90 *
// 6 / 9 = 66. If all amounts are 0, it lies at the bottom.
qreal TTagesgrafik::nulllinie() const {
    const QRectF f = flaeche();
    const double spanne = hoechstwert() - tiefstwert();
    return spanne > 0 ? f.top() + f.height() * hoechstwert() / spanne : f.bottom();
}

int TTagesgrafik::platzBei(qreal x) const {
    const qreal s = schritt();
    // The left edge is tested first because the cast rounds towards 0 and would count a point just
    // left of the area as place 0.
    if (s <= 0 || x < flaeche().left()) return -1;
    const int platz = static_cast<int>((x - flaeche().left()) / s);
    return platz < plaetze_.size() ? platz : -1;
}

QRectF TTagesgrafik::balken(int nr) const {
    const double spanne = hoechstwert() - tiefstwert();
    if (nr < 0 || nr >= tage_.size() || spanne <= 0 || tage_.at(nr).wert() == 0) return {};
    int platz = 0;
    while (platz < plaetze_.size() && plaetze_.at(platz).tageszeile != nr)
        ++platz;
    const QRectF f = flaeche();
    const qreal s = schritt();
    const double wert = tage_.at(nr).wert();
    // With the numbers of nulllinie's example, 6 gives a bar 60 high ending at the zero line, -3
    // one 30 high starting there.
    const qreal hoehe = f.height() * std::abs(wert) / spanne;
    const qreal null = nulllinie();
    return QRectF(f.left() + platz * s + s * 0.15, wert > 0 ? null - hoehe : null, s * 0.7, hoehe);
}

void TTagesgrafik::paintEvent(QPaintEvent*) {
    // The palette's colours, so a dark theme keeps the chart readable.
    QPainter p(this);
    p.fillRect(rect(), palette().color(QPalette::Base));
    const QRectF f = flaeche();
    if (plaetze_.isEmpty() || f.isEmpty()) return;

    p.setPen(palette().color(QPalette::Text));
    const qreal null = nulllinie();
    p.drawLine(QPointF(f.left(), null), QPointF(f.right(), null));
    p.drawLine(f.bottomLeft(), f.topLeft());
    // The scale names amounts as the list does.
    const qreal zeile = fontMetrics().height();
    const auto skala = [&](qreal y, int ausrichtung, const QString& betrag) {
        p.drawText(QRectF(0, y, kLinks - 4, zeile), Qt::AlignRight | ausrichtung,
                   MitEinheit(betrag));
    };
    // Exact comparison works since the value sought came from the same wert() calls; the line's
    // own amount text is returned.
    const auto betragVon = [this](double wert) {
        for (const Tagessumme& t : tage_)
            if (t.wert() == wert) return t.betrag;
        return QString();
    };
    if (hoechstwert() > 0) skala(f.top(), Qt::AlignTop, betragVon(hoechstwert()));
    // Centred on the zero line but held inside the area, so without negative amounts it rests on
    // the bottom edge.
    skala(std::max(f.top(), std::min(null - zeile / 2, f.bottom() - zeile)), Qt::AlignVCenter,
          QStringLiteral("0.00"));
    if (tiefstwert() < 0) skala(f.bottom() - zeile, Qt::AlignBottom, betragVon(tiefstwert()));

    const QColor balkenfarbe =
        Abgehoben(palette().color(QPalette::Highlight), palette().color(QPalette::Text),
                  {palette().color(QPalette::Base)});
    for (int nr = 0; nr < tage_.size(); ++nr) {
        const QRectF b = balken(nr);
        if (!b.isEmpty()) p.fillRect(b, balkenfarbe);
    }

    // Day lines are named first; the days between them where room is left.
    const qreal s = schritt();
    const bool jederTag = s >= fontMetrics().horizontalAdvance(QStringLiteral("31")) + 2;
    QList<QRectF> belegt;
    // Leaves a label out if it would overlap one already drawn, so the order of the calls decides
    // which survive.
    const auto beschriften = [&](int platz) {
        const QString& text = plaetze_.at(platz).beschriftung;
        const qreal breite = fontMetrics().horizontalAdvance(text) + 2;
        const qreal mitte = f.left() + (platz + 0.5) * s;
        const QRectF r(mitte - breite / 2, f.bottom(), breite, kUnten);
        for (const QRectF& anderer : belegt)
            if (anderer.intersects(r)) return;
        belegt << r;
        p.drawText(r, Qt::AlignCenter | Qt::TextDontClip, text);
    };
    for (int platz = 0; platz < plaetze_.size(); ++platz)
        if (plaetze_.at(platz).tageszeile >= 0) beschriften(platz);
    for (int platz = 0; platz < plaetze_.size(); ++platz) {
        const int tag = plaetze_.at(platz).beschriftung.toInt();
        if (plaetze_.at(platz).tageszeile < 0 && (jederTag || tag == 1 || tag % 5 == 0))
            beschriften(platz);
    }
}

bool TTagesgrafik::event(QEvent* ereignis) {
    if (ereignis->type() == QEvent::ToolTip) {
        auto* hilfe = static_cast<QHelpEvent*>(ereignis);
        // Only x counts, so a day line is also found above a short bar or when its amount is 0.
        const int platz = platzBei(hilfe->pos().x());
        // The same words as the day line in the list.
        return BalkenhinweisZeigen(hilfe, this,
                                   platz >= 0 && plaetze_.at(platz).tageszeile >= 0
                                       ? tage_.at(plaetze_.at(platz).tageszeile).zeile().trimmed()
                                       : QString());
    }
    return QWidget::event(ereignis);
}

} // namespace kk
