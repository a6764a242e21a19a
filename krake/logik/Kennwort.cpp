#include "Kennwort.h"

#include "Cp1252.h"

#include <QByteArray>

#include <sodium.h>

#include <array>
#include <stdexcept>

namespace kk {
namespace {

constexpr size_t kSalz = 6;
constexpr size_t kHash = 11;
constexpr char kKennung[] = "$A";
// Fills the 16-byte Argon2 salt after the six random bytes.
constexpr std::array<unsigned char, 10> kSalzEtikett = {'K', 'o', 's', 't', 'e',
                                                        'n', 'k', 'r', 'a', 'k'};

void sodiumBereit() {
    static const bool bereit = sodium_init() >= 0;
    if (!bereit) throw std::runtime_error("libsodium");
}

std::array<unsigned char, kHash> hashVon(const QByteArray& utf8, const unsigned char* salz6) {
    sodiumBereit();
    std::array<unsigned char, crypto_pwhash_SALTBYTES> salz{};
    std::copy_n(salz6, kSalz, salz.begin());
    std::copy(kSalzEtikett.begin(), kSalzEtikett.end(), salz.begin() + kSalz);
    // crypto_pwhash gives at least 16 bytes; the field keeps the first 11.
    std::array<unsigned char, crypto_pwhash_BYTES_MIN> voll{};
    if (crypto_pwhash(voll.data(), voll.size(), utf8.constData(),
                      static_cast<unsigned long long>(utf8.size()), salz.data(),
                      crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE,
                      crypto_pwhash_ALG_ARGON2ID13) != 0)
        throw std::runtime_error("crypto_pwhash");
    std::array<unsigned char, kHash> hash{};
    std::copy_n(voll.begin(), kHash, hash.begin());
    sodium_memzero(voll.data(), voll.size());
    return hash;
}

std::string kodiere(const unsigned char* salz6, const std::array<unsigned char, kHash>& hash) {
    QByteArray roh(reinterpret_cast<const char*>(salz6), kSalz);
    roh.append(reinterpret_cast<const char*>(hash.data()), kHash);
    return kKennung + roh.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals)
                          .toStdString();
}

} // namespace

bool IstDigest(const KennwortFeld& feld) {
    const std::string s = feld.bytes();
    if (s.size() != kMaxKennwortlaenge || s.compare(0, 2, kKennung) != 0) return false;
    for (size_t i = 2; i < s.size(); ++i) {
        const char c = s[i];
        const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                        (c >= '0' && c <= '9') || c == '-' || c == '_';
        if (!ok) return false;
    }
    return true;
}

std::string KennwortDigest(const QString& klartext) {
    sodiumBereit();
    std::array<unsigned char, kSalz> salz{};
    randombytes_buf(salz.data(), salz.size());
    QByteArray utf8 = klartext.toUtf8();
    const auto hash = hashVon(utf8, salz.data());
    sodium_memzero(utf8.data(), static_cast<size_t>(utf8.size()));
    return kodiere(salz.data(), hash);
}

bool KennwortPasst(const KennwortFeld& feld, const QString& eingabe) {
    if (feld.leer()) return eingabe.isEmpty();
    if (!IstDigest(feld)) {
        const std::string gespeichert = feld.bytes();
        const std::string getippt = utf8ZuCp1252(eingabe.toStdString());
        return gespeichert.size() == getippt.size() &&
               sodium_memcmp(gespeichert.data(), getippt.data(), gespeichert.size()) == 0;
    }
    const QByteArray roh = QByteArray::fromBase64(QByteArray::fromStdString(feld.bytes().substr(2)),
                                                  QByteArray::Base64UrlEncoding);
    if (roh.size() != static_cast<qsizetype>(kSalz + kHash)) return false;
    const auto salz = reinterpret_cast<const unsigned char*>(roh.constData());
    const auto hash = hashVon(eingabe.toUtf8(), salz);
    return sodium_memcmp(hash.data(), salz + kSalz, kHash) == 0;
}

void KennwortSetzen(KennwortFeld& feld, const QString& klartext) {
    sodium_memzero(feld.roh.data(), feld.roh.size());
    if (!klartext.isEmpty()) feld.setzeBytes(KennwortDigest(klartext));
}

void KennwortAufDigestBringen(KennwortFeld& feld) {
    if (feld.leer() || IstDigest(feld)) {
        KennwortRestNullen(feld);
        return;
    }
    KennwortSetzen(feld, QString::fromStdString(feld.text()));
}

void KennwortRestNullen(KennwortFeld& feld) {
    const size_t genutzt = 1 + feld.laenge();
    sodium_memzero(feld.roh.data() + genutzt, feld.roh.size() - genutzt);
}

} // namespace kk
