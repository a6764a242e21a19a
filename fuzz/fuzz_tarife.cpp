// Earlier tariff files: any bytes laid over a whole record convert into a
// current record that carries exactly the old values.
#include "Pruefen.h"
#include "Umwandlung.h"

#include <algorithm>
#include <cstring>
#include <vector>

using namespace kk::setup;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* daten, size_t groesse) {
    if (groesse != kAltTarifeGroesse) KK_PRUEFEN(!TarifeUmwandeln({daten, groesse}));
    if (groesse == 0) return 0;

    std::vector<uint8_t> alt(kAltTarifeGroesse);
    for (size_t i = 0; i < alt.size(); ++i)
        alt[i] = daten[i % groesse];
    const auto neu = TarifeUmwandeln(alt);
    KK_PRUEFEN(neu && neu->size() == 7524);
    for (size_t i = 0; i < 99; ++i) {
        const uint8_t* a = alt.data() + i * 280;
        const uint8_t* z = neu->data() + i * 76;
        const size_t laenge = std::min<size_t>(a[0], 50);
        KK_PRUEFEN(z[0] == laenge);
        KK_PRUEFEN(std::memcmp(z + 1, a + 1, laenge) == 0);
        KK_PRUEFEN(std::all_of(z + 1 + laenge, z + 52, [](uint8_t b) { return b == 0; }));
        KK_PRUEFEN(std::memcmp(z + 52, a + 256, 24) == 0);
    }
    return 0;
}
