#include "Zustand.h"

namespace kk {

TDaten Daten;
TTarife Tarife;
uint8_t AktiverBenutzer = 1;
TTarif AktuellerTarif;
TarifzeitenTabelle Tarifzeiten;
TarifZeiten AktuelleZeiten;
LimitTabelle Limits;

void TarifAktivieren(int t) {
    if (t >= 1 && t <= static_cast<int>(kMaxTarife)) {
        AktuellerTarif = Tarife.tarif(t);
        AktuelleZeiten = Tarifzeiten.zu(t);
    } else {
        AktuellerTarif = TTarif{};
        AktuelleZeiten = TarifZeiten{};
    }
}

TBenutzer& Angemeldeter() {
    const int nr = AktiverBenutzer >= 1 && AktiverBenutzer <= kMaxBenutzer ? AktiverBenutzer : 1;
    return Daten.benutzer(nr);
}

void ZustandZuruecksetzen() {
    Daten = TDaten{};
    Tarife = TTarife{};
    AktiverBenutzer = 1;
    AktuellerTarif = TTarif{};
    Tarifzeiten = TarifzeitenTabelle{};
    AktuelleZeiten = TarifZeiten{};
    Limits = LimitTabelle{};
}

} // namespace kk
