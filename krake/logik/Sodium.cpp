/*
 * Initialises libsodium on the first call and hands every caller the same changeable function
 * table.
 */
#include "Sodium.h"

#include <stdexcept>

namespace kk {

Sodium& sodium() {
    static Sodium s = [] {
        if (::sodium_init() < 0) throw std::runtime_error("libsodium");
        return Sodium{&::crypto_pwhash, &::randombytes_buf, &::sodium_memcmp};
    }();
    return s;
}

} // namespace kk
