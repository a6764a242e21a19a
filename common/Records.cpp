#include "Records.h"

#include "Cp1252.h"

#include <algorithm>
#include <deque>
#include <stdexcept>
#include <unordered_map>

namespace kk {

template <size_t N> std::string KurzString<N>::text() const {
    return cp1252ZuUtf8(bytes());
}

template <size_t N> void KurzString<N>::setzeBytes(std::string_view cp1252) {
    size_t n = std::min(cp1252.size(), N);
    roh[0] = static_cast<uint8_t>(n);
    std::copy_n(cp1252.begin(), n, roh.begin() + 1);
}

template <size_t N> void KurzString<N>::setzeText(std::string_view utf8) {
    setzeBytes(utf8ZuCp1252(utf8));
}

namespace {

constexpr size_t kRohGroesse = sizeof(Buchungsname::Roh);
static_assert(kRohGroesse == 51);

std::string_view schluessel(const uint8_t* roh) {
    return {reinterpret_cast<const char*>(roh), kRohGroesse};
}

// Raw values by number; a deque, so the index's keys stay where they are.
struct Namenspool {
    // A number has 24 bits; a full account file holds 31,200 bookings.
    static constexpr size_t kGrenze = size_t{1} << 24;

    std::deque<Buchungsname::Roh> werte{Buchungsname::Roh{}};
    std::unordered_map<std::string_view, uint32_t> nummern{{schluessel(werte[0].data()), 0}};
    // Bookings come in runs of one name: the last one answers most lookups.
    uint32_t letzte = 0;

    uint32_t aufnehmen(const uint8_t* roh) {
        if (Buchungsname::gleicheRoh(roh, werte[letzte].data())) return letzte;
        if (auto it = nummern.find(schluessel(roh)); it != nummern.end())
            return letzte = it->second;
        if (werte.size() >= kGrenze) throw std::length_error("Buchungsnamen");
        auto& neu = werte.emplace_back();
        std::copy_n(roh, kRohGroesse, neu.begin());
        const auto nr = static_cast<uint32_t>(werte.size() - 1);
        nummern.emplace(schluessel(neu.data()), nr);
        return letzte = nr;
    }
};

Namenspool& pool() {
    static Namenspool p;
    return p;
}

} // namespace

const Buchungsname::Roh& Buchungsname::roh() const {
    return pool().werte[nr_];
}

void Buchungsname::setzeRoh(const uint8_t* roh51) {
    nr_ = pool().aufnehmen(roh51);
    kopf_ = roh51[0];
}

KurzString<50> Buchungsname::wert() const {
    KurzString<50> k;
    k.roh = roh();
    return k;
}

void Buchungsname::setzeBytes(std::string_view cp1252) {
    auto k = wert();
    k.setzeBytes(cp1252);
    setze(k);
}

void Buchungsname::setzeText(std::string_view utf8) {
    setzeBytes(utf8ZuCp1252(utf8));
}

void Buchungsname::leeren() {
    if (leer()) return;
    auto k = wert();
    k.leeren();
    setze(k);
}

template struct KurzString<25>;
template struct KurzString<50>;
template struct KurzString<63>;
template struct KurzString<255>;

} // namespace kk
