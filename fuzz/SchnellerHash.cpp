// Stands in for libsodium's Argon2 in the password target: the salt keys a
// BLAKE2b hash of the password. What the target checks lies around the hash
// (which bytes go in, how the stored form is read), and this keeps a run fast.
#include "Sodium.h"

namespace {

int schnellerHash(unsigned char* const out, unsigned long long outlen, const char* const passwd,
                  unsigned long long passwdlen, const unsigned char* const salt, unsigned long long,
                  size_t, int) {
    return crypto_generichash(out, static_cast<size_t>(outlen),
                              reinterpret_cast<const unsigned char*>(passwd), passwdlen, salt,
                              crypto_pwhash_SALTBYTES);
}

[[maybe_unused]] const bool ersetzt = (kk::sodium().pwhash = schnellerHash, true);

} // namespace
