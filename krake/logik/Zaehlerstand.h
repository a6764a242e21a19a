#pragma once
// The byte counters of a connection's link: those at its start and the
// latest. Its volume is their difference; counters that go backwards mean the
// link was made anew under its name, which never makes a negative volume.
#include "Verbrauch.h"

#include <optional>

namespace kk {

struct Zaehlerstand {
    std::optional<Volumen> start;  // at the start; nothing where they could not be read
    std::optional<Volumen> letzte; // the latest that counted
    bool operator==(const Zaehlerstand&) const = default;
};

// What a reading did.
enum class Ablesung {
    Gezaehlt,   // taken as the latest
    Ohne,       // nothing to take: no reading, or none at the start
    Rueckwaerts // lower than the latest: a new link, not taken
};

// Takes `jetzt` as the latest counters where it counts.
Ablesung Ablesen(Zaehlerstand& z, std::optional<Volumen> jetzt);

// Growth since the start, per direction; nothing without counters at the start.
std::optional<Volumen> VolumenVon(const Zaehlerstand& z);

} // namespace kk
