#pragma once
// Stored form of a password: "$A" and 23 characters of unpadded base64url
// holding a 6-byte random salt and 11 bytes of an Argon2id hash.
#include "Records.h"

#include <QString>

namespace kk {

using KennwortFeld = KurzString<kMaxKennwortlaenge>;

// True when the stored value is in digest form (not an earlier plain password).
bool IstDigest(const KennwortFeld& feld);

// Digest of a typed password, 25 characters.
std::string KennwortDigest(const QString& klartext);

// True when the typed text matches the stored value (digest or, for an
// earlier file, plain text compared exactly). An empty field has no password.
bool KennwortPasst(const KennwortFeld& feld, const QString& eingabe);

// Stores the digest of the typed text, or no password for an empty text.
// The whole field is written: nothing of an earlier value stays behind.
// Throws std::runtime_error when the hash fails; the field is then unchanged.
void KennwortSetzen(KennwortFeld& feld, const QString& klartext);

// Replaces a plain stored password by its digest; a digest or empty field
// keeps its value. Either way the bytes after the value are zeroed. Where
// the hash fails (libsodium missing), a plain password stays as it was read:
// the save that calls this still writes the bookings.
void KennwortAufDigestBringen(KennwortFeld& feld);

// Zeroes the bytes after the stored value. Unlike other strings of the file,
// the password field must not carry an earlier (perhaps plain) value there.
void KennwortRestNullen(KennwortFeld& feld);

} // namespace kk
