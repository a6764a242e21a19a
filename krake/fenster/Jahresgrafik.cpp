#include "Jahresgrafik.h"

#include "Balkenhinweis.h"
#include "Monatsbericht.h"
#include "Texte.h"

#include <QEvent>
#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>

#include <algorithm>
#include <functional>

namespace kk {

namespace {
constexpr int kLinks = 64; // room for the scale text
constexpr int kRechts = 8;
constexpr qreal kBalkenAnteil = 0.6;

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
    setAccessibleDescription(JahrBeschreibung(jahr_));
    update();
}

QRectF TJahresgrafik::flaeche() const {
    const qreal zeile = fontMetrics().height();
    // Legend above, two lines of month names below.
    const qreal oben = zeile + 10;
    const qreal unten = 2 * zeile + 4;
    return QRectF(kLinks, oben, std::max(0, width() - kLinks - kRechts),
                  std::max<qreal>(0, height() - oben - unten));
}

qreal TJahresgrafik::schritt() const {
    return jahr_.monate.isEmpty() ? 0 : flaeche().width() / jahr_.monate.size();
}

double TJahresgrafik::hoechstwert() const {
    double h = jahr_.limit;
    for (const Jahresmonat& m : jahr_.monate)
        h = std::max({h, m.gesamt, m.hochrechnung, m.grundgebuehr});
    return h;
}

qreal TJahresgrafik::hoehe(double dm) const {
    const double h = hoechstwert();
    return h > 0 ? flaeche().height() * std::max(0.0, dm) / h : 0;
}

QRectF TJahresgrafik::stapel(int nr, double von, double bis) const {
    if (nr < 0 || nr >= jahr_.monate.size() || !(bis > von)) return {};
    const QRectF f = flaeche();
    const qreal s = schritt();
    const qreal unten = f.bottom() - hoehe(von);
    const qreal oben = f.bottom() - hoehe(bis);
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
    return stapel(nr, 0, jahr_.monate.at(nr).hochrechnung);
}

qreal TJahresgrafik::limitHoehe() const {
    return jahr_.limit > 0 ? flaeche().bottom() - hoehe(jahr_.limit) : -1;
}

void TJahresgrafik::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QPalette& pal = palette();
    p.fillRect(rect(), pal.color(QPalette::Base));
    const QRectF f = flaeche();
    if (jahr_.monate.isEmpty() || f.isEmpty()) return;
    const QColor text = pal.color(QPalette::Text);
    const QColor verbindungen = pal.color(QPalette::Highlight);
    const QColor grund = pal.color(QPalette::Mid);
    const qreal zeile = fontMetrics().height();
    const qreal s = schritt();

    // Today's month stands on a band of its own.
    const int heute = static_cast<int>(jahr_.monate.size()) - 1;
    p.fillRect(QRectF(f.left() + heute * s, f.top(), s, f.height()),
               pal.color(QPalette::AlternateBase));

    // Legend.
    qreal x = kLinks;
    const auto legende = [&](const QString& name,
                             const std::function<void(const QRectF&)>& zeichen) {
        const QRectF feld(x, 4, zeile, zeile - 2);
        zeichen(feld);
        p.setPen(text);
        const qreal breite = fontMetrics().horizontalAdvance(name);
        p.drawText(QRectF(x + zeile + 4, 2, breite + 2, zeile), Qt::AlignVCenter, name);
        x += zeile + 4 + breite + 16;
    };
    legende(QStringLiteral("Verbindungen"), [&](const QRectF& r) { p.fillRect(r, verbindungen); });
    legende(QStringLiteral("Grundgebühr"), [&](const QRectF& r) { p.fillRect(r, grund); });
    const QPen rahmen(text, 1.5, Qt::DashLine);
    legende(QStringLiteral("Hochrechnung"), [&](const QRectF& r) {
        p.setPen(rahmen);
        p.setBrush(Qt::NoBrush);
        p.drawRect(r.adjusted(1, 1, -1, -1));
    });
    const QPen limitStift(pal.color(QPalette::Link), 2);
    if (jahr_.limit > 0)
        legende(QStringLiteral("Monatslimit"), [&](const QRectF& r) {
            p.setPen(limitStift);
            p.drawLine(QPointF(r.left(), r.center().y()), QPointF(r.right(), r.center().y()));
        });

    // Axes and scale.
    p.setPen(text);
    p.drawLine(f.bottomLeft(), f.bottomRight());
    p.drawLine(f.bottomLeft(), f.topLeft());
    const double h = hoechstwert();
    const auto skala = [&](qreal y, const QString& wert) {
        p.drawText(QRectF(0, y - zeile / 2, kLinks - 6, zeile), Qt::AlignRight | Qt::AlignVCenter,
                   wert);
    };
    skala(f.bottom(), QStringLiteral("0 DM"));
    if (h > 0) skala(f.top(), GeldText(AufPfennig(h)));

    for (int nr = 0; nr < jahr_.monate.size(); ++nr) {
        const QRectF g = grundgebuehrBalken(nr), v = verbindungsBalken(nr);
        if (!g.isEmpty()) p.fillRect(g, grund);
        if (!v.isEmpty()) p.fillRect(v, verbindungen);
        const QRectF prognose = hochrechnungsRahmen(nr);
        if (!prognose.isEmpty()) {
            p.setPen(rahmen);
            p.setBrush(Qt::NoBrush);
            p.drawRect(prognose);
        }
        // Month names; the year under the first month and under January.
        const Jahresmonat& m = jahr_.monate.at(nr);
        QFont schrift = font();
        schrift.setBold(m.aktuell);
        p.setFont(schrift);
        p.setPen(text);
        const QRectF platz(f.left() + nr * s, f.bottom() + 2, s, zeile);
        p.drawText(platz, Qt::AlignCenter | Qt::TextDontClip, kurzname(m.monat));
        if (nr == 0 || m.monat == 1)
            p.drawText(platz.translated(0, zeile), Qt::AlignCenter | Qt::TextDontClip,
                       QString::number(m.jahr));
        p.setFont(font());
    }

    if (jahr_.limit > 0) {
        const qreal y = limitHoehe();
        p.setPen(limitStift);
        p.drawLine(QPointF(f.left(), y), QPointF(f.right(), y));
        p.setPen(text);
        skala(y, GeldText(jahr_.limit));
    }
}

bool TJahresgrafik::event(QEvent* ereignis) {
    if (ereignis->type() == QEvent::ToolTip) {
        auto* hilfe = static_cast<QHelpEvent*>(ereignis);
        const qreal s = schritt();
        const qreal x = hilfe->pos().x() - flaeche().left();
        const int nr = s > 0 && x >= 0 ? static_cast<int>(x / s) : -1;
        // The month's sentence of the text equivalent.
        return BalkenhinweisZeigen(hilfe, this,
                                   nr >= 0 && nr < jahr_.monate.size()
                                       ? JahrMonatBeschreibung(jahr_.monate.at(nr))
                                       : QString());
    }
    return QWidget::event(ereignis);
}

} // namespace kk
