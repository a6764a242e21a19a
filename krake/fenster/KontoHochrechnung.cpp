// The forecast line of the account view, under the month line.
#include "Abrechnung.h"
#include "Konto.h"
#include "LimitsDatei.h"
#include "Monat.h"
#include "Monatsbericht.h"
#include "Seams.h"
#include "Zustand.h"

#include <QFrame>
#include <QLabel>

#include <algorithm>

namespace kk {

namespace {

constexpr int kPanelHoehe = 121;

} // namespace

void TForm4::HochrechnungZeigen(const Monatsbericht& bericht) {
    const double heute = plattform().uhr->jetzt();
    // Only the slot that bookings go to holds this month's costs; after
    // midnight at a month's end, today's slot still holds last year's.
    const bool aktuell =
        GewaehlterMonat == MonatVon(heute) && Angemeldeter().Monat == GewaehlterMonat;
    const QString zeile = aktuell ? Hochrechnungszeile(bericht, AktuellerTarif.Grundgebuehr, heute,
                                                       LimitVon(Limits, Daten, AktiverBenutzer))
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
    HochrechnungLabel->move(Label1->x(), Label1->y() + Label1->height());
    // The panel grows by the line while it is shown.
    Panel1->setFixedHeight(zeile.isEmpty()
                               ? kPanelHoehe
                               : std::max(kPanelHoehe, HochrechnungLabel->geometry().bottom() + 4));
}

} // namespace kk
