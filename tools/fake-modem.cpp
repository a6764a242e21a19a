// Paid links without a modem: a dial-up link (a persistent TUN device of link
// type PPP), a raw-IP mobile link (a TUN device of link type none) and USB
// tethering (a veth pair, its other end playing the phone), with addresses
// from 192.0.2.0/24. No traffic goes over them but what `verkehr` sends, of
// exactly known size. Runs only inside a network namespace of its own unless
// told otherwise, so it never touches the machine's real network by accident.
#include "ModemNetlink.h"
#include "ModemVerkehr.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <linux/ethtool.h>
#include <linux/if_tun.h>
#include <linux/sockios.h>
#include <net/if.h>
#include <net/if_arp.h>
#include <netinet/in.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr const char* kFreigabe = "--im-eigenen-netz";

void nutzung(FILE* aus) {
    std::fprintf(aus,
                 "Aufruf: fake-modem [%s] BEFEHL ...\n"
                 "  up NAME ADRESSE GEGENSTELLE\n"
                 "          PPP-Verbindung NAME (z. B. ppp0) mit Adresse und Gegenstelle\n"
                 "          aus 192.0.2.0/24 anlegen und einschalten\n"
                 "  noaddr NAME\n"
                 "          PPP-Verbindung NAME einschalten, noch ohne Adresse\n"
                 "  mobil NAME ADRESSE GEGENSTELLE\n"
                 "          Mobilfunk-Verbindung NAME (z. B. wwan0) wie ein Modem mit\n"
                 "          reinem IP: TUN-Gerät ohne Hardware-Adresse, Punkt-zu-Punkt\n"
                 "  tethering NAME ADRESSE GEGENSTELLE\n"
                 "          USB-Tethering NAME (z. B. usb0, höchstens 11 Zeichen): veth-Paar,\n"
                 "          das andere Ende NAME-tel spielt das Telefon; NAME bekommt\n"
                 "          ADRESSE/24, das Telefon ist GEGENSTELLE (fester Nachbar-Eintrag)\n"
                 "  verkehr NAME RUNTER HOCH\n"
                 "          RUNTER Bytes kommen über NAME herein, HOCH Bytes schickt der\n"
                 "          Rechner hinaus, die Gegenstelle liest sie; um genau so viel\n"
                 "          wachsen die Zähler von NAME (IPv4-Pakete, bei Tethering\n"
                 "          Ethernet-Rahmen; je Richtung 0 oder mindestens 28 bzw. 42 Bytes).\n"
                 "          Ausgabe: \"runter R hoch H\", was wirklich ging. Eigener Verkehr\n"
                 "          des Rechners (IPv6) kommt hinzu: für genaue Zahlen IPv6 im\n"
                 "          Namensraum abschalten (sysctl net.ipv6.conf.all.disable_ipv6=1\n"
                 "          und net.ipv6.conf.default.disable_ipv6=1, vor dem Anlegen).\n"
                 "  down NAME\n"
                 "          Verbindung NAME entfernen (jede Art; Tethering mit dem Telefon)\n"
                 "Läuft nur in einem eigenen Netzwerk-Namensraum (z. B. unter unshare -n);\n"
                 "%s erlaubt es im Netzwerk des Rechners. Braucht root oder CAP_NET_ADMIN.\n",
                 kFreigabe, kFreigabe);
}

int fehler(const std::string& text) {
    std::fprintf(stderr, "fake-modem: %s\n", text.c_str());
    return 1;
}

int systemFehler(const std::string& was) {
    const int e = errno;
    std::string text = was + ": " + std::strerror(e);
    if (e == EPERM || e == EACCES) text += " (fake-modem braucht root oder CAP_NET_ADMIN)";
    return fehler(text);
}

// Where udev does not run (containers, chroots), /dev/net/tun keeps the
// kernel's mode 0600: then its mode is the cause, not missing rights.
void tunRechteFehler() {
    struct stat st {};
    if (::stat("/dev/net/tun", &st) != 0 || (st.st_mode & 006) == 006) {
        systemFehler("/dev/net/tun lässt sich nicht öffnen");
        return;
    }
    std::fprintf(stderr,
                 "fake-modem: /dev/net/tun lässt sich nicht öffnen: das Gerät hat die Rechte "
                 "%04o, nur sein Besitzer darf es öffnen (root eines eigenen "
                 "Benutzer-Namensraums, unshare -r, nicht).\n"
                 "Wo udev nicht läuft (Container, chroot), bleibt es so. Starten Sie "
                 "fake-modem dann aus einer root-Shell in einem eigenen Netzwerk-Namensraum "
                 "(unshare -n) oder geben Sie das Gerät frei (chmod 0666 /dev/net/tun).\n",
                 static_cast<unsigned>(st.st_mode & 07777));
}

std::string netzVon(const std::string& prozess) {
    char ziel[64];
    const ssize_t n = ::readlink(("/proc/" + prozess + "/ns/net").c_str(), ziel, sizeof ziel - 1);
    return n > 0 ? std::string(ziel, static_cast<size_t>(n)) : std::string();
}

int elternVon(int pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string zeile;
    while (std::getline(status, zeile))
        if (zeile.rfind("PPid:", 0) == 0) return std::atoi(zeile.c_str() + 5);
    return 0;
}

// In a user namespace of its own, the process has no rights over the
// machine's network, whichever network namespace it is in.
bool eigenerBenutzerraum() {
    std::ifstream karte("/proc/self/uid_map");
    unsigned long innen = 1, aussen = 1, anzahl = 0;
    karte >> innen >> aussen >> anzahl;
    return karte && !(innen == 0 && aussen == 0 && anzahl == 4294967295ul);
}

bool istPpp(int sock, const std::string& name);
ifreq anfrage(const std::string& name);

bool istTun(int sock, const std::string& name) {
    ethtool_drvinfo info{};
    info.cmd = ETHTOOL_GDRVINFO;
    ifreq r = anfrage(name);
    r.ifr_data = reinterpret_cast<char*>(&info);
    return ::ioctl(sock, SIOCETHTOOL, &r) == 0 && std::strcmp(info.driver, "tun") == 0;
}

// A fake dial-up link is a TUN device of link type PPP (a real one, pppd's,
// has another driver). The other kinds carry the fake modem's mark; a veth
// only with both ends here.
bool istAttrappe(int sock, const std::string& name) {
    if (istPpp(sock, name)) return istTun(sock, name);
    const modem::LinkInfo info = modem::linkInfo(name);
    if (info.alias != modem::kMarke) return false;
    return info.art == "veth" ? info.gegenstueck != 0 : istTun(sock, name);
}

// True when the namespace holds no interface but the loopback and fake
// modems: there is no real network here to touch, whoever made it. This
// needs neither init's namespace nor our ancestors, which a namespace whose
// maker was re-parented (or a PID namespace of its own) may hide.
bool keinEchtesNetz() {
    const int sock = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (sock < 0) return false;
    struct if_nameindex* liste = ::if_nameindex();
    bool nurAttrappen = liste != nullptr;
    for (struct if_nameindex* i = liste; nurAttrappen && i && i->if_index != 0; ++i) {
        const std::string name = i->if_name;
        if (name != "lo" && !istAttrappe(sock, name)) nurAttrappen = false;
    }
    if (liste) ::if_freenameindex(liste);
    ::close(sock);
    return nurAttrappen;
}

// True when this process provably runs in another network namespace than the
// machine's own. Where init's namespace cannot be read, the kernel's fixed
// number of the initial namespace, our user namespace and the namespaces of
// our ancestors decide.
bool imEigenenNetz() {
    if (keinEchtesNetz()) return true;
    const std::string eigenes = netzVon("self");
    if (eigenes.empty()) return false;
    const std::string anfang = netzVon("1");
    if (!anfang.empty()) return eigenes != anfang;
    if (eigenes == "net:[" + std::to_string(0xEFFFFFF9u) + "]") return false;
    if (eigenerBenutzerraum()) return true;
    int pid = static_cast<int>(::getppid());
    for (int schritt = 0; pid > 1 && schritt < 64; ++schritt, pid = elternVon(pid)) {
        const std::string ahn = netzVon(std::to_string(pid));
        if (!ahn.empty() && ahn != eigenes) return true;
    }
    return false;
}

bool gueltigerName(const std::string& name) {
    if (name.empty() || name.size() >= IFNAMSIZ || name == "." || name == "..") return false;
    for (char c : name)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '.'))
            return false;
    return true;
}

bool testnetzAdresse(const std::string& text, in_addr& adresse) {
    if (::inet_pton(AF_INET, text.c_str(), &adresse) != 1) return false;
    return (ntohl(adresse.s_addr) & 0xFFFFFF00u) == 0xC0000200u; // 192.0.2.0/24
}

ifreq anfrage(const std::string& name) {
    ifreq r{};
    std::strncpy(r.ifr_name, name.c_str(), IFNAMSIZ - 1);
    return r;
}

class Datei {
public:
    explicit Datei(int fd) : fd_(fd) {}
    ~Datei() {
        if (fd_ >= 0) ::close(fd_);
    }
    Datei(const Datei&) = delete;
    Datei& operator=(const Datei&) = delete;
    int fd() const { return fd_; }

private:
    int fd_;
};

bool istPpp(int sock, const std::string& name) {
    ifreq r = anfrage(name);
    return ::ioctl(sock, SIOCGIFHWADDR, &r) == 0 && r.ifr_hwaddr.sa_family == ARPHRD_PPP;
}

enum class Art { Ppp, Mobil, Jede };

// Opens the TUN device NAME, creating it when it does not exist. An existing
// interface is taken only when it is one of our TUN devices, of the kind asked.
int tunOeffnen(int sock, const std::string& name, bool& neu, Art art = Art::Ppp) {
    neu = ::if_nametoindex(name.c_str()) == 0;
    const bool passt = art == Art::Jede || istPpp(sock, name) == (art == Art::Ppp);
    if (!neu && !(istAttrappe(sock, name) && istTun(sock, name) && passt)) {
        fehler(name + " gibt es schon und ist keine Modem-Attrappe");
        return -1;
    }
    const int fd = ::open("/dev/net/tun", O_RDWR | O_CLOEXEC);
    if (fd < 0) {
        if (errno == EACCES) {
            tunRechteFehler();
            return -1;
        }
        systemFehler("/dev/net/tun lässt sich nicht öffnen");
        return -1;
    }
    ifreq r = anfrage(name);
    r.ifr_flags = IFF_TUN | IFF_NO_PI;
    if (::ioctl(fd, TUNSETIFF, &r) != 0) {
        if (neu)
            systemFehler("TUN-Gerät " + name + " lässt sich nicht anlegen");
        else
            fehler(name + " gibt es schon und ist keine Modem-Attrappe");
        ::close(fd);
        return -1;
    }
    return fd;
}

bool adresseSetzen(int sock, const std::string& name, unsigned long ioctlNr, in_addr wert,
                   const char* was) {
    ifreq r = anfrage(name);
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    sa.sin_addr = wert;
    std::memcpy(&r.ifr_addr, &sa, sizeof sa);
    if (::ioctl(sock, ioctlNr, &r) == 0) return true;
    systemFehler(std::string(was) + " von " + name + " lässt sich nicht setzen");
    return false;
}

bool einschalten(int sock, const std::string& name) {
    ifreq r = anfrage(name);
    if (::ioctl(sock, SIOCGIFFLAGS, &r) == 0) {
        r.ifr_flags = static_cast<short>(r.ifr_flags | IFF_UP);
        if (::ioctl(sock, SIOCSIFFLAGS, &r) == 0) return true;
    }
    systemFehler(name + " lässt sich nicht einschalten");
    return false;
}

int netlinkFehler(int fehlerNr, const std::string& was) {
    errno = fehlerNr;
    return systemFehler(was);
}

// up (with address and peer) and noaddr (without, removing one it had); a
// mobile link is raw IP: a TUN device of link type none, with our mark.
int anlegen(const std::string& name, const in_addr* adresse, const in_addr* gegenstelle,
            Art art = Art::Ppp) {
    Datei sock(::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0));
    if (sock.fd() < 0) return systemFehler("Socket");
    bool neu = false;
    Datei tun(tunOeffnen(sock.fd(), name, neu, art));
    if (tun.fd() < 0) return 1;
    if (neu) {
        // The link type can only change while the device is down.
        if (art == Art::Ppp && ::ioctl(tun.fd(), TUNSETLINK, ARPHRD_PPP) != 0)
            return systemFehler("Verbindungsart PPP für " + name);
        if (::ioctl(tun.fd(), TUNSETPERSIST, 1) != 0)
            return systemFehler(name + " lässt sich nicht dauerhaft anlegen");
        if (art == Art::Mobil) {
            if (const int e = modem::aliasSetzen(name, modem::kMarke))
                return netlinkFehler(e, "Kennzeichen für " + name);
        }
    }
    if (adresse) {
        in_addr maske{};
        maske.s_addr = 0xFFFFFFFFu;
        if (!adresseSetzen(sock.fd(), name, SIOCSIFADDR, *adresse, "Adresse") ||
            !adresseSetzen(sock.fd(), name, SIOCSIFDSTADDR, *gegenstelle, "Gegenstelle") ||
            !adresseSetzen(sock.fd(), name, SIOCSIFNETMASK, maske, "Netzmaske"))
            return 1;
    } else if (!neu) {
        in_addr keine{};
        if (!adresseSetzen(sock.fd(), name, SIOCSIFADDR, keine, "Adresse")) return 1;
    }
    return einschalten(sock.fd(), name) ? 0 : 1;
}

std::string telefonVon(const std::string& name) {
    return name + "-tel";
}

// A veth pair: NAME with ADRESSE/24, its other end the phone, reachable as
// GEGENSTELLE through a fixed neighbour entry, so no ARP goes over the link.
int tethering(const std::string& name, in_addr adresse, in_addr gegenstelle) {
    if (name.size() > 11) return fehler("für Tethering höchstens 11 Zeichen: " + name);
    const std::string telefon = telefonVon(name);
    Datei sock(::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0));
    if (sock.fd() < 0) return systemFehler("Socket");
    if (const int e = modem::vethAnlegen(name, telefon))
        return netlinkFehler(e, "veth-Paar " + name + " lässt sich nicht anlegen");
    for (const std::string& ende : {name, telefon})
        if (const int e = modem::aliasSetzen(ende, modem::kMarke))
            return netlinkFehler(e, "Kennzeichen für " + ende);
    in_addr maske{};
    maske.s_addr = htonl(0xFFFFFF00u);
    if (!adresseSetzen(sock.fd(), name, SIOCSIFADDR, adresse, "Adresse") ||
        !adresseSetzen(sock.fd(), name, SIOCSIFNETMASK, maske, "Netzmaske") ||
        !einschalten(sock.fd(), telefon) || !einschalten(sock.fd(), name))
        return 1;
    ifreq hw = anfrage(telefon);
    if (::ioctl(sock.fd(), SIOCGIFHWADDR, &hw) != 0)
        return systemFehler("Hardware-Adresse von " + telefon);
    arpreq nachbar{};
    sockaddr_in ip{};
    ip.sin_family = AF_INET;
    ip.sin_addr = gegenstelle;
    std::memcpy(&nachbar.arp_pa, &ip, sizeof ip);
    nachbar.arp_ha = hw.ifr_hwaddr;
    nachbar.arp_flags = ATF_PERM | ATF_COM;
    std::strncpy(nachbar.arp_dev, name.c_str(), sizeof nachbar.arp_dev - 1);
    if (::ioctl(sock.fd(), SIOCSARP, &nachbar) != 0)
        return systemFehler("Nachbar-Eintrag für " + name);
    return 0;
}

bool zahl(const std::string& text, unsigned long long& wert) {
    if (text.empty() || text.size() > 19) return false;
    for (char c : text)
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    wert = std::stoull(text);
    return true;
}

int verkehr(const std::string& name, const modem::Verkehr& soll) {
    Datei sock(::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0));
    if (sock.fd() < 0) return systemFehler("Socket");
    if (::if_nametoindex(name.c_str()) == 0) return fehler(name + " gibt es nicht");
    if (!istAttrappe(sock.fd(), name)) return fehler(name + " ist keine Modem-Attrappe");
    modem::Verkehr ist;
    int ergebnis = 0;
    const modem::LinkInfo info = modem::linkInfo(name);
    if (info.art == "veth") {
        char telefon[IF_NAMESIZE] = {};
        if (!::if_indextoname(static_cast<unsigned>(info.gegenstueck), telefon))
            return fehler("das andere Ende von " + name + " fehlt");
        ergebnis = modem::verkehrVeth(name, telefon, soll, ist);
    } else {
        bool neu = false;
        Datei tun(tunOeffnen(sock.fd(), name, neu, Art::Jede));
        if (tun.fd() < 0) return 1;
        ergebnis = modem::verkehrTun(tun.fd(), name, soll, ist);
    }
    std::printf("runter %llu hoch %llu\n", ist.runter, ist.hoch);
    return ergebnis;
}

int entfernen(const std::string& name) {
    if (::if_nametoindex(name.c_str()) == 0) return fehler(name + " gibt es nicht");
    Datei sock(::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0));
    if (sock.fd() < 0) return systemFehler("Socket");
    const modem::LinkInfo info = modem::linkInfo(name);
    if (info.art == "veth") {
        if (!istAttrappe(sock.fd(), name)) return fehler(name + " ist keine Modem-Attrappe");
        const int e = modem::linkEntfernen(name); // takes the phone's end along
        return e ? netlinkFehler(e, name + " lässt sich nicht entfernen") : 0;
    }
    bool neu = false;
    Datei tun(tunOeffnen(sock.fd(), name, neu, Art::Jede));
    if (tun.fd() < 0) return 1;
    if (::ioctl(tun.fd(), TUNSETPERSIST, 0) != 0)
        return systemFehler(name + " lässt sich nicht entfernen");
    return 0; // closing the last descriptor removes the device
}

} // namespace

int main(int argc, char* argv[]) {
    std::vector<std::string> args(argv + 1, argv + argc);
    bool freigabe = false;
    if (!args.empty() && args.front() == kFreigabe) {
        freigabe = true;
        args.erase(args.begin());
    }
    if (args.empty() || args.front() == "--help" || args.front() == "-h") {
        nutzung(args.empty() ? stderr : stdout);
        return args.empty() ? 2 : 0;
    }
    if (!freigabe && !imEigenenNetz()) {
        std::fprintf(stderr,
                     "fake-modem: Abbruch: Dies ist der Netzwerk-Namensraum des Rechners selbst\n"
                     "(oder das lässt sich nicht ausschließen). Die Modem-Attrappe würde das\n"
                     "echte Netzwerk verändern. Bitte in einem eigenen Netzwerk-Namensraum\n"
                     "starten, z. B. in einer Shell aus: sudo unshare -n bash\n"
                     "Wer es wirklich im Netzwerk des Rechners will: %s angeben.\n",
                     kFreigabe);
        return 3;
    }

    const std::string& befehl = args.front();
    const bool mitAdresse = befehl == "up" || befehl == "mobil" || befehl == "tethering";
    if (!((mitAdresse && args.size() == 4) || (befehl == "verkehr" && args.size() == 4) ||
          ((befehl == "noaddr" || befehl == "down") && args.size() == 2))) {
        nutzung(stderr);
        return 2;
    }
    const std::string& name = args[1];
    if (!gueltigerName(name))
        return fehler("ungültiger Gerätename: " + name +
                      " (höchstens 15 Zeichen: Buchstaben, Ziffern, _ - .)");
    if (befehl == "down") return entfernen(name);
    if (befehl == "verkehr") {
        modem::Verkehr soll;
        if (!zahl(args[2], soll.runter) || !zahl(args[3], soll.hoch))
            return fehler("RUNTER und HOCH sind Bytes, ganze Zahlen: " + args[2] + " " + args[3]);
        return verkehr(name, soll);
    }
    if (!mitAdresse) return anlegen(name, nullptr, nullptr);

    in_addr adresse{}, gegenstelle{};
    if (!testnetzAdresse(args[2], adresse))
        return fehler("Adresse muss aus 192.0.2.0/24 sein: " + args[2]);
    if (!testnetzAdresse(args[3], gegenstelle))
        return fehler("Gegenstelle muss aus 192.0.2.0/24 sein: " + args[3]);
    if (befehl == "tethering") return tethering(name, adresse, gegenstelle);
    return anlegen(name, &adresse, &gegenstelle, befehl == "mobil" ? Art::Mobil : Art::Ppp);
}
