#pragma once
// In-memory form of the account file (Daten.kkd) and the tariff file
// (Tarife.kkt). The byte layout lives in Codec.*; these structs are never
// copied to or from disk as a whole.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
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

struct TVerbindung {
    KurzString<50> Tarifname;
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
    // The listed entries. Loops take them once: counting them in every
    // step's condition made a full slot cost 180,000 steps.
    std::span<const TVerbindung> belegt() const { return {Verbindungen.data(), anzahlBelegt()}; }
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
