/*
 * Paints the year chart and answers its tooltips from one stored report, jahr_, which setzeJahr
 * replaces before asking for a repaint. The rectangles for bars, amounts, scale and legend come
 * from the class's measuring methods. Painting runs from back to front: background, band, legend,
 * axes, then month by month, with the limit line last so that it crosses the bars. Tooltips find
 * their month with the same column width as the painting.
 */
#include "Jahresgrafik.h"

#include "Balkenhinweis.h"
#include "Kontrastfarbe.h"
#include "Monatsbericht.h"
#include "Texte.h"

#include <QEvent>
#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>

#include <algorithm>

namespace kk {

namespace {
// `monat` counts from 1; outside the list value() gives an empty string instead of asserting.
QString kurzname(int monat) {
    return MonatsNamen().value(monat - 1).left(3);
}

} // namespace

TJahresgrafik::TJahresgrafik(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("Jahresgrafik"));
    setAccessibleName(QStringLiteral("Monatskosten der letzten zwölf Monate als Balkengrafik"));
    setFocusPolicy(Qt::TabFocus); // a screen reader reaches the description
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

QSize TJahresgrafik::sizeHint() const {
    return {560, 220};
}

QSize TJahresgrafik::minimumSizeHint() const {
    return {360, 150};
}

void TJahresgrafik::setzeJahr(const Jahresbericht& jahr) {
    jahr_ = jahr;
    // Renewed together with the data, so the text a screen reader gets matches the bars.
    setAccessibleDescription(JahrBeschreibung(jahr_));
    update();
}

void TJahresgrafik::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QPalette& pal = palette();
    p.fillRect(rect(), pal.color(QPalette::Base));
    const QRectF f = flaeche();
    if (jahr_.monate.isEmpty() || f.isEmpty()) return;
    const QColor text = pal.color(QPalette::Text);
    // The bars stand on the base and on today's band; where the theme's
    // colours are too close to those, they are moved towards the text.
    const QColor base = pal.color(QPalette::Base), band = pal.color(QPalette::AlternateBase);
    const QColor verbindungen = Abgehoben(pal.color(QPalette::Highlight), text, {base, band});
    const QColor grund = Abgehoben(pal.color(QPalette::Mid), text, {base, band});
    const qreal zeile = fontMetrics().height();
    const qreal s = schritt();

    // Today's month stands on a band of its own.
    const int heute = static_cast<int>(jahr_.monate.size()) - 1;
    // The last month in the report is today's. With twelve months on a plot 480 wide, s is 40 and
    // the band starts 440 from the left edge. It must come before the bars, which it would
    // otherwise cover.
    p.fillRect(QRectF(f.left() + heute * s, f.top(), s, f.height()), band);

    // Legend.
    const QList<Beschriftung> eintraege = legende();
    const QPen rahmen(text, 1.5, Qt::DashLine);
    const QPen limitStift(Abgehoben(pal.color(QPalette::Link), text, {base}), 2);
    // The index picks the sample, so legende() has to keep its order of connections, base fee,
    // forecast, limit; the fourth entry exists only with a limit.
    for (int i = 0; i < eintraege.size(); ++i) {
        const Beschriftung& e = eintraege.at(i);
        // Fills the gap legende() leaves before the text: with a line height of 16 the first text
        // starts at 28 and its sample spans 8 to 24.
        const QRectF feld(e.feld.left() - zeile - 4, e.feld.top() + 2, zeile, zeile - 2);
        if (i == 0) p.fillRect(feld, verbindungen);
        if (i == 1) p.fillRect(feld, grund);
        if (i == 2) {
            p.setPen(rahmen);
            p.setBrush(Qt::NoBrush);
            p.drawRect(feld.adjusted(1, 1, -1, -1));
        }
        if (i == 3) {
            p.setPen(limitStift);
            p.drawLine(QPointF(feld.left(), feld.center().y()),
                       QPointF(feld.right(), feld.center().y()));
        }
        p.setPen(text);
        p.drawText(e.feld, Qt::AlignVCenter, e.text);
    }

    // Axes and scale.
    p.setPen(text);
    p.drawLine(f.bottomLeft(), f.bottomRight());
    p.drawLine(f.bottomLeft(), f.topLeft());
    for (const Beschriftung& marke : skala()) {
        p.drawText(marke.feld, Qt::AlignRight | Qt::AlignVCenter, marke.text);
        const qreal y = marke.feld.center().y();
        p.drawLine(QPointF(f.left() - 3, y), QPointF(f.left(), y));
    }

    for (int nr = 0; nr < jahr_.monate.size(); ++nr) {
        const QRectF g = grundgebuehrBalken(nr), v = verbindungsBalken(nr);
        if (!g.isEmpty()) p.fillRect(g, grund);
        if (!v.isEmpty()) p.fillRect(v, verbindungen);
        // Drawn after the fills, because the frame reaches down to the base line and a bar would
        // hide its lower part.
        const QRectF prognose = hochrechnungsRahmen(nr);
        if (!prognose.isEmpty()) {
            p.setPen(rahmen);
            p.setBrush(Qt::NoBrush);
            p.drawRect(prognose);
        }
        const Beschriftung wert = betrag(nr);
        if (!wert.text.isEmpty()) {
            p.setFont(betragsschrift(wert.text));
            p.setPen(text);
            p.drawText(wert.feld, Qt::AlignHCenter | Qt::AlignBottom, wert.text);
        }
        // Month names; the year under the first month and under January.
        const Jahresmonat& m = jahr_.monate.at(nr);
        QFont schrift = font();
        schrift.setBold(m.aktuell);
        p.setFont(schrift);
        p.setPen(text);
        const QRectF platz(f.left() + nr * s, f.bottom() + 2, s, zeile);
        p.drawText(platz, Qt::AlignCenter | Qt::TextDontClip, kurzname(m.monat));
        // A chart from November 1999 to October 2000 gets 1999 under November and 2000 under
        // January.
        if (nr == 0 || m.monat == 1)
            p.drawText(platz.translated(0, zeile), Qt::AlignCenter | Qt::TextDontClip,
                       QString::number(m.jahr));
        p.setFont(font());
    }

    if (jahr_.limit > 0) {
        const qreal y = limitHoehe();
        p.setPen(limitStift);
        p.drawLine(QPointF(f.left(), y), QPointF(f.right(), y));
    }
}

bool TJahresgrafik::event(QEvent* ereignis) {
    if (ereignis->type() == QEvent::ToolTip) {
        auto* hilfe = static_cast<QHelpEvent*>(ereignis);
        const qreal s = schritt();
        const qreal x = hilfe->pos().x() - flaeche().left();
        // Truncation towards zero would turn -5 / 40 into month 0, so positions left of the plot
        // are ruled out first; s > 0 keeps an empty chart from dividing by zero.
        const int nr = s > 0 && x >= 0 ? static_cast<int>(x / s) : -1;
        // The month's sentence of the text equivalent.
        return BalkenhinweisZeigen(hilfe, this,
                                   nr >= 0 && nr < jahr_.monate.size()
                                       ? JahrMonatBeschreibung(jahr_.monate.at(nr))
                                       : QString());
    }
    // Must be passed on: QWidget::event also dispatches paintEvent.
    return QWidget::event(ereignis);
}

} // namespace kk
