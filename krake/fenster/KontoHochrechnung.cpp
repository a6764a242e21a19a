// The forecast line of the account view, under the month line, and where
// the two lines stand beside the buttons.
#include "Abrechnung.h"
#include "Konto.h"
#include "LimitsDatei.h"
#include "Monat.h"
#include "Monatsbericht.h"
#include "Seams.h"
#include "Zustand.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>

#include <algorithm>

namespace kk {

namespace {

constexpr int kPanelHoehe = 121;
constexpr int kSummeLinks = 125;

} // namespace

void TForm4::HochrechnungZeigen(const Monatsbericht& bericht) {
    const double heute = plattform().uhr->jetzt();
    // Only the slot that bookings go to holds this month's costs; after
    // midnight at a month's end, today's slot still holds last year's.
    const bool aktuell =
        GewaehlterMonat == MonatVon(heute) && z_.Angemeldeter().Monat == GewaehlterMonat;
    const QString zeile =
        aktuell ? Hochrechnungszeile(bericht, z_.AktuellerTarif.Grundgebuehr, heute,
                                     LimitVon(z_.Limits, z_.Daten, z_.AktiverBenutzer))
                : QString();
    if (!HochrechnungLabel) {
        if (zeile.isEmpty()) return;
        HochrechnungLabel = new QLabel(Panel1);
        HochrechnungLabel->setObjectName(QStringLiteral("HochrechnungLabel"));
        HochrechnungLabel->setFont(QFont(QStringLiteral("MS Sans Serif"), 8));
    }
    HochrechnungLabel->setText(zeile);
    HochrechnungLabel->setVisible(!zeile.isEmpty());
    HochrechnungLabel->adjustSize();
}

void TForm4::SummenAnordnen() {
    // The month line stands between the OK button and the print buttons
    // where it fits there, else below the buttons; so does the forecast
    // under it. The panel grows by what goes below.
    const QRect knoepfe = BitBtn1->geometry() | Button1->geometry() | Button2->geometry();
    const int frei = Button1->x() - 6;
    // Below the buttons a line has the panel's width; wider, it wraps.
    const auto setzen = [&](QLabel* l, int x, int y) {
        l->setWordWrap(false);
        l->adjustSize();
        const int breite = std::max(1, Panel1->width() - x - 4);
        if (l->width() > breite) {
            l->setWordWrap(true);
            l->resize(breite, l->heightForWidth(breite));
        }
        l->move(x, y);
    };
    const auto passt = [&](QLabel* l, int x) {
        l->setWordWrap(false);
        return x + l->sizeHint().width() <= frei;
    };
    int x = kSummeLinks, y = knoepfe.top() + 2;
    if (!passt(Label1, x)) {
        x = BitBtn1->x();
        y = knoepfe.bottom() + 3;
    }
    setzen(Label1, x, y);
    int unten = std::max(Label1->geometry().bottom(), knoepfe.bottom());
    if (HochrechnungLabel && HochrechnungLabel->isVisibleTo(Panel1)) {
        int hy = Label1->geometry().bottom() + 1;
        if (!passt(HochrechnungLabel, x)) hy = std::max(hy, knoepfe.bottom() + 3);
        setzen(HochrechnungLabel, x, hy);
        unten = std::max(unten, HochrechnungLabel->geometry().bottom());
    }
    Panel1->setFixedHeight(std::max(kPanelHoehe, unten + 4));
}

} // namespace kk
