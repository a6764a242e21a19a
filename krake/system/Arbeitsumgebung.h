#pragma once
// What the desktop the program runs on allows: the one place that knows
// which window system and which kind of notification area it meets.
#include <QString>

#include <functional>

namespace kk {

struct Arbeitsumgebung {
    // The tray icon is a StatusNotifierItem: its host sends one activation
    // for a click and never a double click.
    bool sniTray = false;
    // The window system keeps a window above all others when asked.
    bool obenHalten = true;
    // The program hears when the window system minimises its window; where
    // it does not, a minimised window looks like a shown one.
    bool minimierenGemeldet = true;
};

// The rule, from Qt's platform name and whether a StatusNotifierItem host
// was registered on the session bus.
Arbeitsumgebung ArbeitsumgebungFuer(const QString& plattform, bool sniHost);

// This run's answer, read at the first call: the tray icon asks first, at
// its creation, when Qt chooses its kind of tray for the whole run too.
// Tests put their own answer here.
extern std::function<Arbeitsumgebung()> ArbeitsumgebungLesen;

} // namespace kk
