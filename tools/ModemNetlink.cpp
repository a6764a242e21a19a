/*
 * Talks to the kernel's rtnetlink interface to create, mark, inspect and remove links. Anfrage
 * assembles one message in a growing buffer, senden opens a socket for it, sends it and reads a
 * single answer, and the public functions map that to an errno or a LinkInfo. Except when a pair
 * is created, a link is looked up by name first and then addressed by its index.
 */
#include "ModemNetlink.h"

#include <linux/if_link.h>
#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <linux/veth.h>
#include <net/if.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace modem {

namespace {

// A request under construction: header, ifinfomsg, attributes.
class Anfrage {
public:
    // The buffer starts as a zeroed header plus ifinfomsg, so fields not set here are 0. An index
    // of 0 names no existing link, as creating one needs.
    Anfrage(uint16_t typ, uint16_t flags, int index) : daten_(NLMSG_SPACE(sizeof(ifinfomsg))) {
        kopf()->nlmsg_type = typ;
        kopf()->nlmsg_flags = static_cast<uint16_t>(NLM_F_REQUEST | flags);
        kopf()->nlmsg_seq = 1;
        auto* info = static_cast<ifinfomsg*>(NLMSG_DATA(kopf()));
        info->ifi_family = AF_UNSPEC;
        info->ifi_index = index;
        kopf()->nlmsg_len = static_cast<uint32_t>(daten_.size());
    }
    void attribut(uint16_t typ, const void* wert, size_t laenge) {
        // An offset, not a pointer: the resize may move the buffer. For the same reason kopf() is
        // worked out anew at each use.
        const size_t anfang = daten_.size();
        daten_.resize(anfang + RTA_SPACE(laenge));
        auto* a = reinterpret_cast<rtattr*>(daten_.data() + anfang);
        a->rta_type = typ;
        // The length leaves out the padding that the buffer does hold. "veth" with its NUL is 5
        // bytes: rta_len is 9, while 12 bytes are added.
        a->rta_len = static_cast<uint16_t>(RTA_LENGTH(laenge));
        if (laenge) std::memcpy(RTA_DATA(a), wert, laenge);
        kopf()->nlmsg_len = static_cast<uint32_t>(daten_.size());
    }
    void text(uint16_t typ, const std::string& wert) {
        attribut(typ, wert.c_str(), wert.size() + 1);
    }
    // A nested attribute: its contents follow until `schliessen`.
    size_t oeffnen(uint16_t typ) {
        const size_t anfang = daten_.size();
        attribut(typ, nullptr, 0);
        return anfang;
    }
    void schliessen(size_t anfang) {
        // Everything appended since oeffnen becomes the content, so nested attributes must be
        // closed from the inside out, before a sibling is added.
        reinterpret_cast<rtattr*>(daten_.data() + anfang)->rta_len =
            static_cast<uint16_t>(daten_.size() - anfang);
    }
    // Room for a plain struct inside the request (the peer's ifinfomsg).
    void leer(size_t laenge) {
        daten_.resize(daten_.size() + NLMSG_ALIGN(laenge));
        kopf()->nlmsg_len = static_cast<uint32_t>(daten_.size());
    }
    const std::vector<char>& daten() const { return daten_; }

private:
    nlmsghdr* kopf() { return reinterpret_cast<nlmsghdr*>(daten_.data()); }
    std::vector<char> daten_;
};

// Sends the request; 0 or an errno. `antwort` gets the first answer that is
// not an acknowledgement.
int senden(const Anfrage& anfrage, std::vector<char>* antwort = nullptr) {
    const int fd = ::socket(AF_NETLINK, SOCK_RAW | SOCK_CLOEXEC, NETLINK_ROUTE);
    if (fd < 0) return errno;
    sockaddr_nl kernel{};
    kernel.nl_family = AF_NETLINK;
    const auto& d = anfrage.daten();
    if (::sendto(fd, d.data(), d.size(), 0, reinterpret_cast<const sockaddr*>(&kernel),
                 sizeof kernel) < 0) {
        // Saved first, since close may overwrite errno.
        const int e = errno;
        ::close(fd);
        return e;
    }
    std::vector<char> puffer(32 * 1024);
    // Stays in place when the answer is empty or too short to be a netlink message.
    int ergebnis = EIO;
    const ssize_t n = ::recv(fd, puffer.data(), puffer.size(), 0);
    if (n > 0) {
        const auto* h = reinterpret_cast<const nlmsghdr*>(puffer.data());
        if (NLMSG_OK(h, static_cast<unsigned>(n))) {
            if (h->nlmsg_type == NLMSG_ERROR) {
                // An acknowledgement is an error message with code 0. Real errors arrive negated:
                // -17 becomes 17, EEXIST.
                ergebnis = -static_cast<const nlmsgerr*>(NLMSG_DATA(h))->error;
            } else {
                ergebnis = 0;
                // NLMSG_OK has checked that nlmsg_len fits within the bytes received, so the copy
                // stays inside the buffer.
                if (antwort) antwort->assign(puffer.data(), puffer.data() + h->nlmsg_len);
            }
        }
    } else if (n < 0) {
        ergebnis = errno;
    }
    ::close(fd);
    return ergebnis;
}

int indexVon(const std::string& name) {
    return static_cast<int>(::if_nametoindex(name.c_str()));
}

std::string textVon(const rtattr* a) {
    const char* anfang = static_cast<const char*>(RTA_DATA(a));
    // Bounded by the payload, so text without a closing NUL is not read past its end.
    return std::string(anfang, ::strnlen(anfang, RTA_PAYLOAD(a)));
}

} // namespace

LinkInfo linkInfo(const std::string& name) {
    LinkInfo info;
    const int index = indexVon(name);
    if (index == 0) return info;
    std::vector<char> antwort;
    // No acknowledgement is requested, so the one answer read is the link itself or an error.
    if (senden(Anfrage(RTM_GETLINK, 0, index), &antwort) != 0 || antwort.empty()) return info;
    const auto* h = reinterpret_cast<const nlmsghdr*>(antwort.data());
    if (h->nlmsg_type != RTM_NEWLINK) return info;
    info.da = true;
    const auto* ifi = static_cast<const ifinfomsg*>(NLMSG_DATA(h));
    int rest = static_cast<int>(IFLA_PAYLOAD(h));
    int gegenstueck = 0;
    bool fremdesNetz = false;
    for (const rtattr* a = IFLA_RTA(ifi); RTA_OK(a, rest); a = RTA_NEXT(a, rest)) {
        if (a->rta_type == IFLA_IFALIAS) info.alias = textVon(a);
        if (a->rta_type == IFLA_LINK && RTA_PAYLOAD(a) >= sizeof(int))
            std::memcpy(&gegenstueck, RTA_DATA(a), sizeof gegenstueck);
        // The peer's index counts in its own namespace. If that is another one, the same number
        // here could belong to an unrelated link.
        if (a->rta_type == IFLA_LINK_NETNSID) fremdesNetz = true;
        if (a->rta_type != IFLA_LINKINFO) continue;
        int innenRest = static_cast<int>(RTA_PAYLOAD(a));
        for (const rtattr* i = static_cast<const rtattr*>(RTA_DATA(a)); RTA_OK(i, innenRest);
             i = RTA_NEXT(i, innenRest))
            if (i->rta_type == IFLA_INFO_KIND) info.art = textVon(i);
    }
    // Decided after the loop, because kind, peer and namespace are separate attributes and their
    // order should not matter.
    if (info.art == "veth" && !fremdesNetz) info.gegenstueck = gegenstueck;
    return info;
}

int vethAnlegen(const std::string& name, const std::string& gegenstueck) {
    // NLM_F_EXCL makes a name already in use fail with EEXIST instead of changing that link.
    Anfrage a(RTM_NEWLINK, NLM_F_CREATE | NLM_F_EXCL | NLM_F_ACK, 0);
    a.text(IFLA_IFNAME, name);
    const size_t info = a.oeffnen(IFLA_LINKINFO);
    a.text(IFLA_INFO_KIND, "veth");
    const size_t daten = a.oeffnen(IFLA_INFO_DATA);
    const size_t peer = a.oeffnen(VETH_INFO_PEER);
    // The peer's attributes are preceded by an ifinfomsg of its own; left at zero, it lets the
    // kernel choose the index.
    a.leer(sizeof(ifinfomsg));
    a.text(IFLA_IFNAME, gegenstueck);
    a.schliessen(peer);
    a.schliessen(daten);
    a.schliessen(info);
    return senden(a);
}

int aliasSetzen(const std::string& name, const std::string& alias) {
    const int index = indexVon(name);
    if (index == 0) return ENODEV;
    Anfrage a(RTM_NEWLINK, NLM_F_ACK, index);
    a.text(IFLA_IFALIAS, alias);
    return senden(a);
}

int linkEntfernen(const std::string& name) {
    const int index = indexVon(name);
    if (index == 0) return ENODEV;
    return senden(Anfrage(RTM_DELLINK, NLM_F_ACK, index));
}

} // namespace modem
