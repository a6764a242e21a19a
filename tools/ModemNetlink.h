#pragma once
// The few rtnetlink requests of the fake modem that have no ioctl: a veth
// pair, a link's alias (the fake modem's mark), its driver kind, its peer,
// its removal.
#include <string>

namespace modem {

// The alias every link of the fake modem carries, where the kind of device
// alone does not tell it is one of ours.
constexpr const char* kMarke = "fake-modem";

struct LinkInfo {
    bool da = false;     // the link exists
    std::string art;     // the driver's kind ("veth", "tun"); empty for none
    std::string alias;   // its alias
    int gegenstueck = 0; // a veth's other end, in this namespace, else 0
};

LinkInfo linkInfo(const std::string& name);
// 0, or an errno value.
int vethAnlegen(const std::string& name, const std::string& gegenstueck);
int aliasSetzen(const std::string& name, const std::string& alias);
int linkEntfernen(const std::string& name);

} // namespace modem
