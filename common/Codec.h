#pragma once
// Byte-exact encode and decode of the two data files, field by field,
// little-endian, so the files are the same whatever the compiler.
#include "Records.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace kk {

// Writes exactly kDatenGroesse bytes to out.
void kodiereDaten(const TDaten& d, uint8_t* out);
// Reads exactly kDatenGroesse bytes from in.
void dekodiereDaten(const uint8_t* in, TDaten& d);
std::vector<uint8_t> kodiereDaten(const TDaten& d);

// Takes consecutive pieces of an encoded record; false (with errno set) when
// it could not keep one.
using Senke = std::function<bool(const uint8_t*, size_t)>;
// The same kDatenGroesse bytes as kodiereDaten, handed to `senke` in pieces
// of kDatenStueck bytes (the last one shorter), so a save needs no full-size
// buffer. Stops and returns false as soon as the sink fails.
constexpr size_t kDatenStueck = 256 * 1024;
bool kodiereDatenStueckweise(const TDaten& d, const Senke& senke);

// Fills the next `n` bytes of an encoded record; false when it has no more.
using Quelle = std::function<bool(uint8_t*, size_t)>;
// Reads the same kDatenGroesse bytes as dekodiereDaten from `quelle`, one
// user's head or one month at a time, so a load needs no full-size buffer.
// False when the source ends early; `d` is then partly written.
bool dekodiereDatenStueckweise(const Quelle& quelle, TDaten& d);

void kodiereTarife(const TTarife& t, uint8_t* out);
void dekodiereTarife(const uint8_t* in, TTarife& t);
std::vector<uint8_t> kodiereTarife(const TTarife& t);

// Little-endian primitives, shared with the earlier-layout codecs.
void schreibeDouble(uint8_t* out, double v);
double leseDouble(const uint8_t* in);

} // namespace kk
