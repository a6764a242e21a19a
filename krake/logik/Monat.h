#pragma once
// The month change and the month's totals: logic without windows.
#include "Records.h"

namespace kk {

// The month change: every user in use comes to the calendar month of `jetzt`.
// A slot is cleared only for a month that lies behind: never one that holds a
// booking that began in this month or later, or that ended after `jetzt`;
// the current month's slot is cleared as well where all its bookings began in
// an earlier year. Returns false, changing nothing, when the clock stands
// before the newest booking of user `angemeldet` (by more than a
// daylight-saving hour): the clock seems wrong.
bool Monatswechsel(TDaten& daten, double jetzt, int angemeldet);

// End of the newest listed booking of a user, 0 without any.
double NeuesteBuchung(const TBenutzer& benutzer);

// Sum of Kosten of the listed entries (up to the first free one, at most 600).
double Monatssumme(const TMonat& monat);

// Calendar month (1..12) of a date-time.
int MonatVon(double datumZeit);

} // namespace kk
