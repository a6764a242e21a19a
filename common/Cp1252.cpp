/*
 * Converts text between Windows-1252 and UTF-8 by way of Unicode code points, and lists the
 * characters such a conversion would lose. Reading maps each byte to a code point and encodes
 * that; writing decodes one code point at a time and looks up its byte. The two mappings are
 * inverses over all 256 byte values, so bytes that are read and written back come out unchanged.
 * No state is kept and no error is raised: a code point without a byte ends up as '?'.
 */
#include "Cp1252.h"

#include <array>
#include <cstdint>
#include <cstdio>

namespace kk {
namespace {

// Code points of 0x80..0x9F; 0 marks the five undefined bytes.
constexpr std::array<char32_t, 32> kObereTabelle = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

char32_t zeichenVon(uint8_t b) {
    // Only this range differs from Latin-1. Byte 0x80 gives U+20AC, while the undefined 0x81 stays
    // U+0081.
    if (b >= 0x80 && b <= 0x9F) {
        char32_t c = kObereTabelle[b - 0x80];
        return c != 0 ? c : b;
    }
    return b;
}

void utf8Anhaengen(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        // Three bytes carry 4, 6 and 6 bits: U+20AC becomes E2 82 AC.
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// The byte of a code point; -1 when the code page lacks it.
int byteVon(char32_t c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<int>(c);
    // The zero entries cannot match here, because code points below 0x80 have already returned.
    for (size_t i = 0; i < kObereTabelle.size(); ++i)
        if (kObereTabelle[i] == c) return static_cast<int>(0x80 + i);
    // Undoes the fallback in zeichenVon: U+0081 goes back to byte 0x81. U+0080 gets no byte, since
    // 0x80 already stands for U+20AC.
    if (c >= 0x80 && c <= 0x9F && kObereTabelle[c - 0x80] == 0) return static_cast<int>(c);
    return -1;
}

constexpr char32_t kUngueltig = 0xFFFD;

// Decodes the code point at utf8[i] and moves i past it. An invalid sequence
// gives U+FFFD, which the code page lacks, and moves on by one byte.
char32_t naechstesZeichen(std::string_view utf8, size_t& i) {
    auto b = static_cast<unsigned char>(utf8[i]);
    // The lead byte tells the length. A stray continuation byte (10xxxxxx) or anything from 0xF8
    // up gives 0.
    size_t laenge = b < 0x80           ? 1
                    : (b >> 5) == 0x6  ? 2
                    : (b >> 4) == 0xE  ? 3
                    : (b >> 3) == 0x1E ? 4
                                       : 0;
    if (laenge == 0 || i + laenge > utf8.size()) {
        ++i;
        return kUngueltig;
    }
    // Strips the length marker from the lead byte: for three bytes the mask is 0xFF >> 4, which
    // leaves the low four bits.
    char32_t c = laenge == 1 ? b : b & (0xFF >> (laenge + 1));
    for (size_t k = 1; k < laenge; ++k) {
        auto f = static_cast<unsigned char>(utf8[i + k]);
        if ((f & 0xC0) != 0x80) {
            // Skipping just the lead byte lets a character that starts inside the broken sequence
            // still be read: C3 41 gives U+FFFD and then 'A'.
            ++i;
            return kUngueltig;
        }
        c = (c << 6) | (f & 0x3F);
    }
    i += laenge;
    return c;
}

} // namespace

std::string cp1252ZuUtf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size() * 2);
    for (unsigned char b : bytes)
        utf8Anhaengen(out, zeichenVon(b));
    return out;
}

std::string utf8ZuCp1252(std::string_view utf8) {
    std::string out;
    // Enough for any input, since each step consumes at least one byte and writes exactly one.
    out.reserve(utf8.size());
    size_t i = 0;
    while (i < utf8.size()) {
        const int b = byteVon(naechstesZeichen(utf8, i));
        out += b < 0 ? '?' : static_cast<char>(b);
    }
    return out;
}

std::u32string fehlendeZeichen(std::string_view utf8) {
    std::u32string fehlend;
    size_t i = 0;
    while (i < utf8.size()) {
        const char32_t c = naechstesZeichen(utf8, i);
        if (byteVon(c) < 0 && fehlend.find(c) == std::u32string::npos) fehlend += c;
    }
    return fehlend;
}

std::string fehlendeZeichenText(std::string_view utf8) {
    std::string text;
    for (const char32_t c : fehlendeZeichen(utf8)) {
        if (!text.empty()) text += ", ";
        text += '"';
        utf8Anhaengen(text, c);
        // The longest result has six hex digits and takes 13 bytes with its terminator.
        char nummer[16];
        std::snprintf(nummer, sizeof nummer, "\" (U+%04X)", static_cast<unsigned>(c));
        text += nummer;
    }
    return text;
}

} // namespace kk
