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

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* ereignis) override;
    bool event(QEvent* ereignis) override;

private:
    QRectF flaeche() const;
    qreal schritt() const;
    double hoechstwert() const;
    qreal hoehe(double dm) const;
    QRectF stapel(int nr, double von, double bis) const;

    Jahresbericht jahr_;
};

} // namespace kk
