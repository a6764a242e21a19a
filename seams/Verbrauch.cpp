/*
 * Translates link kinds to stored keys and display texts, and keys back to kinds, all from one
 * table so that both directions agree.
 */
#include "Verbrauch.h"

#include <array>
#include <utility>

namespace kk {

namespace {
struct ArtEintrag {
    Linkart art;
    const char* schluessel;
    const char* text;
};
// A new kind needs a row here; without it, eintrag() would give it the key "sonstige".
constexpr std::array<ArtEintrag, 6> kArten{{
    {Linkart::Einwahl, "ppp", "Einwahl (PPP)"},
    {Linkart::Mobilfunk, "mobil", "Mobilfunk"},
    {Linkart::Tethering, "tethering", "USB-Tethering"},
    {Linkart::Wlan, "wlan", "WLAN"},
    {Linkart::Ethernet, "ethernet", "Ethernet"},
    {Linkart::Sonstige, "sonstige", "Sonstige"},
}};

const ArtEintrag& eintrag(Linkart art) {
    for (const auto& e : kArten)
        if (e.art == art) return e;
    // Relies on Sonstige being the last row.
    return kArten.back();
}
} // namespace

QString LinkartSchluessel(Linkart art) {
    return QString::fromLatin1(eintrag(art).schluessel);
}

// The match is exact: "wlan" gives Wlan, "WLAN" gives Sonstige.
Linkart LinkartAusSchluessel(const QString& schluessel) {
    for (const auto& e : kArten)
        if (schluessel == QLatin1String(e.schluessel)) return e.art;
    return Linkart::Sonstige;
}

QString LinkartText(Linkart art) {
    return QString::fromUtf8(eintrag(art).text);
}

} // namespace kk
