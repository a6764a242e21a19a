#pragma once
// Month change and month totals: logic without windows.
#include "Records.h"

namespace kk {

// Brings every user in use to calendar month m: a user whose Monat differs
// gets slot m emptied; then Monat = m.
void Monatswechsel(TDaten& daten, int monat);

// Sum of Kosten of the listed entries (up to the first free one, at most 600).
double Monatssumme(const TMonat& monat);

// Calendar month (1..12) of a date-time.
int MonatVon(double datumZeit);

} // namespace kk
