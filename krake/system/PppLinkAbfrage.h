#pragma once
// The link query on Linux: the kernel's interface list.
#include "Seams.h"

#include <string>

namespace kk {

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

private:
    // The name of the one dial-up link; "" for none, more than one, or a
    // query that failed.
    std::string einzigerLink();
    std::string linksAuflisten();
    bool linksGeaendert();
    void schliessen();

    int netlink_ = -1;   // interface list, opened on first use
    int meldungen_ = -1; // the kernel's link reports since the last list
    int ioctl_ = -1;     // the link's address, opened on first use
    unsigned folge_ = 0;
    bool gemerkt_ = false; // the last list's answer still holds
    std::string link_;     // that answer
};

} // namespace kk
