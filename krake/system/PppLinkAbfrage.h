#pragma once
// The link query on Linux: the kernel's interface list.
#include "Seams.h"

#include <memory>
#include <string>

namespace kk {

class Linkzaehler;

// A dial-up link is an interface of link type PPP that is up. Exactly one such
// link with an IPv4 address gives that address; none, more than one, or one
// still without address give "". The carrier flag does not matter.
class PppLinkAbfrage : public LinkAbfrage {
public:
    PppLinkAbfrage();
    ~PppLinkAbfrage() override;
    PppLinkAbfrage(const PppLinkAbfrage&) = delete;
    PppLinkAbfrage& operator=(const PppLinkAbfrage&) = delete;

    QString ipText() override;
    int linkIndex() override;
    std::optional<Volumen> zaehler(int linkIndex) override;

private:
    struct Link {
        std::string name; // "" for none, more than one, or a failed query
        QString adresse;  // its first IPv4 address, if any
    };
    Link einzigerLink();
    bool istPpp(const char* name);

    int socket_ = -1; // for the link type ioctl, opened on first use
    // The byte counters' reader, opened at the first read.
    std::unique_ptr<Linkzaehler> zaehler_;
};

} // namespace kk
