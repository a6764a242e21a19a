// The settings' files, written as one set.
#include "Dateien.h"
#include "Fassungen.h"

namespace kk {

GemeinsamGespeichert EinstellungenSpeichern(Melden melden) {
    // The bands after the tariffs: they name them.
    std::vector<Neufassung> satz{DatenFassung(), TarifeFassung()};
    for (auto& seitendatei : {TarifzeitenFassung(), LimitsFassung()})
        if (seitendatei) satz.push_back(*seitendatei);
    return SatzSpeichern(std::move(satz), melden);
}

} // namespace kk
