#pragma once
// Byte-exact encode and decode of the two data files, field by field,
// little-endian, so the files are the same whatever the compiler.
#include "Records.h"

#include <cstdint>
#include <vector>

namespace kk {

// Writes exactly kDatenGroesse bytes to out.
void kodiereDaten(const TDaten& d, uint8_t* out);
// Reads exactly kDatenGroesse bytes from in.
void dekodiereDaten(const uint8_t* in, TDaten& d);
std::vector<uint8_t> kodiereDaten(const TDaten& d);

void kodiereTarife(const TTarife& t, uint8_t* out);
void dekodiereTarife(const uint8_t* in, TTarife& t);
std::vector<uint8_t> kodiereTarife(const TTarife& t);

// Little-endian primitives, shared with the earlier-layout codecs.
void schreibeDouble(uint8_t* out, double v);
double leseDouble(const uint8_t* in);

} // namespace kk
