#pragma once
// Which link a connection is counted on: the setting "Überwachte Verbindung"
// and the choice it makes among the machine's links.
#include "Verbrauch.h"

#include <QByteArray>
#include <QJsonObject>
#include <QString>

#include <optional>
#include <vector>

namespace kk {

enum class Ueberwachung {
    NurEinwahl,  // PPP links only
    Automatisch, // what NetworkManager calls metered, else PPP and mobile links
    Link,        // the one link the user chose
};

struct Linkwahl {
    Ueberwachung art = Ueberwachung::NurEinwahl;
    QString link;        // the chosen link's name, with Ueberwachung::Link
    QJsonObject weitere; // keys of the file that the program does not know
    bool operator==(const Linkwahl&) const = default;
};

// What NetworkManager says of a device's cost.
enum class Getaktet { Unbekannt, Ja, Nein };
// NetworkManager's `Metered`: 1 yes and 3 guessed yes, 2 no and 4 guessed no;
// anything else is unknown.
Getaktet GetaktetAusNm(uint wert);

// One link of the machine as the kernel and NetworkManager know it.
struct LinkStand {
    QString name;
    int index = 0;
    Linkart art = Linkart::Sonstige;
    bool oben = false;             // IFF_UP
    QString ipv4;                  // its first IPv4 address, empty without one
    QString ipv6;                  // its first global IPv6 address, empty without one
    std::optional<quint32> metrik; // the lowest metric of its own default routes
    Getaktet getaktet = Getaktet::Unbekannt;
    QString nmId; // NetworkManager's active connection, empty without one
};

// Whether "Automatisch" counts the link: NetworkManager's word where it has
// one, else the kind (PPP and mobile links).
bool AutomatischGezaehlt(const LinkStand& link);

// Whether the setting may count the link: it is up, has an address and
// qualifies.
bool Kandidat(const LinkStand& link, const Linkwahl& wahl);

// The link the setting counts: of the links that are up, qualify and have an
// address, the one whose own default route has the lowest metric (links
// without one after those; then the lower index). Nothing when none.
std::optional<LinkStand> GezaehlterLink(const std::vector<LinkStand>& links, const Linkwahl& wahl);

// The address text of a link: IPv4, else the global IPv6 address.
QString AdressText(const LinkStand& link);

// "wwan0 – Mobilfunk", "wlp2s0 – WLAN „Bahn-WLAN“, getaktet".
QString LinkText(const LinkStand& link);

// "Nur Einwahl (PPP)", "Automatisch", or the chosen link's name.
QString LinkwahlText(const Linkwahl& wahl);

// The file's text and back. Nothing when the text has not the file's shape;
// `grund` then says why.
QByteArray LinkwahlKodieren(const Linkwahl& wahl);
std::optional<Linkwahl> LinkwahlDekodieren(const QByteArray& text, QString* grund);

} // namespace kk
