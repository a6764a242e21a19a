#pragma once
// Traffic of known size over a fake modem's link: `runter` bytes come in from
// the far end, `hoch` bytes the stack sends out and the far end reads. The
// sizes are what the link's byte counters grow by: IPv4 packets on a TUN link
// (PPP or raw IP), Ethernet frames on a veth link. Only the stack's own
// traffic besides (IPv6, where it is on) makes them differ; what the far end
// read is told, whatever it was.
#include <string>

namespace modem {

struct Verkehr {
    unsigned long long runter = 0;
    unsigned long long hoch = 0;
};

// Over the TUN device `tun`, attached to the link `name`. 0, or 1 after
// telling why on standard error; `ist` is what went either way.
int verkehrTun(int tun, const std::string& name, const Verkehr& soll, Verkehr& ist);
// Over the veth link `name`, whose other end `gegenstueck` plays the far end.
int verkehrVeth(const std::string& name, const std::string& gegenstueck, const Verkehr& soll,
                Verkehr& ist);

} // namespace modem
