#pragma once
// What the desktop the program runs on allows: the one place that knows
// which window system and which kind of notification area it meets.
#include <QString>

#include <functional>

namespace kk {

struct Arbeitsumgebung {
    // Qt's own tray icon is a StatusNotifierItem here (it has XEmbed only on
    // X11): its host sends one activation for a click, never a double click.
    bool sniTray = false;
    // The window system keeps a window above all others when asked.
    bool obenHalten = true;
    // The program hears when the window system minimises its window; where
    // it does not, a minimised window looks like a shown one.
    bool minimierenGemeldet = true;
};

// The rule, from Qt's platform name.
Arbeitsumgebung ArbeitsumgebungFuer(const QString& plattform);

// This run's answer, read at the first call. Tests put their own answer here.
extern std::function<Arbeitsumgebung()> ArbeitsumgebungLesen;

// Which area carries the tray icon: Qt's tray (XEmbed) or the program's own
// StatusNotifierItem.
enum class TrayArt { Qt, Sni };

// The icon becomes a StatusNotifierItem when a watcher is (or later comes)
// on the bus, unless it already sits in an XEmbed area; once one, it stays
// one and waits for the next watcher.
TrayArt TrayWaehlen(TrayArt bisher, bool watcherDa, bool xembedBelegt);

// Whether the program's own StatusNotifierItem can serve on this platform:
// on a display server's, not on offscreen or the like.
bool SniPlattform(const QString& plattform);

} // namespace kk
