#include "Tagesgrafik.h"

#include "DatumZeit.h"
#include "Texte.h"

#include <QEvent>
#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>

#include <algorithm>

namespace kk {

namespace {
constexpr int kLinks = 70; // room for the scale text
constexpr int kUnten = 14; // room for the day numbers
constexpr int kOben = 6;
constexpr int kRechts = 6;
} // namespace

QList<double> KostenProTag(const TMonat& monat, int tage) {
    QList<double> kosten(std::max(0, tage), 0.0);
    for (const TVerbindung& v : monat.Verbindungen) {
        if (v.frei()) break;
        const int tag = dekodiereDatumZeit(v.Zeitpunkt).tag;
        if (tag >= 1 && tag <= kosten.size()) kosten[tag - 1] += v.Kosten;
    }
    return kosten;
}

TTagesgrafik::TTagesgrafik(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("Tagesgrafik"));
    setMinimumHeight(80);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QSize TTagesgrafik::sizeHint() const {
    return {400, 110};
}

void TTagesgrafik::setzeKosten(int monat, const QList<double>& kosten) {
    monat_ = monat;
    kosten_ = kosten;
    update();
}

QRectF TTagesgrafik::flaeche() const {
    return QRectF(kLinks, kOben, std::max(0, width() - kLinks - kRechts),
                  std::max(0, height() - kOben - kUnten));
}

double TTagesgrafik::hoechstwert() const {
    double h = 0;
    for (const double k : kosten_)
        h = std::max(h, k);
    return h;
}

QRectF TTagesgrafik::balken(int tag) const {
    const double h = hoechstwert();
    if (tag < 1 || tag > kosten_.size() || h <= 0 || kosten_[tag - 1] <= 0) return {};
    const QRectF f = flaeche();
    const qreal schritt = f.width() / kosten_.size();
    const qreal hoehe = f.height() * kosten_[tag - 1] / h;
    return QRectF(f.left() + (tag - 1) * schritt + schritt * 0.15, f.bottom() - hoehe,
                  schritt * 0.7, hoehe);
}

void TTagesgrafik::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    const QRectF f = flaeche();
    if (kosten_.isEmpty() || f.isEmpty()) return;

    p.setPen(Qt::black);
    p.drawLine(f.bottomLeft(), f.bottomRight());
    p.drawLine(f.bottomLeft(), f.topLeft());
    const QRectF skala(0, f.top(), kLinks - 4, fontMetrics().height());
    p.drawText(skala, Qt::AlignRight | Qt::AlignTop, GeldText(AufPfennig(hoechstwert())));
    p.drawText(QRectF(0, f.bottom() - fontMetrics().height(), kLinks - 4, fontMetrics().height()),
               Qt::AlignRight | Qt::AlignBottom, GeldText(0));

    const qreal schritt = f.width() / kosten_.size();
    const bool jederTag = schritt >= fontMetrics().horizontalAdvance(QStringLiteral("31")) + 2;
    for (int tag = 1; tag <= kosten_.size(); ++tag) {
        const QRectF b = balken(tag);
        if (!b.isEmpty()) p.fillRect(b, QColor(70, 70, 220));
        if (jederTag || tag == 1 || tag % 5 == 0)
            p.drawText(QRectF(f.left() + (tag - 1) * schritt, f.bottom(), schritt, kUnten),
                       Qt::AlignCenter | Qt::TextDontClip, QString::number(tag));
    }
}

bool TTagesgrafik::event(QEvent* ereignis) {
    if (ereignis->type() == QEvent::ToolTip) {
        const auto* hilfe = static_cast<QHelpEvent*>(ereignis);
        const QRectF f = flaeche();
        if (!kosten_.isEmpty() && f.width() > 0 && hilfe->pos().x() >= f.left()) {
            const int tag =
                static_cast<int>((hilfe->pos().x() - f.left()) / (f.width() / kosten_.size())) + 1;
            if (tag >= 1 && tag <= kosten_.size()) {
                QToolTip::showText(hilfe->globalPos(),
                                   QStringLiteral("Am %1.%2.: %3")
                                       .arg(tag)
                                       .arg(monat_)
                                       .arg(GeldText(AufPfennig(kosten_[tag - 1]))),
                                   this);
                return true;
            }
        }
        QToolTip::hideText();
        ereignis->ignore();
        return true;
    }
    return QWidget::event(ereignis);
}

} // namespace kk
