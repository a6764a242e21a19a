// The loader's clean-up of damaged values. Any bytes laid over a whole
// account record and a whole tariff record are decoded straight into the
// records (no files) and cleaned up as after a load. Then every count, user,
// tariff, month and window style is in range, every number is finite and
// within the limits the program writes, a value that was within them is left
// as it was, names, passwords and spare bytes are untouched, and a
// cleaned record loads and cleans up again into the same bytes.
#include "Bereinigung.h"
#include "Codec.h"
#include "DatumZeit.h"
#include "Pruefen.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>

using namespace kk;

namespace {

std::unique_ptr<TDaten> daten, nochmal;
std::unique_ptr<TTarife> tarife;
std::vector<uint8_t> bild(kDatenGroesse), sauber(kDatenGroesse), wieder(kDatenGroesse);

// ziel[i] = quelle[i % groesse], by doubling copies.
void kacheln(const uint8_t* quelle, size_t groesse, std::vector<uint8_t>& ziel) {
    size_t fertig = std::min(groesse, ziel.size());
    std::memcpy(ziel.data(), quelle, fertig);
    while (fertig < ziel.size()) {
        const size_t stueck = std::min(fertig, ziel.size() - fertig);
        std::memcpy(ziel.data() + fertig, ziel.data(), stueck);
        fertig += stueck;
    }
}

bool gleicheBits(double a, double b) {
    return std::bit_cast<uint64_t>(a) == std::bit_cast<uint64_t>(b);
}

// A number the program only ever writes finite and within [von, bis]: so it
// is after the clean-up, and one that was so before is left alone.
void imBereich(double vorher, double nachher, double von, double bis) {
    KK_PRUEFEN(std::isfinite(nachher) && nachher >= von && nachher <= bis);
    if (std::isfinite(vorher) && vorher >= von && vorher <= bis) KK_PRUEFEN(vorher == nachher);
}

constexpr double kUnbegrenzt = std::numeric_limits<double>::max();

void datenPruefen(const TDaten& d) {
    KK_PRUEFEN(d.Anzahl <= kMaxBenutzer);
    if (bild[0] <= kMaxBenutzer) KK_PRUEFEN(d.Anzahl == bild[0]);
    if (d.Anzahl > 0) KK_PRUEFEN(d.Startbenutzer >= 1 && d.Startbenutzer <= d.Anzahl);
    KK_PRUEFEN(d.ImVordergrund == 0 || d.ImVordergrund == 3);
    const uint8_t* roh = bild.data();
    const uint8_t* neu = sauber.data();
    KK_PRUEFEN(std::memcmp(roh + 2, neu + 2, 2) == 0);
    KK_PRUEFEN(std::memcmp(roh + kDatenGroesse - 3, neu + kDatenGroesse - 3, 3) == 0);
    for (size_t i = 0; i < kMaxBenutzer; ++i) {
        const TBenutzer& b = d.Benutzer[i];
        const size_t ab = 4 + i * kBenutzerGroesse;
        KK_PRUEFEN(b.Tarif <= kMaxTarife);
        KK_PRUEFEN(b.Monat <= 12);
        // Name, password and the spare byte.
        KK_PRUEFEN(std::memcmp(roh + ab, neu + ab, 77) == 0 && roh[ab + 79] == neu[ab + 79]);
        if (roh[ab + 77] <= kMaxTarife) KK_PRUEFEN(b.Tarif == roh[ab + 77]);
        if (roh[ab + 78] <= 12) KK_PRUEFEN(b.Monat == roh[ab + 78]);
        for (size_t m = 0; m < kMonate; ++m) {
            const TMonat& monat = b.Monate[m];
            const size_t monatAb = ab + 80 + m * kMonatGroesse;
            for (size_t j = 0; j < kVerbindungenProMonat; ++j) {
                const TVerbindung& v = monat.Verbindungen[j];
                const uint8_t* alt = roh + monatAb + j * kVerbindungGroesse;
                KK_PRUEFEN(std::memcmp(alt, neu + monatAb + j * kVerbindungGroesse, 52) == 0);
                const double zeitpunkt = leseDouble(alt + 52);
                KK_PRUEFEN(std::isfinite(v.Zeitpunkt));
                if (std::isfinite(zeitpunkt)) KK_PRUEFEN(gleicheBits(zeitpunkt, v.Zeitpunkt));
                imBereich(leseDouble(alt + 60), v.Dauer, 0, kMaxDauerTage);
                imBereich(leseDouble(alt + 68), v.Kosten, -kUnbegrenzt, kMaxKostenDM);
            }
            imBereich(leseDouble(roh + monatAb + 45600), monat.Gesamtdauer, 0, kUnbegrenzt);
            imBereich(leseDouble(roh + monatAb + 45608), monat.Gesamtkosten, -kUnbegrenzt,
                      kUnbegrenzt);
        }
    }
}

void tarifePruefen(const TTarife& vorher, const TTarife& t) {
    for (size_t i = 0; i < kMaxTarife; ++i) {
        const TTarif& a = vorher.Tarife[i];
        const TTarif& n = t.Tarife[i];
        KK_PRUEFEN(a.Name.roh == n.Name.roh && a.reserviert == n.reserviert);
        imBereich(a.Preis, n.Preis, 0, kMaxPfennig);
        imBereich(a.Einwahl, n.Einwahl, 0, kMaxPfennig);
        imBereich(a.Grundgebuehr, n.Grundgebuehr, 0, kMaxGrundgebuehr);
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    daten = std::make_unique<TDaten>();
    nochmal = std::make_unique<TDaten>();
    tarife = std::make_unique<TTarife>();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* eingabe, size_t groesse) {
    if (groesse < 2) return 0;
    kacheln(eingabe, groesse, bild);
    dekodiereDaten(bild.data(), *daten);
    DatenBereinigen(*daten);
    kodiereDaten(*daten, sauber.data());
    datenPruefen(*daten);
    // Saved and loaded again, nothing changes any more.
    dekodiereDaten(sauber.data(), *nochmal);
    DatenBereinigen(*nochmal);
    kodiereDaten(*nochmal, wieder.data());
    KK_PRUEFEN(wieder == sauber);

    static std::vector<uint8_t> tarifBild(kTarifeGroesse);
    kacheln(eingabe, groesse, tarifBild);
    dekodiereTarife(tarifBild.data(), *tarife);
    const TTarife vorher = *tarife;
    TarifeBereinigen(*tarife);
    tarifePruefen(vorher, *tarife);
    return 0;
}
