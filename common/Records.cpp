/*
 * Implements the parts of the length-prefixed strings that convert between UTF-8 and the stored
 * bytes.
 */
#include "Records.h"

#include "Cp1252.h"

#include <algorithm>

namespace kk {

template <size_t N> std::string KurzString<N>::text() const {
    return cp1252ZuUtf8(bytes());
}

template <size_t N> void KurzString<N>::setzeBytes(std::string_view cp1252) {
    size_t n = std::min(cp1252.size(), N);
    // The length fits its byte because no instantiated N exceeds 255.
    roh[0] = static_cast<uint8_t>(n);
    std::copy_n(cp1252.begin(), n, roh.begin() + 1);
}

template <size_t N> void KurzString<N>::setzeText(std::string_view utf8) {
    setzeBytes(utf8ZuCp1252(utf8));
}

// The template bodies are defined here, so other sources can link only the sizes listed.
template struct KurzString<25>;
template struct KurzString<50>;
template struct KurzString<63>;
template struct KurzString<255>;

} // namespace kk
