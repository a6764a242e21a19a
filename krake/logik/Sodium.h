#pragma once
// libsodium, opened at the first password operation instead of at start: a
// program whose users have no password never loads it.
#include <sodium.h>

namespace kk {

// The header's own declarations give the types.
struct Sodium {
    decltype(&::crypto_pwhash) pwhash;
    decltype(&::randombytes_buf) randombytes_buf;
    decltype(&::sodium_memcmp) memcmp;
};

// Loaded and set up once; throws std::runtime_error (naming libsodium) when that
// fails, and tries again at the next call. A stand-in may replace an entry.
Sodium& sodium();

} // namespace kk
