#pragma once
// The link query on Linux: the kernel's interface list, the kinds of links
// from sysfs, their default routes, and NetworkManager's word on which are
// metered.
#include "LinkUebersicht.h"
#include "Linkwahl.h"
#include "Seams.h"

#include <QHash>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace kk {

class Linkzaehler;
class NmBeobachter;

// Counts the link that "Überwachte Verbindung" (`wahl`, asked at each query)
// chooses (Linkwahl.h): it gives that link's address while it has one (IPv4
// or a global IPv6 address), else "". The carrier flag does not matter.
class SystemLinkAbfrage : public LinkAbfrage, public LinkUebersicht {
public:
    // `netz`: the kernel's /sys/class/net.
    explicit SystemLinkAbfrage(std::function<Linkwahl()> wahl = {},
                               QString netz = QStringLiteral("/sys/class/net"));
    ~SystemLinkAbfrage() override;
    SystemLinkAbfrage(const SystemLinkAbfrage&) = delete;
    SystemLinkAbfrage& operator=(const SystemLinkAbfrage&) = delete;

    QString ipText() override;
    int linkIndex() override;
    LinkAngaben angaben() override;
    std::optional<Volumen> zaehler(int linkIndex) override;
    std::vector<LinkStand> links() override;

    // NetworkManager's copy; started at the first query that needs it.
    NmBeobachter* nm();

private:
    std::optional<LinkStand> gezaehlt();
    // The links of the machine; `alle`: also those that are down, each with
    // its kind (else only those a query under `wahl` may count).
    std::vector<LinkStand> staende(const Linkwahl& wahl, bool alle);
    Linkart art(const QString& name, int index, int typ);
    int linkTyp(const char* name);

    std::function<Linkwahl()> wahl_;
    QString netz_;
    int socket_ = -1; // for the link type ioctl, opened on first use
    std::unique_ptr<NmBeobachter> nm_;
    // The byte counters' reader, opened at the first read.
    std::unique_ptr<Linkzaehler> zaehler_;
    struct Art {
        QString name;
        Linkart art;
    };
    QHash<int, Art> arten_; // by interface index: a kind does not change
};

} // namespace kk
