#pragma once
// Conversion of the account and tariff files of the earlier single-user
// layout into the current layout. Pure byte images in and out: no files, no
// windowing, so tests and fuzzers can drive them directly.
#include "Records.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace kk::setup {

constexpr size_t kAltDatenGroesse = 686624;
constexpr size_t kAltTarifeGroesse = 27720;

// Offsets of the earlier layout.
constexpr size_t kAltVerbindungGroesse = 88;
constexpr size_t kAltMonatGroesse = 52816;
constexpr size_t kAltMonateAb = 16;
constexpr size_t kAltTarifGroesse = 280;

// Bytes of a TAltDaten to the bytes of a TDaten with one user
// "Standardbenutzer"; nullopt when the input is not exactly one TAltDaten.
std::optional<std::vector<uint8_t>> DatenUmwandeln(std::span<const uint8_t> alt);

// The same into a record the caller keeps, every field of it written, for
// callers that convert many (the fuzzer); false and the record unchanged when
// the input is not exactly one TAltDaten.
bool DatenUmwandelnIn(std::span<const uint8_t> alt, TDaten& neu);

// Bytes of a TAltTarife to the bytes of a TTarife; nullopt when the input is
// not exactly one TAltTarife.
std::optional<std::vector<uint8_t>> TarifeUmwandeln(std::span<const uint8_t> alt);

} // namespace kk::setup
