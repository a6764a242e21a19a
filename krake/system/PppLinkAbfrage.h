#pragma once
// The link query on Linux: the kernel's interface list.
#include "Seams.h"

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

private:
    bool istPpp(const char* name);

    int socket_ = -1; // for the link type ioctl, opened on first use
};

} // namespace kk
