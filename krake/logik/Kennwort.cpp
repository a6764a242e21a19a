/*
 * Makes, stores and checks salted password digests that fit a fixed-length text field. A new
 * password runs through hashEingabe, hashVon and kodiere; a check takes the salt back out of the
 * stored text, hashes the input the same way and compares the results. Fields that still hold
 * plain text are compared as text until KennwortAufDigestBringen converts them.
 */
#include "Kennwort.h"

#include "Sodium.h"

#include <QByteArray>

#include <array>
#include <cstring>
#include <stdexcept>

namespace kk {
namespace {

// 6 + 11 = 17 bytes are 136 bits, which unpadded base64 turns into 23 characters. With the two of
// kKennung that makes 25, the length of a digest, so neither size can change alone.
constexpr size_t kSalz = 6;
constexpr size_t kHash = 11;
constexpr char kKennung[] = "$A";
// Fills the 16-byte Argon2 salt after the six random bytes.
constexpr std::array<unsigned char, 10> kSalzEtikett = {'K', 'o', 's', 't', 'e',
                                                        'n', 'k', 'r', 'a', 'k'};

std::array<unsigned char, kHash> hashVon(const QByteArray& utf8, const unsigned char* salz6) {
    std::array<unsigned char, crypto_pwhash_SALTBYTES> salz{};
    std::copy_n(salz6, kSalz, salz.begin());
    std::copy(kSalzEtikett.begin(), kSalzEtikett.end(), salz.begin() + kSalz);
    // crypto_pwhash gives at least 16 bytes; the field keeps the first 11.
    std::array<unsigned char, crypto_pwhash_BYTES_MIN> voll{};
    // Label, cost limits and algorithm all shape the result, and the stored text records none of
    // these settings. With any of them changed, no existing digest would match again.
    if (sodium().pwhash(voll.data(), voll.size(), utf8.constData(),
                        static_cast<unsigned long long>(utf8.size()), salz.data(),
                        crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE,
                        crypto_pwhash_ALG_ARGON2ID13) != 0)
        throw std::runtime_error("crypto_pwhash");
    std::array<unsigned char, kHash> hash{};
    std::copy_n(voll.begin(), kHash, hash.begin());
    // explicit_bzero, unlike a plain memset, is not removed by the compiler when the buffer is no
    // longer used.
    explicit_bzero(voll.data(), voll.size());
    return hash;
}

// The typed text as hash input: UTF-8, as every stored digest was made. A
// lone surrogate, which UTF-8 would turn into '?', keeps a three-byte form of
// its own, so two different texts never give the same input.
QByteArray hashEingabe(const QString& text) {
    if (text.isValidUtf16()) return text.toUtf8();
    QByteArray out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t c = text[i].unicode();
        // A proper pair inside a broken text is still joined and takes the four-byte form. A lone
        // 0xD800 ends up in the three-byte branch and gives ED A0 80.
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            c = QChar::surrogateToUcs4(static_cast<char16_t>(c), text[++i].unicode());
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | c >> 6);
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | c >> 12);
            out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | c >> 18);
            out += static_cast<char>(0x80 | (c >> 12 & 0x3F));
            out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

std::string kodiere(const unsigned char* salz6, const std::array<unsigned char, kHash>& hash) {
    QByteArray roh(reinterpret_cast<const char*>(salz6), kSalz);
    roh.append(reinterpret_cast<const char*>(hash.data()), kHash);
    return kKennung + roh.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals)
                          .toStdString();
}

} // namespace

// Looks at the shape alone: length, prefix and the base64url alphabet.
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
    std::array<unsigned char, kSalz> salz{};
    sodium().randombytes_buf(salz.data(), salz.size());
    QByteArray utf8 = hashEingabe(klartext);
    const auto hash = hashVon(utf8, salz.data());
    explicit_bzero(utf8.data(), static_cast<size_t>(utf8.size()));
    return kodiere(salz.data(), hash);
}

bool KennwortPasst(const KennwortFeld& feld, const QString& eingabe) {
    if (feld.leer()) return eingabe.isEmpty();
    if (!IstDigest(feld)) {
        // Compared as text: converting the typed text to the code page would
        // turn every character it lacks into '?' and let "中" open "?".
        const QString gespeichert = QString::fromStdString(feld.text());
        // The sizes are compared first, so the comparison stays within both texts. sodium's memcmp
        // takes equally long wherever the first difference lies.
        return gespeichert.size() == eingabe.size() &&
               sodium().memcmp(gespeichert.constData(), eingabe.constData(),
                               static_cast<size_t>(eingabe.size()) * sizeof(QChar)) == 0;
    }
    const QByteArray roh = QByteArray::fromBase64(QByteArray::fromStdString(feld.bytes().substr(2)),
                                                  QByteArray::Base64UrlEncoding);
    // The 23 characters after the prefix must decode to 17 bytes: the salt, then the hash. `salz`
    // points into `roh`, which therefore has to outlive it.
    if (roh.size() != static_cast<qsizetype>(kSalz + kHash)) return false;
    const auto salz = reinterpret_cast<const unsigned char*>(roh.constData());
    const auto hash = hashVon(hashEingabe(eingabe), salz);
    return sodium().memcmp(hash.data(), salz + kSalz, kHash) == 0;
}

void KennwortSetzen(KennwortFeld& feld, const QString& klartext) {
    // The digest first, so a failed hash leaves the stored password in place.
    const std::string digest = klartext.isEmpty() ? std::string() : KennwortDigest(klartext);
    // This clears the length byte as well, so an empty text leaves an empty field.
    explicit_bzero(feld.roh.data(), feld.roh.size());
    if (!digest.empty()) feld.setzeBytes(digest);
}

void KennwortAufDigestBringen(KennwortFeld& feld) {
    if (feld.leer() || IstDigest(feld)) {
        KennwortRestNullen(feld);
        return;
    }
    try {
        KennwortSetzen(feld, QString::fromStdString(feld.text()));
    } catch (const std::runtime_error&) {
        KennwortRestNullen(feld);
    }
}

void KennwortRestNullen(KennwortFeld& feld) {
    // Byte 0 holds the length. A value of 5 characters takes bytes 0 to 5, and zeroing starts at
    // byte 6.
    const size_t genutzt = 1 + feld.laenge();
    explicit_bzero(feld.roh.data() + genutzt, feld.roh.size() - genutzt);
}

} // namespace kk
