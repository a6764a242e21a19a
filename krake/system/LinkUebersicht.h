#pragma once
// The machine's links as the settings list them: a seam of the main
// program's windows alone.
#include "Linkwahl.h"

#include <vector>

namespace kk {

class LinkUebersicht {
public:
    virtual ~LinkUebersicht() = default;
    // Every link but the loopback, with what is known of it.
    virtual std::vector<LinkStand> links() = 0;
};

// The one in use; main() sets the real one, tests their double. None: the
// settings list no links.
inline LinkUebersicht*& linkUebersicht() {
    static LinkUebersicht* uebersicht = nullptr;
    return uebersicht;
}

} // namespace kk
