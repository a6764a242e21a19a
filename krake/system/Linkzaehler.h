#pragma once
// The kernel's 64-bit byte counters of one link (rtnetlink, IFLA_STATS64),
// read on sockets kept open, cheap enough for every tick.
//
// A link that goes (a hang-up removes a PPP link) takes its counters with it;
// the kernel's removal message still carries them. Those of a link read here
// before are kept, so the connection's end still reads its final counters
// right after the link has disappeared.
//
// A link re-created under the same name, or reset by its driver, counts from
// 0 again: its counters are then lower than those at the connection's start
// in at least one direction. That is a new connection, never a negative
// volume; the caller compares with the start counters and never subtracts a
// larger from a smaller. A re-created link normally gets a new index; the old
// index then keeps answering the old link's final counters.
#include "Verbrauch.h"

#include <optional>
#include <vector>

namespace kk {

class Linkzaehler {
public:
    // Listens in the network namespace the process is in at construction.
    Linkzaehler();
    ~Linkzaehler();
    Linkzaehler(const Linkzaehler&) = delete;
    Linkzaehler& operator=(const Linkzaehler&) = delete;

    // The counters of the link with interface index `index` now; for a link
    // that went after it was read here, its final ones; nullopt where neither
    // can be had.
    std::optional<Volumen> lesen(int index);

private:
    struct Stand {
        int index = 0;
        Volumen zaehler;
        bool weg = false; // the link is gone; `zaehler` are its final counters
    };
    enum class Antwort { Zaehler, KeinLink, Fehler };

    Antwort fragen(int index, Volumen& zaehler);
    // Takes the removal messages the kernel queued meanwhile; waits for the
    // one of `index` up to `wartenMs`.
    void meldungenLesen(int index = 0, int wartenMs = 0);
    Stand* stand(int index);
    void merken(int index, const Volumen& zaehler, bool weg);

    int anfrage_ = -1;   // requests and their answers
    int meldungen_ = -1; // the kernel's link messages
    unsigned seq_ = 0;
    std::vector<char> puffer_;
    std::vector<Stand> staende_; // the links read, newest last, a few at most
};

} // namespace kk
