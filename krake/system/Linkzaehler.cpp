#include "Linkzaehler.h"

#include <linux/if_link.h>
#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>

namespace kk {

namespace {

// A link's answer carries its whole description, some kilobytes.
constexpr size_t kPuffer = 32 * 1024;
constexpr size_t kStaende = 8;
// A link leaves the kernel's list a moment before its removal message is
// sent: that moment, not more, is waited for.
constexpr int kAbschiedMs = 250;

int netlinkSocket(unsigned gruppen) {
    const int fd = ::socket(AF_NETLINK, SOCK_RAW | SOCK_CLOEXEC, NETLINK_ROUTE);
    if (fd < 0) return -1;
    sockaddr_nl adresse{};
    adresse.nl_family = AF_NETLINK;
    adresse.nl_groups = gruppen;
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&adresse), sizeof adresse) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// A link's index and counters from its description (RTM_NEWLINK, RTM_DELLINK).
bool zaehlerAus(const nlmsghdr* h, int& index, Volumen& zaehler) {
    if (h->nlmsg_len < NLMSG_LENGTH(sizeof(ifinfomsg))) return false;
    const auto* info = static_cast<const ifinfomsg*>(NLMSG_DATA(h));
    index = info->ifi_index;
    int rest = static_cast<int>(IFLA_PAYLOAD(h));
    for (const rtattr* a = IFLA_RTA(info); RTA_OK(a, rest); a = RTA_NEXT(a, rest)) {
        if (a->rta_type != IFLA_STATS64 || RTA_PAYLOAD(a) < sizeof(rtnl_link_stats64)) continue;
        rtnl_link_stats64 s;
        std::memcpy(&s, RTA_DATA(a), sizeof s); // the attribute is only 4-aligned
        zaehler = {s.rx_bytes, s.tx_bytes};
        return true;
    }
    return false;
}

} // namespace

Linkzaehler::Linkzaehler() : puffer_(kPuffer) {
    anfrage_ = netlinkSocket(0);
    meldungen_ = netlinkSocket(RTMGRP_LINK);
    // The kernel answers within the request; this only bounds a surprise.
    timeval frist{0, 200 * 1000};
    if (anfrage_ >= 0) ::setsockopt(anfrage_, SOL_SOCKET, SO_RCVTIMEO, &frist, sizeof frist);
}

Linkzaehler::~Linkzaehler() {
    if (anfrage_ >= 0) ::close(anfrage_);
    if (meldungen_ >= 0) ::close(meldungen_);
}

std::optional<Volumen> Linkzaehler::lesen(int index) {
    if (index <= 0) return std::nullopt;
    // Removals queued before the question are taken first, so none is taken
    // later for a link that answers now under the same index.
    meldungenLesen();
    Volumen zaehler;
    switch (fragen(index, zaehler)) {
    case Antwort::Zaehler:
        merken(index, zaehler, false);
        return zaehler;
    case Antwort::Fehler:
        return std::nullopt;
    case Antwort::KeinLink:
        break;
    }
    const Stand* s = stand(index);
    if (!s) return std::nullopt;
    if (!s->weg) meldungenLesen(index, kAbschiedMs);
    // Without its removal message, the counters last read are the best known.
    return stand(index)->zaehler;
}

Linkzaehler::Antwort Linkzaehler::fragen(int index, Volumen& zaehler) {
    if (anfrage_ < 0) return Antwort::Fehler;
    struct {
        nlmsghdr kopf;
        ifinfomsg info;
    } frage{};
    frage.kopf.nlmsg_len = sizeof frage;
    frage.kopf.nlmsg_type = RTM_GETLINK;
    frage.kopf.nlmsg_flags = NLM_F_REQUEST;
    frage.kopf.nlmsg_seq = ++seq_;
    frage.info.ifi_family = AF_UNSPEC;
    frage.info.ifi_index = index;
    sockaddr_nl kernel{};
    kernel.nl_family = AF_NETLINK;
    if (::sendto(anfrage_, &frage, sizeof frage, 0, reinterpret_cast<const sockaddr*>(&kernel),
                 sizeof kernel) != static_cast<ssize_t>(sizeof frage))
        return Antwort::Fehler;

    // Answers to earlier questions that timed out are passed over.
    for (;;) {
        const ssize_t n = ::recv(anfrage_, puffer_.data(), puffer_.size(), 0);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return Antwort::Fehler;
        int rest = static_cast<int>(n);
        for (auto* h = reinterpret_cast<const nlmsghdr*>(puffer_.data()); NLMSG_OK(h, rest);
             h = NLMSG_NEXT(h, rest)) {
            if (h->nlmsg_seq != seq_) continue;
            if (h->nlmsg_type == NLMSG_ERROR) {
                if (h->nlmsg_len < NLMSG_LENGTH(sizeof(nlmsgerr))) return Antwort::Fehler;
                const int fehler = static_cast<const nlmsgerr*>(NLMSG_DATA(h))->error;
                return fehler == -ENODEV ? Antwort::KeinLink : Antwort::Fehler;
            }
            int gefunden = 0;
            if (h->nlmsg_type == RTM_NEWLINK && zaehlerAus(h, gefunden, zaehler) &&
                gefunden == index)
                return Antwort::Zaehler;
            return Antwort::Fehler;
        }
    }
}

void Linkzaehler::meldungenLesen(int index, int wartenMs) {
    if (meldungen_ < 0) return;
    using Uhr = std::chrono::steady_clock;
    const auto ende = Uhr::now() + std::chrono::milliseconds(wartenMs);
    bool gefunden = false;
    while (!gefunden) {
        const ssize_t n = ::recv(meldungen_, puffer_.data(), puffer_.size(), MSG_DONTWAIT);
        if (n < 0) {
            // A full queue (ENOBUFS) lost messages of links not asked about
            // meanwhile: the queue is emptied at every read.
            if (errno == EINTR || errno == ENOBUFS) continue;
            if (errno != EAGAIN && errno != EWOULDBLOCK) return;
            const auto bleibt =
                std::chrono::duration_cast<std::chrono::milliseconds>(ende - Uhr::now()).count();
            if (index <= 0 || bleibt <= 0) return;
            pollfd p{meldungen_, POLLIN, 0};
            if (::poll(&p, 1, static_cast<int>(bleibt) + 1) <= 0) return;
            continue;
        }
        int rest = static_cast<int>(n);
        for (auto* h = reinterpret_cast<const nlmsghdr*>(puffer_.data()); NLMSG_OK(h, rest);
             h = NLMSG_NEXT(h, rest)) {
            int welcher = 0;
            Volumen zaehler;
            if (h->nlmsg_type != RTM_DELLINK || !zaehlerAus(h, welcher, zaehler)) continue;
            const Stand* s = stand(welcher);
            if (!s) continue; // never read here: nobody asks for it
            // One link's counters never fall. Some drivers (veth) let go of
            // a part before the message is made: that part stays as last read.
            if (!s->weg)
                zaehler = {std::max(zaehler.runter, s->zaehler.runter),
                           std::max(zaehler.hoch, s->zaehler.hoch)};
            merken(welcher, zaehler, true);
            if (welcher == index) gefunden = true;
        }
    }
}

Linkzaehler::Stand* Linkzaehler::stand(int index) {
    const auto s = std::find_if(staende_.begin(), staende_.end(),
                                [index](const Stand& s) { return s.index == index; });
    return s == staende_.end() ? nullptr : &*s;
}

void Linkzaehler::merken(int index, const Volumen& zaehler, bool weg) {
    if (Stand* s = stand(index)) {
        s->zaehler = zaehler;
        s->weg = weg;
        return;
    }
    if (staende_.size() == kStaende) staende_.erase(staende_.begin());
    staende_.push_back({index, zaehler, weg});
}

} // namespace kk
