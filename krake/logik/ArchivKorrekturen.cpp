/*
 * Lays the archive's corrections over a slot's booked entries and sums the result, leaving the
 * slot itself as booked. Corrections and entries are matched by position, so both must come from
 * the same state of the slot. Without corrections the sums are those of the booked amounts.
 */
#include "ArchivKorrekturen.h"

#include "ArchivAbfrage.h"
#include "Zustand.h"

namespace kk {

Monatsstand KorrigierterStand(const TMonat& slot, const Slotkorrekturen& korrekturen) {
    Monatsstand s;
    size_t i = 0;
    for (const TVerbindung& v : slot.belegt()) {
        // The list may be shorter than the slot, or empty where the archive gave no answer;
        // entries past its end count as booked.
        const std::optional<Korrektur>& k = i < korrekturen.size() ? korrekturen[i] : std::nullopt;
        ++i;
        if (k && k->storniert) continue;
        ++s.verbindungen;
        s.dauer += v.Dauer;
        s.kosten += k ? k->kosten : v.Kosten;
    }
    return s;
}

Monatsbetrag KorrigierterMonatsbetrag(const TMonat& slot, const Slotkorrekturen& korrekturen,
                                      double grundgebuehr) {
    return MonatsbetragAus(KorrigierterStand(slot, korrekturen).kosten, grundgebuehr);
}

Slotkorrekturen KorrekturenDesSlots(Archiv* archiv, const TDaten& daten, int benutzer, int slot,
                                    bool oeffnen) {
    if (!archiv || (!oeffnen && !archiv->offen())) return {};
    // Slot 0 is valid, user 0 is not: corrections are looked up for a single user.
    if (benutzer < 1 || benutzer > static_cast<int>(kMaxBenutzer) || slot < 0 ||
        slot >= static_cast<int>(kMonate))
        return {};
    auto k = ArchivSlotKorrekturen(*archiv, daten, benutzer, slot);
    return k ? std::move(*k) : Slotkorrekturen{};
}

Benutzerkorrekturen KorrekturenDesBenutzers(Archiv* archiv, const TDaten& daten, int benutzer) {
    Benutzerkorrekturen alle;
    for (int s = 0; s < static_cast<int>(kMonate); ++s)
        alle[size_t(s)] = KorrekturenDesSlots(archiv, daten, benutzer, s);
    return alle;
}

// Passes false for `oeffnen`, so until the archive is open this returns the amount as booked.
Monatsbetrag AngemeldeterMonatsbetrag(const Zustand& z) {
    const TBenutzer& b = z.Angemeldeter();
    return KorrigierterMonatsbetrag(
        b.Monate.at(b.Monat),
        KorrekturenDesSlots(z.archiv(), z.Daten, z.AktiverBenutzer, b.Monat, false),
        z.AktuellerTarif.Grundgebuehr);
}

} // namespace kk
