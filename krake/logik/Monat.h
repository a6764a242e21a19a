#pragma once
// The month change and the month's totals: logic without windows.
#include "Records.h"

#include <functional>

namespace kk {

// The month change: every user in use comes to the calendar month of `jetzt`.
// A slot is cleared only for a month that lies behind: never one that holds a
// booking that began in this month or later, or that ended after `jetzt`;
// the current month's slot is cleared as well where all its bookings began in
// an earlier year. Returns false, changing nothing, when the clock stands
// before the newest booking of user `angemeldet` (by more than a
// daylight-saving hour): the clock seems wrong. A slot that holds anything
// is cleared only where `vorDemLeeren(benutzer, slot)` allows it; otherwise
// it keeps its bookings and the new month's join them.
bool Monatswechsel(TDaten& daten, double jetzt, int angemeldet,
                   const std::function<bool(int, int)>& vorDemLeeren = {});

// End of the newest listed booking of a user, 0 without any.
double NeuesteBuchung(const TBenutzer& benutzer);

// Sum of Kosten of the listed entries (up to the first free one, at most 600).
double Monatssumme(const TMonat& monat);

// A month's money columns, by one rule wherever they are shown (main window,
// month and year view, exports, print, spoken texts), each to the Pfennig,
// so a column's cells add up to what the month line says.
struct Monatsbetrag {
    double kosten = 0;       // the connections' sum
    double grundgebuehr = 0; // gesamt less kosten
    double gesamt = 0;       // the month line: connections plus base fee
};
Monatsbetrag MonatsbetragAus(double verbindungskosten, double grundgebuehr);
// The same for the slot's listed entries.
Monatsbetrag MonatsbetragAus(const TMonat& monat, double grundgebuehr);

// Calendar month (1..12) of a date-time.
int MonatVon(double datumZeit);

} // namespace kk
