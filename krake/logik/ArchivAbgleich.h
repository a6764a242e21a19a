#pragma once
// Daten.kkd and the archive agree through the journal's booking identities:
// a booking that reached one store and not the other is completed in the
// store that lacks it. Nothing else is compared.
#include "Archiv.h"

#include <functional>
#include <optional>
#include <vector>

namespace kk {

struct Abgleich {
    int insArchiv = 0; // in Daten.kkd only: written to the archive
    int inDaten = 0;   // in the archive only: booked into `daten`
    // In neither: the journal's own start-up books these (and then both).
    std::vector<JournalBuchung> inKeinem;
};

// For each journaled booking of a user of `daten` (JournalGehoertZu), in
// order. `gebuehr` gives the base fee of a tariff by name, where known.
// Fails, changing nothing in `daten`, when the archive cannot answer; what
// was written to the archive before stays (it is idempotent).
Ergebnis
ArchivVervollstaendigen(Archiv& archiv, TDaten& daten, const std::vector<JournalBuchung>& journal,
                        Abgleich& ergebnis,
                        const std::function<std::optional<double>(const QString&)>& gebuehr = {});

} // namespace kk
