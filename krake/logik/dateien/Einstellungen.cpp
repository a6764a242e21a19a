// The settings' files, written as one set.
#include "Dateien.h"
#include "Fassungen.h"

namespace kk {

GemeinsamGespeichert EinstellungenSpeichern(Zustand& z, Melden melden) {
    // The bands after the tariffs: they name them.
    std::vector<Neufassung> satz{DatenFassung(z), TarifeFassung(z)};
    for (auto& seitendatei : {TarifzeitenFassung(z), LimitsFassung(z), LinkwahlFassung(z)})
        if (seitendatei) satz.push_back(*seitendatei);
    return SatzSpeichern(z, std::move(satz), melden);
}

} // namespace kk
