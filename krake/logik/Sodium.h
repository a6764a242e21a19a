#pragma once
// libsodium's password functions, set up at the first password operation.
// Tests and fuzz targets may put a stand-in in place of an entry.
#include <sodium.h>

namespace kk {

// The header's own declarations give the types.
struct Sodium {
    decltype(&::crypto_pwhash) pwhash;
    decltype(&::randombytes_buf) randombytes_buf;
    decltype(&::sodium_memcmp) memcmp;
};

// Set up once; throws std::runtime_error (naming libsodium) when that fails,
// and tries again at the next call.
Sodium& sodium();

} // namespace kk
