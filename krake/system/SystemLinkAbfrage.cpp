/*
 * Builds a list of the machine's links from the kernel, sysfs and NetworkManager, and answers
 * questions about the one that counts. staende() gathers the list; gezaehlt() adds route metrics
 * where they matter and leaves the choice to GezaehlterLink. The address, index and details each
 * run that query anew, so two calls in a row may describe different links. The socket, the
 * NetworkManager copy, the counter reader and the kinds already found are kept between queries.
 */
#include "SystemLinkAbfrage.h"

#include "Linkart.h"
#include "Linkzaehler.h"
#include "NmBeobachter.h"
#include "Routen.h"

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

// A global unicast address (2000::/3): what a mobile network gives an
// IPv6-only link.
bool globalIpv6(const in6_addr& a) {
    // The mask keeps the top three bits: 2001:: starts with 0x20 and passes, while fe80:: and
    // fd00:: both give 0xe0 and don't.
    return (a.s6_addr[0] & 0xe0) == 0x20;
}

QString text(int familie, const void* adresse) {
    char puffer[INET6_ADDRSTRLEN];
    if (!::inet_ntop(familie, adresse, puffer, sizeof puffer)) return {};
    return QString::fromLatin1(puffer);
}

} // namespace

SystemLinkAbfrage::SystemLinkAbfrage(std::function<Linkwahl()> wahl, QString netz)
    : wahl_(std::move(wahl)), netz_(std::move(netz)) {}

SystemLinkAbfrage::~SystemLinkAbfrage() {
    if (socket_ >= 0) ::close(socket_);
}

NmBeobachter* SystemLinkAbfrage::nm() {
    if (!nm_) nm_ = std::make_unique<NmBeobachter>();
    return nm_.get();
}

// getifaddrs carries no hardware address for a PPP link, so the link type
// comes from SIOCGIFHWADDR.
int SystemLinkAbfrage::linkTyp(const char* name) {
    // The socket only serves as a handle for the ioctl and sends nothing. If opening fails, the
    // next call tries again.
    if (socket_ < 0) socket_ = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (socket_ < 0) return -1;
    ifreq anfrage{};
    // At most 15 characters are copied into the zeroed request, so the name stays terminated.
    std::strncpy(anfrage.ifr_name, name, IFNAMSIZ - 1);
    // The -1 matches no link type, so the callers don't take such a link for PPP on that ground.
    if (::ioctl(socket_, SIOCGIFHWADDR, &anfrage) != 0) return -1;
    return anfrage.ifr_hwaddr.sa_family;
}

// sysfs shows the network namespace it was mounted in: where its link of
// that name is another one, the link type alone tells.
Linkart SystemLinkAbfrage::art(const QString& name, int index, int typ) {
    // Index and name must both match: a renamed link, or a new one under a reused index, is
    // classified again and replaces the entry.
    if (const auto it = arten_.constFind(index); it != arten_.constEnd() && it->name == name)
        return it->art;
    const Linkart a = SysfsIndex(netz_, name) == index ? LinkartAusSysfs(netz_, name)
                      : typ == ARPHRD_PPP              ? Linkart::Einwahl
                                                       : Linkart::Sonstige;
    arten_.insert(index, {name, a});
    return a;
}

std::vector<LinkStand> SystemLinkAbfrage::staende(const Linkwahl& wahl, bool alle) {
    std::vector<LinkStand> links;
    ifaddrs* liste = nullptr;
    if (::getifaddrs(&liste) != 0) return links;

    // getifaddrs lists an interface once per address.
    auto finden = [&links](const char* name) -> LinkStand* {
        for (LinkStand& l : links)
            if (l.name == QLatin1String(name)) return &l;
        return nullptr;
    };
    for (const ifaddrs* e = liste; e; e = e->ifa_next) {
        // Loopback is left out even when all links are wanted.
        if (e->ifa_flags & IFF_LOOPBACK) continue;
        if (!alle && !(e->ifa_flags & IFF_UP)) continue;
        LinkStand* l = finden(e->ifa_name);
        if (!l) {
            const int typ = linkTyp(e->ifa_name);
            LinkStand neu;
            neu.name = QString::fromLocal8Bit(e->ifa_name);
            neu.index = static_cast<int>(::if_nametoindex(e->ifa_name));
            neu.oben = e->ifa_flags & IFF_UP;
            // Dial-up only asks no more of a link than its link type.
            neu.art = alle || wahl.art != Ueberwachung::NurEinwahl ? art(neu.name, neu.index, typ)
                      : typ == ARPHRD_PPP                          ? Linkart::Einwahl
                                                                   : Linkart::Sonstige;
            links.push_back(std::move(neu));
            // Taken after push_back, which may move the whole vector and leave older pointers
            // dangling.
            l = &links.back();
        }
        // A link without an address stays in the list, with its texts empty.
        if (!e->ifa_addr) continue;
        // The first IPv4 address wins.
        if (e->ifa_addr->sa_family == AF_INET && l->ipv4.isEmpty()) {
            l->ipv4 = text(AF_INET, &reinterpret_cast<const sockaddr_in*>(e->ifa_addr)->sin_addr);
        } else if (e->ifa_addr->sa_family == AF_INET6 && l->ipv6.isEmpty()) {
            const auto& a = reinterpret_cast<const sockaddr_in6*>(e->ifa_addr)->sin6_addr;
            // A link-local address leaves the text empty, so a global one further down the list
            // can still fill it: fe80::1 then 2001:db8::1 gives the second.
            if (globalIpv6(a)) l->ipv6 = text(AF_INET6, &a);
        }
    }
    ::freeifaddrs(liste);

    // Watching dial-up only never starts NetworkManager's observer from here. Links it doesn't
    // list keep their default values.
    if (alle || wahl.art != Ueberwachung::NurEinwahl) {
        const auto& geraete = nm()->geraete();
        for (LinkStand& l : links)
            if (const auto it = geraete.constFind(l.name); it != geraete.constEnd()) {
                l.getaktet = GetaktetAusNm(it->metered);
                l.nmId = it->id;
            }
    }
    return links;
}

std::optional<LinkStand> SystemLinkAbfrage::gezaehlt() {
    // Asked at each query, so a changed setting takes effect at the next one.
    const Linkwahl wahl = wahl_ ? wahl_() : Linkwahl{};
    std::vector<LinkStand> links = staende(wahl, false);
    // The routes only where more than one link may count.
    int kandidaten = 0;
    for (const LinkStand& l : links)
        kandidaten += Kandidat(l, wahl) ? 1 : 0;
    // With one candidate or none there is nothing for the metrics to decide, and the read is
    // spared.
    if (kandidaten > 1) {
        const QHash<QString, quint32> metriken = DefaultMetrikenLesen();
        for (LinkStand& l : links)
            if (const auto it = metriken.constFind(l.name); it != metriken.constEnd())
                l.metrik = *it;
    }
    return GezaehlterLink(links, wahl);
}

QString SystemLinkAbfrage::ipText() {
    const auto link = gezaehlt();
    return link ? AdressText(*link) : QString();
}

int SystemLinkAbfrage::linkIndex() {
    const auto link = gezaehlt();
    // The kernel numbers interfaces from 1, so 0 stands for no link.
    return link ? link->index : 0;
}

// Reads the index it is given, whether or not that link is the counted one now.
std::optional<Volumen> SystemLinkAbfrage::zaehler(int linkIndex) {
    if (!zaehler_) zaehler_ = std::make_unique<Linkzaehler>();
    return zaehler_->lesen(linkIndex);
}

LinkAngaben SystemLinkAbfrage::angaben() {
    const auto link = gezaehlt();
    if (!link) return {};
    return {link->name, link->art, link->nmId};
}

std::vector<LinkStand> SystemLinkAbfrage::links() {
    // The default selection has no influence here, as asking for all links overrides it.
    std::vector<LinkStand> links = staende(Linkwahl{}, true);
    const QHash<QString, quint32> metriken = DefaultMetrikenLesen();
    for (LinkStand& l : links)
        if (const auto it = metriken.constFind(l.name); it != metriken.constEnd()) l.metrik = *it;
    return links;
}

} // namespace kk
