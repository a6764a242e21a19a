/*
 * Finds the single PPP interface that is up by walking getifaddrs and asking the kernel for each
 * candidate's link type. ipText and linkIndex each take a fresh snapshot through einzigerLink, so
 * two calls in a row may see different links. The byte counts go a separate way, through a reader
 * made at the first request and asked by interface index.
 */
#include "PppLinkAbfrage.h"

#include "Linkzaehler.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <net/if_arp.h>
#include <netinet/in.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>

namespace kk {

namespace {

// getifaddrs lists an interface once per address; the first entry of a name
// stands for the interface.
bool ersterEintrag(const ifaddrs* liste, const ifaddrs* e) {
    for (const ifaddrs* v = liste; v != e; v = v->ifa_next)
        if (std::strcmp(v->ifa_name, e->ifa_name) == 0) return false;
    return true;
}

} // namespace

PppLinkAbfrage::PppLinkAbfrage() = default;

PppLinkAbfrage::~PppLinkAbfrage() {
    if (socket_ >= 0) ::close(socket_);
}

// getifaddrs carries no hardware address for a PPP link, so the link type
// comes from SIOCGIFHWADDR. (/sys/class/net would show the namespace sysfs was
// mounted in, not ours.)
bool PppLinkAbfrage::istPpp(const char* name) {
    if (socket_ < 0) socket_ = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (socket_ < 0) return false;
    ifreq anfrage{};
    // The zeroed struct and the limit of IFNAMSIZ - 1 keep the name terminated.
    std::strncpy(anfrage.ifr_name, name, IFNAMSIZ - 1);
    if (::ioctl(socket_, SIOCGIFHWADDR, &anfrage) != 0) return false;
    return anfrage.ifr_hwaddr.sa_family == ARPHRD_PPP;
}

PppLinkAbfrage::Link PppLinkAbfrage::einzigerLink() {
    ifaddrs* liste = nullptr;
    if (::getifaddrs(&liste) != 0) return {};

    const char* name = nullptr;
    int links = 0;
    for (const ifaddrs* e = liste; e; e = e->ifa_next) {
        if (!(e->ifa_flags & IFF_UP) || (e->ifa_flags & IFF_LOOPBACK)) continue;
        // Without the name check a link with an IPv4 and an IPv6 entry would count as two, and two
        // links give none.
        if (!ersterEintrag(liste, e) || !istPpp(e->ifa_name)) continue;
        name = e->ifa_name;
        ++links;
    }

    Link link;
    if (links == 1) {
        // Copied, since name points into the list that is freed below.
        link.name = name;
        for (const ifaddrs* e = liste; e; e = e->ifa_next) {
            // An entry without an address has a null ifa_addr.
            if (!e->ifa_addr || e->ifa_addr->sa_family != AF_INET) continue;
            if (link.name != e->ifa_name) continue;
            char text[INET_ADDRSTRLEN];
            const auto* in = reinterpret_cast<const sockaddr_in*>(e->ifa_addr);
            if (::inet_ntop(AF_INET, &in->sin_addr, text, sizeof text))
                link.adresse = QString::fromLatin1(text);
            break;
        }
    }
    ::freeifaddrs(liste);
    return link;
}

QString PppLinkAbfrage::ipText() {
    return einzigerLink().adresse;
}

int PppLinkAbfrage::linkIndex() {
    const std::string name = einzigerLink().name;
    // 0 is no valid index: it stands for no single link, and for one that vanished since the
    // snapshot.
    return name.empty() ? 0 : static_cast<int>(::if_nametoindex(name.c_str()));
}

std::optional<Volumen> PppLinkAbfrage::zaehler(int linkIndex) {
    if (!zaehler_) zaehler_ = std::make_unique<Linkzaehler>();
    return zaehler_->lesen(linkIndex);
}

} // namespace kk
