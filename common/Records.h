#pragma once
// In-memory form of the account file (Daten.kkd) and the tariff file
// (Tarife.kkt). The byte layout lives in Codec.*; these structs are never
// copied to or from disk as a whole.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace kk {

constexpr size_t kVerbindungGroesse = 76;
constexpr size_t kVerbindungenProMonat = 600;
constexpr size_t kMonatGroesse = 45616;
constexpr size_t kMonate = 13; // slots 0..12
constexpr size_t kBenutzerGroesse = 593088;
constexpr size_t kMaxBenutzer = 4;
constexpr size_t kDatenGroesse = 2372360;
constexpr size_t kTarifGroesse = 76;
constexpr size_t kMaxTarife = 99;
constexpr size_t kTarifeGroesse = 7524;
constexpr size_t kMaxNamenslaenge = 50;
constexpr size_t kMaxKennwortlaenge = 25;

// Length-prefixed Windows-1252 string of at most N characters. All N + 1 raw
// bytes are kept, so bytes after the length survive a load and save.
template <size_t N> struct KurzString {
    std::array<uint8_t, N + 1> roh{};

    size_t laenge() const { return roh[0] <= N ? roh[0] : N; }
    bool leer() const { return roh[0] == 0; }
    // The stored characters as Windows-1252 bytes.
    std::string bytes() const {
        return std::string(reinterpret_cast<const char*>(&roh[1]), laenge());
    }
    // The stored characters as UTF-8.
    std::string text() const;
    // Stores Windows-1252 bytes, cut to N. Bytes after the new length stay.
    void setzeBytes(std::string_view cp1252);
    // Stores UTF-8 text converted to Windows-1252 ('?' for what it lacks), cut to N.
    void setzeText(std::string_view utf8);
    void leeren() { roh[0] = 0; }
};

// A booking's tariff name: a KurzString<50> whose raw bytes are kept once per
// distinct value, in a pool that lives as long as the program. A full account
// file holds 31,200 bookings that name a handful of tariffs; each keeps only a
// number. All 51 raw bytes survive a load and save, as in KurzString<50>. The
// pool is not locked: one thread owns the records.
class Buchungsname {
public:
    using Roh = std::array<uint8_t, 51>;

    const Roh& roh() const;
    void setzeRoh(const uint8_t* roh51);
    KurzString<50> wert() const;
    void setze(const KurzString<50>& wert) { setzeRoh(wert.roh.data()); }

    size_t laenge() const { return kopf_ <= 50 ? kopf_ : 50; }
    bool leer() const { return kopf_ == 0; }
    std::string bytes() const { return wert().bytes(); }
    std::string text() const { return wert().text(); }
    void setzeBytes(std::string_view cp1252);
    void setzeText(std::string_view utf8);
    void leeren();

    // Equal exactly when all 51 raw bytes are.
    bool operator==(const Buchungsname&) const = default;

    // Whether two raw values have all 51 bytes alike: seven 8-byte words,
    // the last overlapping the sixth. Inline, since loading compares every
    // booking with the one before.
    static bool gleicheRoh(const uint8_t* a, const uint8_t* b) {
        uint64_t unterschied = 0;
        for (size_t i : {0, 8, 16, 24, 32, 40, 43}) {
            uint64_t x, y;
            std::memcpy(&x, a + i, 8);
            std::memcpy(&y, b + i, 8);
            unterschied |= x ^ y;
        }
        return unterschied == 0;
    }

private:
    // The raw length byte sits beside the pool's number, in what was padding:
    // the checks at each start ask 31,200 bookings whether they are free.
    uint32_t nr_ : 24 = 0; // 0: all bytes zero
    uint32_t kopf_ : 8 = 0;
};

struct TVerbindung {
    Buchungsname Tarifname;
    uint8_t reserviert = 0;
    double Zeitpunkt = 0; // date-time of the booking
    double Dauer = 0;     // days
    double Kosten = 0;    // DM

    bool frei() const { return Tarifname.leer(); }
    void leeren() {
        Tarifname.leeren();
        Zeitpunkt = Dauer = Kosten = 0;
    }
};
// The account record holds 31,200 of these.
static_assert(sizeof(TVerbindung) == 32);

struct TMonat {
    std::array<TVerbindung, kVerbindungenProMonat> Verbindungen{};
    double Gesamtdauer = 0;
    double Gesamtkosten = 0;

    void leeren() {
        for (auto& v : Verbindungen)
            v.leeren();
        Gesamtdauer = Gesamtkosten = 0;
    }
    // Number of listed entries: those before the first free one.
    size_t anzahlBelegt() const {
        size_t n = 0;
        while (n < Verbindungen.size() && !Verbindungen[n].frei())
            ++n;
        return n;
    }
};

struct TBenutzer {
    KurzString<50> Name;
    KurzString<25> Kennwort;
    uint8_t Tarif = 0; // 0 = none, else 1..99
    uint8_t Monat = 0; // 0 = never rolled, else 1..12
    uint8_t reserviert = 0;
    std::array<TMonat, kMonate> Monate{};
};

struct TDaten {
    uint8_t Anzahl = 0;
    uint8_t Startbenutzer = 0;
    std::array<uint8_t, 2> reserviert1{};
    std::array<TBenutzer, kMaxBenutzer> Benutzer{}; // index 0 is user 1
    uint8_t ImVordergrund = 0;                      // 3 = always on top, 0 = normal
    uint8_t MinimiertStarten = 0;
    std::array<uint8_t, 2> reserviert2{};

    // Users are numbered 1..4.
    TBenutzer& benutzer(int nr) { return Benutzer.at(static_cast<size_t>(nr - 1)); }
    const TBenutzer& benutzer(int nr) const { return Benutzer.at(static_cast<size_t>(nr - 1)); }
};

struct TTarif {
    KurzString<50> Name;
    uint8_t reserviert = 0;
    double Preis = 0;        // Pf per minute
    double Grundgebuehr = 0; // DM per month
    double Einwahl = 0;      // Pf per dial-in

    bool frei() const { return Name.leer(); }
    void leeren() {
        Name.leeren();
        Preis = Grundgebuehr = Einwahl = 0;
    }
};

struct TTarife {
    std::array<TTarif, kMaxTarife> Tarife{}; // index 0 is tariff 1

    // Tariffs are numbered 1..99.
    TTarif& tarif(int nr) { return Tarife.at(static_cast<size_t>(nr - 1)); }
    const TTarif& tarif(int nr) const { return Tarife.at(static_cast<size_t>(nr - 1)); }
};

} // namespace kk
