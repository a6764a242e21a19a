#pragma once
// A user's month with its corrections applied: the one figure the main
// window, the month view, the year view and every output of them show.
// Daten.kkd keeps each amount as booked; the archive holds what it is now.
#include "Archiv.h"
#include "Monat.h"

#include <array>
#include <optional>
#include <vector>

namespace kk {

class Zustand;

// For each entry of a slot's list: its newest correction, or none.
using Slotkorrekturen = std::vector<std::optional<Korrektur>>;
// The same for each of a user's slots 0..12.
using Benutzerkorrekturen = std::array<Slotkorrekturen, kMonate>;

// A slot's listed entries counted as the archive's sums count them: each at
// its amount now; a cancelled one counts no connection, no time, no money.
struct Monatsstand {
    size_t verbindungen = 0;
    double dauer = 0;  // days
    double kosten = 0; // DM, unrounded, summed in the list's order
};
Monatsstand KorrigierterStand(const TMonat& slot, const Slotkorrekturen& korrekturen);

// The month line's amounts of the slot with its corrections.
Monatsbetrag KorrigierterMonatsbetrag(const TMonat& slot, const Slotkorrekturen& korrekturen,
                                      double grundgebuehr);

// The corrections of user `benutzer`'s slot `slot` from the archive; none
// where there is no archive, it cannot answer, or it is not open yet and
// `oeffnen` is false (a correction needs an archive that some use opened).
Slotkorrekturen KorrekturenDesSlots(Archiv* archiv, const TDaten& daten, int benutzer, int slot,
                                    bool oeffnen = true);
// The same for every slot of the user.
Benutzerkorrekturen KorrekturenDesBenutzers(Archiv* archiv, const TDaten& daten, int benutzer);

// "Diesen Monat": the signed-in user's month the bookings go to, with its
// corrections, and the base fee of the tariff in force. An archive not yet
// open is not opened for it: the main window opens it after it shows.
Monatsbetrag AngemeldeterMonatsbetrag(const Zustand& z);

} // namespace kk
