#pragma once
// What a connection carried and over which link. The counters are the
// kernel's 64-bit byte counters of the link; a connection's volume is their
// growth since its start.
#include <QString>

#include <QtGlobal>

namespace kk {

struct Volumen {
    quint64 runter = 0; // bytes received
    quint64 hoch = 0;   // bytes sent
    bool operator==(const Volumen&) const = default;
};

// The kind of a link, as the kernel tells it (never from its name).
enum class Linkart { Einwahl, Mobilfunk, Tethering, Wlan, Ethernet, Sonstige };

struct LinkAngaben {
    QString name; // the interface, e.g. "wwan0"
    Linkart art = Linkart::Einwahl;
    QString nmId; // NetworkManager's connection id, empty without one
    bool operator==(const LinkAngaben&) const = default;
};

// Stored and exported key of a kind: "ppp", "mobil", "tethering", "wlan",
// "ethernet", "sonstige".
QString LinkartSchluessel(Linkart art);
// The key back; Sonstige for anything unknown.
Linkart LinkartAusSchluessel(const QString& schluessel);
// What the user reads: "Einwahl (PPP)", "Mobilfunk", "USB-Tethering", "WLAN",
// "Ethernet", "Sonstige".
QString LinkartText(Linkart art);

} // namespace kk
