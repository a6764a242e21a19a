#include "Umwandlung.h"

#include "Codec.h"
#include "Records.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace kk::setup {

static_assert(kAltMonateAb + kMonate * kAltMonatGroesse == kAltDatenGroesse);
static_assert(kVerbindungenProMonat * kAltVerbindungGroesse + 16 == kAltMonatGroesse);
static_assert(kMaxTarife * kAltTarifGroesse == kAltTarifeGroesse);

namespace {

// A length-prefixed text of the earlier layout, cut to 50 characters. The
// target starts zeroed, so nothing after the characters is carried over.
KurzString<50> nameUebernommen(const uint8_t* alt) {
    const size_t laenge = std::min<size_t>(alt[0], kMaxNamenslaenge);
    KurzString<50> neu;
    neu.roh[0] = static_cast<uint8_t>(laenge);
    std::copy_n(alt + 1, laenge, neu.roh.begin() + 1);
    return neu;
}

// Integer part, fraction dropped toward zero, kept as its low eight bits.
uint8_t ganzzahlByte(double wert) {
    if (!std::isfinite(wert)) return 0;
    const double ganz = std::trunc(wert);
    // Two's-complement low byte; fmod keeps huge values in range first.
    const double rest = std::fmod(ganz, 256.0);
    const int byte = static_cast<int>(rest < 0 ? rest + 256.0 : rest);
    return static_cast<uint8_t>(byte);
}

} // namespace

bool DatenUmwandelnIn(std::span<const uint8_t> alt, TDaten& neu) {
    if (alt.size() != kAltDatenGroesse) return false;
    // Zeroed in place: a temporary record would be 2.4 MB on the stack.
    std::destroy_at(&neu);
    std::construct_at(&neu);
    neu.Anzahl = 1;
    neu.Startbenutzer = 1;
    TBenutzer& b = neu.benutzer(1);
    b.Name.setzeText("Standardbenutzer");
    b.Tarif = ganzzahlByte(leseDouble(alt.data()));
    b.Monat = ganzzahlByte(leseDouble(alt.data() + 8));
    for (size_t m = 1; m < kMonate; ++m) {
        const uint8_t* altMonat = alt.data() + kAltMonateAb + m * kAltMonatGroesse;
        TMonat& monat = b.Monate[m];
        for (size_t j = 0; j < kVerbindungenProMonat; ++j) {
            const uint8_t* v = altMonat + j * kAltVerbindungGroesse;
            TVerbindung& ziel = monat.Verbindungen[j];
            ziel.Tarifname = nameUebernommen(v);
            ziel.Zeitpunkt = leseDouble(v + 64);
            ziel.Dauer = leseDouble(v + 72);
            ziel.Kosten = leseDouble(v + 80);
        }
        monat.Gesamtdauer = leseDouble(altMonat + 52800);
        monat.Gesamtkosten = leseDouble(altMonat + 52808);
    }
    return true;
}

std::optional<std::vector<uint8_t>> DatenUmwandeln(std::span<const uint8_t> alt) {
    if (alt.size() != kAltDatenGroesse) return std::nullopt;
    auto daten = std::make_unique<TDaten>();
    if (!DatenUmwandelnIn(alt, *daten)) return std::nullopt;
    return kodiereDaten(*daten);
}

std::optional<std::vector<uint8_t>> TarifeUmwandeln(std::span<const uint8_t> alt) {
    if (alt.size() != kAltTarifeGroesse) return std::nullopt;
    TTarife tarife;
    for (size_t i = 0; i < kMaxTarife; ++i) {
        const uint8_t* t = alt.data() + i * kAltTarifGroesse;
        TTarif& neu = tarife.Tarife[i];
        neu.Name = nameUebernommen(t);
        neu.Preis = leseDouble(t + 256);
        neu.Grundgebuehr = leseDouble(t + 264);
        neu.Einwahl = leseDouble(t + 272);
    }
    return kodiereTarife(tarife);
}

} // namespace kk::setup
