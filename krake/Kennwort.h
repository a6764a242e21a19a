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
void KennwortSetzen(KennwortFeld& feld, const QString& klartext);

// Replaces a plain stored password by its digest; a digest or empty field stays.
void KennwortAufDigestBringen(KennwortFeld& feld);

} // namespace kk
