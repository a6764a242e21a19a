/*
 * Moves a requested number of bytes through a link in both directions, so that its traffic
 * counters have something to count. Totals are split into packet sizes that include the headers.
 * Downward, hand-built UDP packets enter at the far end and end in a sink socket; upward, an
 * ordinary UDP socket sends and the far end confirms each packet by reading it. The tun variant
 * uses the tun descriptor as the far end, the veth variant a raw socket on the peer. The achieved
 * amounts grow packet by packet, so after a failure they show how far it got.
 */
#include "ModemVerkehr.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <linux/if_packet.h>
#include <net/ethernet.h>
#include <net/if.h>
#include <net/if_arp.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <vector>

namespace modem {

namespace {

// IPv4 header plus UDP header: 28 bytes is the smallest packet possible on tun, and 42 with the
// Ethernet header on veth.
constexpr size_t kIpUdp = 20 + 8;
constexpr size_t kEthernet = 14;
constexpr size_t kMtu = 1500;
constexpr uint16_t kZielport = 9; // discard
// How long the far end waits for the stack's next packet.
constexpr int kWartenMs = 5000;
// How often a packet the link dropped is tried again, 1 ms apart.
constexpr int kVersuche = 3000;

// Returns 1 so that callers can report and leave in one statement.
int fehler(const std::string& text) {
    std::fprintf(stderr, "fake-modem: %s\n", text.c_str());
    return 1;
}

// Reads errno, so nothing that may change it should come between the failed call and this one.
int systemFehler(const std::string& was) {
    return fehler(was + ": " + std::strerror(errno));
}

// Owns a descriptor and closes it on every way out of the scope. Copying is barred because two
// owners would close the same number twice. A negative value is allowed and means nothing was
// opened.
class Fd {
public:
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd() {
        if (fd_ >= 0) ::close(fd_);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int fd() const { return fd_; }

private:
    int fd_;
};

// `gesamt` bytes as packets from `klein` to `gross` bytes each, nearly equal.
bool aufteilen(unsigned long long gesamt, size_t klein, size_t gross, std::vector<size_t>& teile) {
    teile.clear();
    // Nothing to send is a success with no packets, unlike an amount too small for one packet.
    if (gesamt == 0) return true;
    if (gesamt < klein) return false;
    // Rounds up, then spreads the remainder over the first packets: 3100 bytes at no more than
    // 1500 give n = 3 and the sizes 1034, 1033, 1033. Taking full packets first could leave a last
    // one smaller than its own headers.
    const unsigned long long n = (gesamt + gross - 1) / gross;
    for (unsigned long long i = 0; i < n; ++i)
        teile.push_back(static_cast<size_t>(gesamt / n + (i < gesamt % n ? 1 : 0)));
    return true;
}

bool teileFuer(const char* richtung, unsigned long long gesamt, size_t klein, size_t gross,
               std::vector<size_t>& teile) {
    if (aufteilen(gesamt, klein, gross, teile)) return true;
    fehler(std::string(richtung) + ": weniger als " + std::to_string(klein) +
           " Bytes passen in kein Paket (0 oder mindestens " + std::to_string(klein) + ")");
    return false;
}

// The Internet checksum: big-endian 16-bit words are added, carries folded back in and the result
// inverted. For the words 0x4500 and 0xC000 the sum is 0x10500, folded 0x0501, inverted 0xFAFE.
uint16_t pruefsumme(const uint8_t* daten, size_t laenge) {
    uint32_t summe = 0;
    for (size_t i = 0; i + 1 < laenge; i += 2)
        summe += static_cast<uint32_t>(daten[i] << 8 | daten[i + 1]);
    // An odd last byte counts as the high half of a word padded with zero.
    if (laenge & 1) summe += static_cast<uint32_t>(daten[laenge - 1] << 8);
    // A loop, since adding the carry can itself produce another one.
    while (summe >> 16)
        summe = (summe & 0xFFFF) + (summe >> 16);
    return static_cast<uint16_t>(~summe);
}

// An IPv4 packet of `laenge` bytes carrying UDP.
std::vector<uint8_t> udpPaket(in_addr von, in_addr an, uint16_t anPort, size_t laenge) {
    // `laenge` has to cover both headers, at least 28; the sizes from teileFuer guarantee that.
    // Bytes not set below stay 0, the payload included.
    std::vector<uint8_t> p(laenge, 0);
    // Version 4 and a header of 5 words of 4 bytes, hence the fixed 20 below.
    p[0] = 0x45;
    p[2] = static_cast<uint8_t>(laenge >> 8);
    p[3] = static_cast<uint8_t>(laenge);
    p[6] = 0x40; // don't fragment
    p[8] = 64;
    p[9] = IPPROTO_UDP;
    std::memcpy(&p[12], &von, 4);
    std::memcpy(&p[16], &an, 4);
    // Has to come after the other header fields are filled and while the checksum's own two bytes
    // are still zero.
    const uint16_t kopf = pruefsumme(p.data(), 20);
    p[10] = static_cast<uint8_t>(kopf >> 8);
    p[11] = static_cast<uint8_t>(kopf);
    // The UDP length includes its 8-byte header: a packet of 28 bytes gives 8 and carries no data.
    const size_t udp = laenge - 20;
    p[20] = static_cast<uint8_t>(kZielport >> 8); // from "discard"
    p[21] = static_cast<uint8_t>(kZielport);
    p[22] = static_cast<uint8_t>(anPort >> 8);
    p[23] = static_cast<uint8_t>(anPort);
    p[24] = static_cast<uint8_t>(udp >> 8);
    p[25] = static_cast<uint8_t>(udp); // checksum 0: none, as IPv4 allows
    return p;
}

bool adresse(const std::string& name, unsigned long nr, in_addr& wert) {
    const int s = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (s < 0) return false;
    ifreq r{};
    // The structure was zeroed and one byte is left over, so the name stays terminated even when
    // it is cut.
    std::strncpy(r.ifr_name, name.c_str(), IFNAMSIZ - 1);
    const bool ok = ::ioctl(s, nr, &r) == 0;
    ::close(s);
    // The members of ifreq share a union, so ifr_addr also reads the answer to SIOCGIFDSTADDR.
    if (ok) wert = reinterpret_cast<const sockaddr_in*>(&r.ifr_addr)->sin_addr;
    return ok;
}

bool hardware(const std::string& name, uint8_t mac[ETH_ALEN]) {
    const int s = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (s < 0) return false;
    ifreq r{};
    std::strncpy(r.ifr_name, name.c_str(), IFNAMSIZ - 1);
    const bool ok = ::ioctl(s, SIOCGIFHWADDR, &r) == 0;
    ::close(s);
    if (ok) std::memcpy(mac, r.ifr_hwaddr.sa_data, ETH_ALEN);
    return ok;
}

// The far end's address on a veth link: its permanent neighbour entry,
// which the fake modem made with the link.
bool nachbar(const std::string& name, in_addr& wert) {
    std::ifstream arp("/proc/net/arp");
    std::string zeile;
    // Skips the line of column headings.
    std::getline(arp, zeile);
    while (std::getline(arp, zeile)) {
        std::istringstream teile(zeile);
        std::string ip, typ, flags, mac, maske, geraet;
        teile >> ip >> typ >> flags >> mac >> maske >> geraet;
        // The flags are hexadecimal text: 0x6 is a complete, permanent entry and passes, 0x2 is
        // complete but learned and is skipped.
        if (geraet != name || !(std::stoul(flags, nullptr, 16) & ATF_PERM)) continue;
        return ::inet_pton(AF_INET, ip.c_str(), &wert) == 1;
    }
    return false;
}

// A UDP socket on `lokal` that takes in what comes down, so the stack answers
// nothing (no "port unreachable" going up).
int senke(in_addr lokal, uint16_t& port) {
    const int s = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (s < 0) return -1;
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr = lokal;
    socklen_t laenge = sizeof a;
    // Port 0 lets the kernel pick a free one; getsockname then reads back which it was.
    if (::bind(s, reinterpret_cast<const sockaddr*>(&a), sizeof a) != 0 ||
        ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &laenge) != 0) {
        ::close(s);
        return -1;
    }
    // Kept in host order, because udpPaket splits the number into bytes itself.
    port = ntohs(a.sin_port);
    return s;
}

// The packets the link `name` dropped on their way out: a link whose carrier
// has just come does so until the kernel has switched its queue on.
unsigned long long verworfen(const std::string& name) {
    std::ifstream dev("/proc/net/dev");
    std::string zeile;
    while (std::getline(dev, zeile)) {
        const size_t doppelpunkt = zeile.find(':');
        // The heading lines have no colon and are passed over here.
        if (doppelpunkt == std::string::npos) continue;
        std::istringstream kopf(zeile.substr(0, doppelpunkt));
        std::string geraet;
        kopf >> geraet;
        if (geraet != name) continue;
        std::istringstream werte(zeile.substr(doppelpunkt + 1));
        unsigned long long wert = 0;
        // Eight receive columns come first, then bytes, packets, errors and drops on sending.
        for (int i = 0; i < 12; ++i)
            werte >> wert; // the 12th: dropped on sending
        return wert;
    }
    return 0;
}

// Sends one packet over `geraet` until the link took it: a dropped one
// counted nowhere and goes again.
template <typename Senden> bool zustellen(const std::string& geraet, Senden senden) {
    for (int versuch = 0; versuch < kVersuche; ++versuch) {
        // A send can succeed although the link then drops the packet, so the drop counter is
        // compared before and after.
        const unsigned long long vorher = verworfen(geraet);
        // A real send error ends the attempts at once, with errno left for the caller's message.
        if (!senden()) return false;
        if (verworfen(geraet) == vorher) return true;
        ::usleep(1000);
    }
    // After drops alone no call has failed, yet callers report through systemFehler, so a fitting
    // errno is set here.
    errno = ENOBUFS;
    return false;
}

// Called after each packet going down, so that payloads do not pile up in the sink's buffer.
// MSG_DONTWAIT ends the loop instead of waiting for more.
void leeren(int s) {
    char puffer[2048];
    while (::recv(s, puffer, sizeof puffer, MSG_DONTWAIT) > 0) {
    }
}

// Sends the stack's packets one at a time to the far end and waits for each:
// what `lesen` took counts, nothing is lost in a full queue.
template <typename Lesen>
int hochSenden(const std::string& name, const std::vector<size_t>& teile, size_t kopf, in_addr an,
               int warteFd, Lesen lesen, unsigned long long& gelesen) {
    Fd s(::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0));
    if (s.fd() < 0) return systemFehler("Socket");
    sockaddr_in ziel{};
    ziel.sin_family = AF_INET;
    ziel.sin_addr = an;
    ziel.sin_port = htons(kZielport);
    std::vector<char> nutzlast(kMtu);
    // Starts at 0 and is compared with `gelesen`, so the caller's count must be 0 on entry;
    // otherwise the wait would end too early.
    unsigned long long gesendet = 0;
    for (size_t teil : teile) {
        if (!zustellen(name, [&] {
                // The stack adds the headers itself: a share of 1500 on tun is 1472 bytes of
                // payload, as is one of 1514 on veth.
                return ::sendto(s.fd(), nutzlast.data(), teil - kopf, 0,
                                reinterpret_cast<const sockaddr*>(&ziel), sizeof ziel) >= 0;
            }))
            return systemFehler("Senden über " + name);
        gesendet += teil;
        // One deadline for each packet, fixed before the loop, so that wakeups do not extend the
        // wait.
        const auto ende = std::chrono::steady_clock::now() + std::chrono::milliseconds(kWartenMs);
        // The far end counts whatever it reads, including packets the stack sends on its own, so
        // the count may pass the target.
        while (gelesen < gesendet) {
            const auto bleibt = std::chrono::duration_cast<std::chrono::milliseconds>(
                                    ende - std::chrono::steady_clock::now())
                                    .count();
            pollfd p{warteFd, POLLIN, 0};
            // A remainder of 0 or less must not reach poll, where a negative timeout means waiting
            // forever.
            if (bleibt <= 0 || ::poll(&p, 1, static_cast<int>(bleibt)) <= 0)
                return fehler("die Gegenstelle hat nach " + std::to_string(gelesen) + " von " +
                              std::to_string(gesendet) + " Bytes nichts mehr erhalten");
            if (!lesen(gelesen)) return systemFehler("Lesen an der Gegenstelle");
        }
    }
    return 0;
}

} // namespace

int verkehrTun(int tun, const std::string& name, const Verkehr& soll, Verkehr& ist) {
    std::vector<size_t> runter, hoch;
    // Both directions are split before anything is sent, so an impossible amount is refused with
    // no traffic caused.
    if (!teileFuer("runter", soll.runter, kIpUdp, kMtu, runter) ||
        !teileFuer("hoch", soll.hoch, kIpUdp, kMtu, hoch))
        return 1;
    in_addr lokal{}, gegenstelle{};
    // On this point-to-point link the far end is the interface's destination address; veth takes
    // it from the neighbour table instead.
    if (!adresse(name, SIOCGIFADDR, lokal) || !adresse(name, SIOCGIFDSTADDR, gegenstelle))
        return fehler(name + " hat keine Adresse und Gegenstelle");
    uint16_t port = 0;
    Fd sk(senke(lokal, port));
    if (sk.fd() < 0) return systemFehler("Empfänger auf " + name);

    for (size_t teil : runter) {
        const std::vector<uint8_t> p = udpPaket(gegenstelle, lokal, port, teil);
        // Writing to the tun descriptor makes the packet arrive on the link as if received. It has
        // no Ethernet header, so its size is exactly the share.
        if (::write(tun, p.data(), p.size()) != static_cast<ssize_t>(p.size()))
            return systemFehler("Schreiben in " + name);
        ist.runter += teil;
        leeren(sk.fd());
    }
    // The reader below reads until nothing is left, which on a blocking descriptor would hang
    // after the last packet. The flag stays set on the caller's descriptor afterwards.
    const int flags = ::fcntl(tun, F_GETFL);
    ::fcntl(tun, F_SETFL, flags | O_NONBLOCK);
    std::vector<char> puffer(65536);
    return hochSenden(
        name, hoch, kIpUdp, gegenstelle, tun,
        [&](unsigned long long& gelesen) {
            for (;;) {
                const ssize_t n = ::read(tun, puffer.data(), puffer.size());
                if (n > 0) {
                    gelesen += static_cast<unsigned long long>(n);
                    continue;
                }
                // An empty queue is the normal end and counts as success; end of file or another
                // error does not.
                return n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
            }
        },
        ist.hoch);
}

int verkehrVeth(const std::string& name, const std::string& gegenstueck, const Verkehr& soll,
                Verkehr& ist) {
    std::vector<size_t> runter, hoch;
    // Here each share includes the Ethernet header, so sizes run from 42 to 1514 bytes.
    if (!teileFuer("runter", soll.runter, kEthernet + kIpUdp, kEthernet + kMtu, runter) ||
        !teileFuer("hoch", soll.hoch, kEthernet + kIpUdp, kEthernet + kMtu, hoch))
        return 1;
    in_addr lokal{}, gegenstelle{};
    if (!adresse(name, SIOCGIFADDR, lokal)) return fehler(name + " hat keine Adresse");
    if (!nachbar(name, gegenstelle))
        return fehler(name + " hat keine Gegenstelle (fester Nachbar-Eintrag)");
    uint8_t macLokal[ETH_ALEN], macFern[ETH_ALEN];
    // The index is needed for binding the raw socket; 0 means there is no such link in this
    // namespace.
    const int fernIndex = static_cast<int>(::if_nametoindex(gegenstueck.c_str()));
    if (!hardware(name, macLokal) || !hardware(gegenstueck, macFern) || fernIndex == 0)
        return fehler("Hardware-Adressen von " + name + " und " + gegenstueck + " fehlen");
    uint16_t port = 0;
    Fd sk(senke(lokal, port));
    if (sk.fd() < 0) return systemFehler("Empfänger auf " + name);

    // The far end: the other end of the pair, raw.
    Fd roh(::socket(AF_PACKET, SOCK_RAW | SOCK_CLOEXEC | SOCK_NONBLOCK, htons(ETH_P_ALL)));
    if (roh.fd() < 0) return systemFehler("Paket-Socket");
    // Binding to the peer's index limits the socket to that device; unbound, it would take in
    // frames from other links and count them.
    sockaddr_ll ll{};
    ll.sll_family = AF_PACKET;
    ll.sll_protocol = htons(ETH_P_ALL);
    ll.sll_ifindex = fernIndex;
    if (::bind(roh.fd(), reinterpret_cast<const sockaddr*>(&ll), sizeof ll) != 0)
        return systemFehler("Paket-Socket an " + gegenstueck);

    for (size_t teil : runter) {
        std::vector<uint8_t> rahmen(kEthernet);
        // An Ethernet frame starts with the destination, so the near end's address goes first.
        std::memcpy(&rahmen[0], macLokal, ETH_ALEN);
        std::memcpy(&rahmen[6], macFern, ETH_ALEN);
        // Byte 13 is already 0, which completes the type 0x0800.
        rahmen[12] = 0x08; // IPv4
        // The frame's 14 bytes come off the share: 1514 leaves an IP packet of 1500, and the
        // finished frame is 1514 again.
        const std::vector<uint8_t> p = udpPaket(gegenstelle, lokal, port, teil - kEthernet);
        rahmen.insert(rahmen.end(), p.begin(), p.end());
        // The phone's end drops what it cannot hand over: counted nowhere.
        if (!zustellen(gegenstueck, [&] {
                return ::send(roh.fd(), rahmen.data(), rahmen.size(), 0) ==
                       static_cast<ssize_t>(rahmen.size());
            }))
            return systemFehler("Senden an " + name);
        ist.runter += teil;
        leeren(sk.fd());
    }
    std::vector<char> puffer(65536);
    return hochSenden(
        name, hoch, kEthernet + kIpUdp, gegenstelle, roh.fd(),
        [&](unsigned long long& gelesen) {
            for (;;) {
                sockaddr_ll von{};
                socklen_t laenge = sizeof von;
                // With MSG_TRUNC the result is the frame's real length even if it exceeds the
                // buffer, so the count stays right.
                const ssize_t n = ::recvfrom(roh.fd(), puffer.data(), puffer.size(), MSG_TRUNC,
                                             reinterpret_cast<sockaddr*>(&von), &laenge);
                // The socket was opened non-blocking, so running dry shows up as EAGAIN and ends
                // the reading successfully.
                if (n < 0) return errno == EAGAIN || errno == EWOULDBLOCK;
                // Its own frames going down pass by here too.
                if (von.sll_pkttype == PACKET_OUTGOING) continue;
                gelesen += static_cast<unsigned long long>(n);
            }
        },
        ist.hoch);
}

} // namespace modem
