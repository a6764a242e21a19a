// Earlier account files: any bytes laid over a whole record convert into a
// current record that carries exactly the old values.
//
// Speed: the record and its byte image are kept from run to run (two fresh
// 2.4 MB blocks a run cost most of the time under AddressSanitizer). The
// record starts out filled with a pattern, so a field the conversion leaves
// unwritten shows in the checks.
#include "Codec.h"
#include "Pruefen.h"
#include "Umwandlung.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

using namespace kk;
using namespace kk::setup;

namespace {

std::unique_ptr<TDaten> neu;
std::vector<uint8_t> alt(kAltDatenGroesse);
std::vector<uint8_t> bild(kDatenGroesse);
const std::vector<uint8_t> nullBytes(kDatenGroesse);

bool nullen(const uint8_t* p, size_t n) {
    return std::memcmp(p, nullBytes.data(), n) == 0;
}

// alt[i] = daten[i % groesse], by doubling copies.
void kacheln(const uint8_t* daten, size_t groesse) {
    size_t fertig = std::min(groesse, alt.size());
    std::memcpy(alt.data(), daten, fertig);
    while (fertig < alt.size()) {
        const size_t stueck = std::min(fertig, alt.size() - fertig);
        std::memcpy(alt.data() + fertig, alt.data(), stueck);
        fertig += stueck;
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    neu = std::make_unique<TDaten>();
    const std::vector<uint8_t> muster(kDatenGroesse, 0xA5);
    dekodiereDaten(muster.data(), *neu);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* daten, size_t groesse) {
    if (groesse != kAltDatenGroesse) KK_PRUEFEN(!DatenUmwandeln({daten, groesse}));
    if (groesse == 0) return 0;

    kacheln(daten, groesse);
    KK_PRUEFEN(DatenUmwandelnIn(alt, *neu));
    kodiereDaten(*neu, bild.data());
    const uint8_t* n = bild.data();

    KK_PRUEFEN(n[0] == 1 && n[1] == 1 && n[2] == 0 && n[3] == 0);
    KK_PRUEFEN(n[4] == 16 && std::memcmp(n + 5, "Standardbenutzer", 16) == 0);
    KK_PRUEFEN(nullen(n + 21, 35) && n[55] == 0 && nullen(n + 56, 25));
    KK_PRUEFEN(n[83] == 0);
    KK_PRUEFEN(nullen(n + 84, 45616)); // slot 0
    for (size_t m = 1; m <= 12; ++m) {
        const uint8_t* a = alt.data() + 16 + m * 52816;
        const uint8_t* z = n + 84 + m * 45616;
        for (size_t j = 0; j < 600; ++j) {
            const uint8_t* av = a + j * 88;
            const uint8_t* zv = z + j * 76;
            const size_t laenge = std::min<size_t>(av[0], 50);
            KK_PRUEFEN(zv[0] == laenge);
            KK_PRUEFEN(std::memcmp(zv + 1, av + 1, laenge) == 0);
            KK_PRUEFEN(nullen(zv + 1 + laenge, 51 - 1 - laenge));
            KK_PRUEFEN(zv[51] == 0);
            KK_PRUEFEN(std::memcmp(zv + 52, av + 64, 24) == 0);
        }
        KK_PRUEFEN(std::memcmp(z + 45600, a + 52800, 16) == 0);
    }
    KK_PRUEFEN(nullen(n + 4 + 593088, 3 * 593088 + 4)); // users 2 to 4, options
    return 0;
}
