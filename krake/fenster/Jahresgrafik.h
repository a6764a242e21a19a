#pragma once
// Bar chart of the year view: one bar per month, base fee below and
// connections above, today's month marked with its forecast as an outline,
// the monthly limit as a line across. Colours come from the palette.
#include "Jahresbericht.h"

#include <QWidget>

namespace kk {

class TJahresgrafik : public QWidget {
    Q_OBJECT
public:
    explicit TJahresgrafik(QWidget* parent = nullptr);

    void setzeJahr(const Jahresbericht& jahr);
    const Jahresbericht& jahr() const { return jahr_; }

    // In widget coordinates, for month `nr` (0 = oldest); empty where there
    // is nothing to draw.
    QRectF grundgebuehrBalken(int nr) const;
    QRectF verbindungsBalken(int nr) const;
    QRectF hochrechnungsRahmen(int nr) const;
    // Height of the limit line; negative without a limit.
    qreal limitHoehe() const;

    // A label of the chart: where it is drawn and what it says.
    struct Beschriftung {
        QRectF feld;
        QString text;
    };
    // The scale: whole DM from "0 DM" upward, evenly spaced, apart.
    QList<Beschriftung> skala() const;
    // The amount written at month `nr`'s bar; an empty text without bookings.
    Beschriftung betrag(int nr) const;
    // The rows of the legend, the limit with its amount among them.
    QList<Beschriftung> legende() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* ereignis) override;
    bool event(QEvent* ereignis) override;

private:
    QRectF flaeche() const;
    qreal schritt() const;
    // The plot's top and height, which the scale is fitted to.
    qreal obenRand() const;
    qreal plotHoehe() const;
    // DM between two scale marks and the scale's top, both whole.
    double skalenschritt() const;
    double hoechstwert() const;
    qreal linkerRand() const;
    qreal hoehe(double dm) const;
    // Stretch of month `nr`'s bar so that a month with costs stays visible.
    qreal streckung(int nr) const;
    QRectF stapel(int nr, double von, double bis) const;
    QFont betragsschrift(const QString& text) const;

    Jahresbericht jahr_;
};

} // namespace kk
