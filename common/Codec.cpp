/*
 * Converts the account and tariff records to and from fixed-size byte images, field by field at
 * fixed offsets. The account image nests: a file head, users, month slots and bookings, then a
 * file end, with each level placing the next by multiples of its size. Encoders and decoders come
 * in pairs that must agree on every offset and on the order of fields. Spare bytes are carried
 * along too, so decoding and encoding again keeps them.
 */
#include "Codec.h"

#include <bit>
#include <cstring>
#include <memory>

namespace kk {

// With 600 bookings of 76 bytes, a month takes 45,600 + 16 = 45,616 bytes; 13 month slots and the
// 80-byte head make a user of 593,088, and four users plus 8 bytes make 2,372,360. The literal
// offsets in the functions below have to change together with these sizes.
static_assert(kVerbindungenProMonat * kVerbindungGroesse + 16 == kMonatGroesse);
static_assert(80 + kMonate * kMonatGroesse == kBenutzerGroesse);
static_assert(4 + kMaxBenutzer * kBenutzerGroesse + 4 == kDatenGroesse);
static_assert(kMaxTarife * kTarifGroesse == kTarifeGroesse);

// On a little-endian machine the file's bytes are the value's own: one move
// instead of eight byte steps, in the loops over the 31,200 bookings.
void schreibeDouble(uint8_t* out, double v) {
    auto bits = std::bit_cast<uint64_t>(v);
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(out, &bits, 8);
    } else {
        // Low byte first, whatever the machine's order: 1.0 has the bits 0x3FF0000000000000 and
        // becomes six zero bytes, then F0, then 3F.
        for (int i = 0; i < 8; ++i)
            out[i] = static_cast<uint8_t>(bits >> (8 * i));
    }
}

double leseDouble(const uint8_t* in) {
    uint64_t bits = 0;
    if constexpr (std::endian::native == std::endian::little) {
        // memcpy also copes with unaligned input, which is usual here: a record's first double
        // sits at offset 52.
        std::memcpy(&bits, in, 8);
    } else {
        // Each byte is widened before the shift, because an int would be too narrow for shifts up
        // to 56.
        for (int i = 0; i < 8; ++i)
            bits |= static_cast<uint64_t>(in[i]) << (8 * i);
    }
    return std::bit_cast<double>(bits);
}

namespace {

template <size_t N> void schreibe(uint8_t* out, const KurzString<N>& s) {
    // Copies all N + 1 bytes whatever the text's length, so the field keeps its fixed size and
    // bytes beyond the text are kept.
    std::memcpy(out, s.roh.data(), N + 1);
}
template <size_t N> void lese(const uint8_t* in, KurzString<N>& s) {
    std::memcpy(s.roh.data(), in, N + 1);
}

// TVerbindung and TTarif share one shape: string[50], a spare byte, three doubles.
void kodiere76(uint8_t* out, const KurzString<50>& s, uint8_t res, double a, double b, double c) {
    // The string fills bytes 0 to 50, the spare byte is 51, and the doubles start at 52, 60 and
    // 68, ending at 76.
    schreibe(out, s);
    out[51] = res;
    schreibeDouble(out + 52, a);
    schreibeDouble(out + 60, b);
    schreibeDouble(out + 68, c);
}

// The three doubles must be passed in the same order as to kodiere76; the compiler cannot notice
// two of them swapped.
void dekodiere76(const uint8_t* in, KurzString<50>& s, uint8_t& res, double& a, double& b,
                 double& c) {
    lese(in, s);
    res = in[51];
    a = leseDouble(in + 52);
    b = leseDouble(in + 60);
    c = leseDouble(in + 68);
}

void kodiereMonat(uint8_t* out, const TMonat& m) {
    for (size_t j = 0; j < kVerbindungenProMonat; ++j) {
        const auto& v = m.Verbindungen[j];
        kodiere76(out + j * kVerbindungGroesse, v.Tarifname, v.reserviert, v.Zeitpunkt, v.Dauer,
                  v.Kosten);
    }
    // Booking 599 starts at 599 × 76 = 45,524 and ends at 45,600, exactly where the two totals
    // begin.
    schreibeDouble(out + 45600, m.Gesamtdauer);
    schreibeDouble(out + 45608, m.Gesamtkosten);
}

void dekodiereMonat(const uint8_t* in, TMonat& m) {
    for (size_t j = 0; j < kVerbindungenProMonat; ++j) {
        auto& v = m.Verbindungen[j];
        dekodiere76(in + j * kVerbindungGroesse, v.Tarifname, v.reserviert, v.Zeitpunkt, v.Dauer,
                    v.Kosten);
    }
    m.Gesamtdauer = leseDouble(in + 45600);
    m.Gesamtkosten = leseDouble(in + 45608);
}

void kodiereBenutzerKopf(uint8_t* out, const TBenutzer& b) {
    schreibe(out, b.Name);
    // Name takes 51 bytes, and the 26 bytes from 51 to 76 belong to Kennwort, just before Tarif at
    // 77.
    schreibe(out + 51, b.Kennwort);
    out[77] = b.Tarif;
    out[78] = b.Monat;
    out[79] = b.reserviert;
}

void kodiereBenutzer(uint8_t* out, const TBenutzer& b) {
    kodiereBenutzerKopf(out, b);
    for (size_t m = 0; m < kMonate; ++m)
        kodiereMonat(out + 80 + m * kMonatGroesse, b.Monate[m]);
}

void dekodiereBenutzerKopf(const uint8_t* in, TBenutzer& b) {
    lese(in, b.Name);
    lese(in + 51, b.Kennwort);
    b.Tarif = in[77];
    b.Monat = in[78];
    b.reserviert = in[79];
}

void dekodiereBenutzer(const uint8_t* in, TBenutzer& b) {
    dekodiereBenutzerKopf(in, b);
    for (size_t m = 0; m < kMonate; ++m)
        dekodiereMonat(in + 80 + m * kMonatGroesse, b.Monate[m]);
}

void kodiereDatenKopf(uint8_t* out, const TDaten& d) {
    out[0] = d.Anzahl;
    out[1] = d.Startbenutzer;
    out[2] = d.reserviert1[0];
    out[3] = d.reserviert1[1];
}

void kodiereDatenEnde(uint8_t* out, const TDaten& d) {
    out[0] = d.ImVordergrund;
    out[1] = d.MinimiertStarten;
    out[2] = d.reserviert2[0];
    out[3] = d.reserviert2[1];
}

} // namespace

// `out` must have room for kDatenGroesse bytes. Every user slot is written regardless of Anzahl,
// which keeps the image's size constant; the last user ends where the four closing bytes begin.
void kodiereDaten(const TDaten& d, uint8_t* out) {
    kodiereDatenKopf(out, d);
    for (size_t i = 0; i < kMaxBenutzer; ++i)
        kodiereBenutzer(out + 4 + i * kBenutzerGroesse, d.Benutzer[i]);
    kodiereDatenEnde(out + kDatenGroesse - 4, d);
}

namespace {

void dekodiereDatenKopf(const uint8_t* in, TDaten& d) {
    d.Anzahl = in[0];
    d.Startbenutzer = in[1];
    d.reserviert1 = {in[2], in[3]};
}

void dekodiereDatenEnde(const uint8_t* in, TDaten& d) {
    d.ImVordergrund = in[0];
    d.MinimiertStarten = in[1];
    d.reserviert2 = {in[2], in[3]};
}

} // namespace

// `in` must hold kDatenGroesse bytes, as no length is passed. Values are taken over as they stand,
// without range checks.
void dekodiereDaten(const uint8_t* in, TDaten& d) {
    dekodiereDatenKopf(in, d);
    for (size_t i = 0; i < kMaxBenutzer; ++i)
        dekodiereBenutzer(in + 4 + i * kBenutzerGroesse, d.Benutzer[i]);
    dekodiereDatenEnde(in + kDatenGroesse - 4, d);
}

std::vector<uint8_t> kodiereDaten(const TDaten& d) {
    std::vector<uint8_t> out(kDatenGroesse);
    kodiereDaten(d, out.data());
    return out;
}

// Needs kTarifeGroesse bytes at `out`; there is no head or count, so a tariff's place in the image
// is its index × kTarifGroesse.
void kodiereTarife(const TTarife& t, uint8_t* out) {
    for (size_t i = 0; i < kMaxTarife; ++i) {
        const auto& x = t.Tarife[i];
        kodiere76(out + i * kTarifGroesse, x.Name, x.reserviert, x.Preis, x.Grundgebuehr,
                  x.Einwahl);
    }
}

void dekodiereTarife(const uint8_t* in, TTarife& t) {
    for (size_t i = 0; i < kMaxTarife; ++i) {
        auto& x = t.Tarife[i];
        dekodiere76(in + i * kTarifGroesse, x.Name, x.reserviert, x.Preis, x.Grundgebuehr,
                    x.Einwahl);
    }
}

std::vector<uint8_t> kodiereTarife(const TTarife& t) {
    std::vector<uint8_t> out(kTarifeGroesse);
    kodiereTarife(t, out.data());
    return out;
}

} // namespace kk
