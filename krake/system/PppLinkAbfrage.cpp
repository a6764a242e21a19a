#include "PppLinkAbfrage.h"

#include <arpa/inet.h>
#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <net/if.h>
#include <net/if_arp.h>
#include <netinet/in.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace kk {

namespace {

// One link dump request; the statistics, which the kernel would gather for
// every interface, are left out.
struct LinkAnfrage {
    nlmsghdr kopf;
    ifinfomsg link;
    rtattr maskeKopf;
    uint32_t maske;
};

} // namespace

PppLinkAbfrage::PppLinkAbfrage() = default;

PppLinkAbfrage::~PppLinkAbfrage() {
    schliessen();
    if (meldungen_ >= 0) ::close(meldungen_);
    if (ioctl_ >= 0) ::close(ioctl_);
}

void PppLinkAbfrage::schliessen() {
    if (netlink_ >= 0) ::close(netlink_);
    netlink_ = -1;
    gemerkt_ = false;
}

// The kernel reports every new, changed (flags, type, name) or removed link
// to the members of its link group. Without a report since the last list,
// that list's answer still holds: the query costs one read instead of a dump
// of every link with its statistics. A report lost to a full buffer counts
// as a change; without the group, every query lists.
bool PppLinkAbfrage::linksGeaendert() {
    if (meldungen_ < 0) {
        meldungen_ = ::socket(AF_NETLINK, SOCK_RAW | SOCK_CLOEXEC, NETLINK_ROUTE);
        sockaddr_nl adresse{};
        adresse.nl_family = AF_NETLINK;
        adresse.nl_groups = RTMGRP_LINK;
        if (meldungen_ >= 0 &&
            ::bind(meldungen_, reinterpret_cast<sockaddr*>(&adresse), sizeof adresse) != 0) {
            ::close(meldungen_);
            meldungen_ = -1;
        }
        // The answer is only kept while the socket is open.
        if (meldungen_ < 0) return true;
    }
    bool geaendert = !gemerkt_;
    for (;;) {
        // Only whether there is a report matters: each read drops one whole.
        char byte;
        const ssize_t n = ::recv(meldungen_, &byte, 1, MSG_DONTWAIT | MSG_TRUNC);
        if (n >= 0 || errno == EINTR || errno == ENOBUFS) {
            geaendert = true;
            continue;
        }
        return geaendert;
    }
}

std::string PppLinkAbfrage::einzigerLink() {
    // Reports read before the list: one that comes during it waits for the
    // next query.
    if (!linksGeaendert()) return link_;
    link_ = linksAuflisten();
    gemerkt_ = meldungen_ >= 0 && netlink_ >= 0;
    return link_;
}

// Asks the kernel for its links (rtnetlink, one dump on a socket kept open):
// getifaddrs would open a socket, and list every address and every link's
// statistics besides. The link type and flags come with the dump.
std::string PppLinkAbfrage::linksAuflisten() {
    if (netlink_ < 0) netlink_ = ::socket(AF_NETLINK, SOCK_RAW | SOCK_CLOEXEC, NETLINK_ROUTE);
    if (netlink_ < 0) return {};
    LinkAnfrage anfrage{};
    anfrage.kopf.nlmsg_len = sizeof anfrage;
    anfrage.kopf.nlmsg_type = RTM_GETLINK;
    anfrage.kopf.nlmsg_flags = NLM_F_REQUEST | NLM_F_DUMP;
    anfrage.kopf.nlmsg_seq = ++folge_;
    anfrage.link.ifi_family = AF_UNSPEC;
    anfrage.maskeKopf.rta_len = RTA_LENGTH(sizeof anfrage.maske);
    anfrage.maskeKopf.rta_type = IFLA_EXT_MASK;
    anfrage.maske = RTEXT_FILTER_SKIP_STATS;
    sockaddr_nl kern{};
    kern.nl_family = AF_NETLINK;
    if (::sendto(netlink_, &anfrage, sizeof anfrage, 0, reinterpret_cast<sockaddr*>(&kern),
                 sizeof kern) != static_cast<ssize_t>(sizeof anfrage)) {
        schliessen();
        return {};
    }

    int links = 0;
    std::string name;
    // The kernel makes no dump message larger than 32 KiB: none is cut here.
    alignas(nlmsghdr) char puffer[32768];
    for (;;) {
        const ssize_t n = ::recv(netlink_, puffer, sizeof puffer, 0);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // A socket that lost its place in a dump is no use for the next one.
            schliessen();
            return {};
        }
        auto rest = static_cast<unsigned>(n);
        for (auto* m = reinterpret_cast<nlmsghdr*>(puffer); NLMSG_OK(m, rest);
             m = NLMSG_NEXT(m, rest)) {
            if (m->nlmsg_seq != folge_) continue; // left over from an earlier dump
            if (m->nlmsg_type == NLMSG_DONE) return links == 1 ? name : std::string();
            if (m->nlmsg_type == NLMSG_ERROR) {
                schliessen();
                return {};
            }
            if (m->nlmsg_type != RTM_NEWLINK) continue;
            const auto* link = static_cast<const ifinfomsg*>(NLMSG_DATA(m));
            if (link->ifi_type != ARPHRD_PPP || !(link->ifi_flags & IFF_UP) ||
                (link->ifi_flags & IFF_LOOPBACK))
                continue;
            ++links;
            auto laenge = static_cast<unsigned>(IFLA_PAYLOAD(m));
            for (auto* a = IFLA_RTA(link); RTA_OK(a, laenge); a = RTA_NEXT(a, laenge))
                if (a->rta_type == IFLA_IFNAME)
                    name.assign(static_cast<const char*>(RTA_DATA(a)),
                                ::strnlen(static_cast<const char*>(RTA_DATA(a)), RTA_PAYLOAD(a)));
        }
    }
}

int PppLinkAbfrage::linkIndex() {
    const std::string name = einzigerLink();
    return name.empty() ? 0 : static_cast<int>(::if_nametoindex(name.c_str()));
}

QString PppLinkAbfrage::ipText() {
    const std::string name = einzigerLink();
    if (name.empty() || name.size() >= IFNAMSIZ) return {};
    // The link's first IPv4 address, as the interface list would give it.
    if (ioctl_ < 0) ioctl_ = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (ioctl_ < 0) return {};
    ifreq frage{};
    std::memcpy(frage.ifr_name, name.c_str(), name.size() + 1);
    if (::ioctl(ioctl_, SIOCGIFADDR, &frage) != 0 || frage.ifr_addr.sa_family != AF_INET) return {};
    char text[INET_ADDRSTRLEN];
    const auto* in = reinterpret_cast<const sockaddr_in*>(&frage.ifr_addr);
    if (!::inet_ntop(AF_INET, &in->sin_addr, text, sizeof text)) return {};
    return QString::fromLatin1(text);
}

} // namespace kk
