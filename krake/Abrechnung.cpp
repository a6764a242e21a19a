/*
 * Empties a user's month slot when another calendar month begins and adds up a slot's costs.
 */
#include "Abrechnung.h"

#include "DatumZeit.h"

namespace kk {

void Monatswechsel(TDaten& daten, int monat) {
    for (int i = 1; i <= daten.Anzahl && i <= static_cast<int>(kMaxBenutzer); ++i) {
        TBenutzer& b = daten.benutzer(i);
        // The comparison must come before Monat is overwritten, or the slot's old bookings would
        // stay.
        if (b.Monat != monat) b.Monate.at(static_cast<size_t>(monat)).leeren();
        b.Monat = static_cast<uint8_t>(monat);
    }
}

double Monatssumme(const TMonat& monat) {
    double summe = 0;
    for (const auto& v : monat.Verbindungen) {
        if (v.frei()) break;
        summe += v.Kosten;
    }
    return summe;
}

int MonatVon(double datumZeit) {
    return dekodiereDatumZeit(datumZeit).monat;
}

} // namespace kk
