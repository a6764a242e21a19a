// Latency from a change of the dial-up link to the detector's OnConnect and
// OnDisconnect: with the kernel's change reports, and for comparison with the
// one-second poll alone. Runs in a private network namespace with a PPP-type
// TUN device of its own, which it switches up and down; prints the median,
// smallest and largest latency over the given number of up/down cycles.
#include "IntDetect.h"
#include "LinkWaechter.h"
#include "Seams.h"
#include "SystemLinkAbfrage.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <arpa/inet.h>
#include <fcntl.h>
#include <linux/if_tun.h>
#include <net/if.h>
#include <net/if_arp.h>
#include <netinet/in.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <random>
#include <string>
#include <vector>

using namespace kk;
using Zeit = std::chrono::steady_clock;

namespace {

bool schreiben(const char* pfad, const std::string& text) {
    const int fd = ::open(pfad, O_WRONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    ::close(fd);
    return ok;
}

// Without root, a user namespace of its own gives the rights over the new
// network namespace. Must run while the process is single-threaded.
bool eigenesNetz() {
    if (::unshare(CLONE_NEWNET) == 0) return true;
    const std::string uid = std::to_string(::getuid()), gid = std::to_string(::getgid());
    return ::unshare(CLONE_NEWUSER | CLONE_NEWNET) == 0 &&
           schreiben("/proc/self/setgroups", "deny") &&
           schreiben("/proc/self/uid_map", "0 " + uid + " 1") &&
           schreiben("/proc/self/gid_map", "0 " + gid + " 1");
}

// ppp0 as the fake modem makes it, kept open by this process, with its
// address set once; only its up flag is switched.
class Verbindung {
public:
    ~Verbindung() {
        if (sock_ >= 0) ::close(sock_);
        if (tun_ >= 0) ::close(tun_);
    }

    bool anlegen() {
        tun_ = ::open("/dev/net/tun", O_RDWR | O_CLOEXEC);
        sock_ = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        if (tun_ < 0 || sock_ < 0) return false;
        ifreq r = anfrage();
        r.ifr_flags = IFF_TUN | IFF_NO_PI;
        if (::ioctl(tun_, TUNSETIFF, &r) != 0 || ::ioctl(tun_, TUNSETLINK, ARPHRD_PPP) != 0)
            return false;
        return adresse(SIOCSIFADDR, "192.0.2.1") && adresse(SIOCSIFDSTADDR, "192.0.2.2") &&
               adresse(SIOCSIFNETMASK, "255.255.255.255");
    }

    bool schalten(bool an) {
        ifreq r = anfrage();
        if (::ioctl(sock_, SIOCGIFFLAGS, &r) != 0) return false;
        r.ifr_flags = static_cast<short>(an ? (r.ifr_flags | IFF_UP) : (r.ifr_flags & ~IFF_UP));
        return ::ioctl(sock_, SIOCSIFFLAGS, &r) == 0;
    }

private:
    static ifreq anfrage() {
        ifreq r{};
        std::strncpy(r.ifr_name, "ppp0", IFNAMSIZ - 1);
        return r;
    }
    bool adresse(unsigned long nr, const char* text) {
        ifreq r = anfrage();
        sockaddr_in sa{};
        sa.sin_family = AF_INET;
        ::inet_pton(AF_INET, text, &sa.sin_addr);
        std::memcpy(&r.ifr_addr, &sa, sizeof sa);
        return ::ioctl(sock_, nr, &r) == 0;
    }

    int tun_ = -1;
    int sock_ = -1;
};

struct Messung {
    std::vector<double> auf, ab; // ms from the switch to OnConnect / OnDisconnect
};

void warten(QEventLoop& schleife, QTimer& wecker, int ms) {
    wecker.start(ms);
    schleife.exec();
}

std::optional<Messung> messen(Verbindung& link, bool kernelmeldungen, int zyklen,
                              std::mt19937& zufall) {
    QObject besitzer;
    TInternetDetect d(&besitzer);
    if (!kernelmeldungen) delete d.findChild<LinkWaechter*>();
    QEventLoop schleife;
    QTimer wecker;
    wecker.setSingleShot(true);
    QObject::connect(&wecker, &QTimer::timeout, &schleife, &QEventLoop::quit);
    std::optional<Zeit::time_point> gemeldet;
    const auto melden = [&](QObject*) {
        gemeldet = Zeit::now();
        wecker.stop();
        schleife.quit();
    };
    d.SetOnConnect(melden);
    d.SetOnDisconnect(melden);

    Messung m;
    std::uniform_int_distribution<int> phase(0, 999);
    for (int i = 0; i < 2 * zyklen; ++i) {
        const bool an = i % 2 == 0;
        // A random moment in the poll period, so that the figure of the poll
        // alone covers every phase of its timer.
        warten(schleife, wecker, phase(zufall));
        gemeldet.reset();
        const Zeit::time_point beginn = Zeit::now();
        if (!link.schalten(an)) return std::nullopt;
        warten(schleife, wecker, 5000);
        if (!gemeldet) return std::nullopt;
        (an ? m.auf : m.ab)
            .push_back(std::chrono::duration<double, std::milli>(*gemeldet - beginn).count());
    }
    return m;
}

std::string zahlen(std::vector<double> werte) {
    std::sort(werte.begin(), werte.end());
    char text[96];
    std::snprintf(text, sizeof text, "Median %.3f (%.3f bis %.3f)", werte[werte.size() / 2],
                  werte.front(), werte.back());
    return text;
}

} // namespace

int main(int argc, char* argv[]) {
    if (!eigenesNetz()) {
        std::fprintf(stderr, "kein eigener Netzwerk-Namensraum möglich: %s\n",
                     std::strerror(errno));
        return 2;
    }
    QCoreApplication app(argc, argv);
    const int zyklen = argc > 1 ? std::max(1, std::atoi(argv[1])) : 21;
    Verbindung link;
    if (!link.anlegen()) {
        std::fprintf(stderr, "ppp0 lässt sich nicht anlegen: %s\n", std::strerror(errno));
        return 2;
    }
    SystemLinkAbfrage abfrage;
    plattform().link = &abfrage;
    std::mt19937 zufall(20261216);

    std::printf("Zeit vom Umschalten von ppp0 bis zur Meldung, ms, aus %d Wechseln je Richtung\n",
                zyklen);
    for (const bool kernel : {true, false}) {
        const std::optional<Messung> m = messen(link, kernel, zyklen, zufall);
        const char* name = kernel ? "Kernelmeldungen + Abfrage je 1 s" : "nur Abfrage je 1 s";
        if (!m) {
            std::fprintf(stderr, "%s: keine Meldung binnen 5 s\n", name);
            return 1;
        }
        std::printf("%s:\n  OnConnect    %s\n  OnDisconnect %s\n", name, zahlen(m->auf).c_str(),
                    zahlen(m->ab).c_str());
        std::fflush(stdout);
    }
    plattform().link = nullptr;
    return 0;
}
