#pragma once
// Bar chart of a month's cost per day, shown under the account list.
#include "Records.h"

#include <QList>
#include <QWidget>

namespace kk {

// Cost per calendar day of the listed entries (up to the first free one);
// index 0 is day 1, `tage` values in all. Entries on later days are left out.
QList<double> KostenProTag(const TMonat& monat, int tage);

class TTagesgrafik : public QWidget {
    Q_OBJECT
public:
    explicit TTagesgrafik(QWidget* parent = nullptr);

    void setzeKosten(int monat, const QList<double>& kosten);
    const QList<double>& kosten() const { return kosten_; }
    // The bar of day `tag` (1..n) in widget coordinates; empty for no cost.
    QRectF balken(int tag) const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* ereignis) override;
    bool event(QEvent* ereignis) override;

private:
    QRectF flaeche() const;
    double hoechstwert() const;

    int monat_ = 0;
    QList<double> kosten_;
};

} // namespace kk
