#include "Sodium.h"

#include <dlfcn.h>

#include <stdexcept>
#include <string>

namespace kk {
namespace {

template <typename F> void holen(void* bibliothek, const char* name, F& funktion) {
    funktion = reinterpret_cast<F>(::dlsym(bibliothek, name));
    if (!funktion) throw std::runtime_error("libsodium");
}

// The library stays open for the program's life.
Sodium laden() {
    void* bibliothek = ::dlopen(KK_SODIUM_SONAME, RTLD_NOW | RTLD_LOCAL);
    if (!bibliothek) throw std::runtime_error(std::string("libsodium: ") + ::dlerror());
    int (*init)() = nullptr;
    holen(bibliothek, "sodium_init", init);
    if (init() < 0) throw std::runtime_error("libsodium");
    Sodium s{};
    holen(bibliothek, "crypto_pwhash", s.pwhash);
    holen(bibliothek, "randombytes_buf", s.randombytes_buf);
    holen(bibliothek, "sodium_memcmp", s.memcmp);
    return s;
}

} // namespace

Sodium& sodium() {
    static Sodium s = laden();
    return s;
}

} // namespace kk
