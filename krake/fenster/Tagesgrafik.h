#pragma once
// Bar chart of the report's day lines, shown under the account list.
#include "Monatsbericht.h"

#include <QList>
#include <QWidget>

namespace kk {

class TTagesgrafik : public QWidget {
    Q_OBJECT
public:
    explicit TTagesgrafik(QWidget* parent = nullptr);

    // The day lines of the report (oldest first) for the shown month of
    // `tageImMonat` days. Each day line gets a bar of its own.
    void setzeTage(int monat, int tageImMonat, const QList<Tagessumme>& tage);
    const QList<Tagessumme>& tage() const { return tage_; }
    // The bar of day line `nr` (0 = oldest) in widget coordinates; empty when
    // its amount is 0.
    QRectF balken(int nr) const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* ereignis) override;
    bool event(QEvent* ereignis) override;

private:
    // One place on the horizontal axis: a day line, or a day of the shown
    // month without one.
    struct Platz {
        int tageszeile = -1; // index into tage_, -1 for a day without a line
        QString beschriftung;
    };

    QRectF flaeche() const;
    qreal schritt() const;
    double hoechstwert() const;
    double tiefstwert() const;
    qreal nulllinie() const;
    int platzBei(qreal x) const;

    QList<Tagessumme> tage_;
    QList<Platz> plaetze_;
};

} // namespace kk
