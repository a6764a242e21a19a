#include "Zaehlerstand.h"

namespace kk {

Ablesung Ablesen(Zaehlerstand& z, std::optional<Volumen> jetzt) {
    if (!jetzt || !z.start) return Ablesung::Ohne;
    // Below the latest, not only below the start: a link made anew may have
    // counted past the old start by the time it is read.
    const Volumen bisher = z.letzte.value_or(*z.start);
    if (jetzt->runter < bisher.runter || jetzt->hoch < bisher.hoch) return Ablesung::Rueckwaerts;
    z.letzte = jetzt;
    return Ablesung::Gezaehlt;
}

std::optional<Volumen> VolumenVon(const Zaehlerstand& z) {
    if (!z.start) return std::nullopt;
    const Volumen bis = z.letzte.value_or(*z.start);
    // A latest below the start is never kept; the guard costs nothing.
    return Volumen{bis.runter >= z.start->runter ? bis.runter - z.start->runter : 0,
                   bis.hoch >= z.start->hoch ? bis.hoch - z.start->hoch : 0};
}

} // namespace kk
