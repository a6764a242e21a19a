#include "Arbeitsumgebung.h"

#include "SniLeiste.h"

#include <QGuiApplication>

namespace kk {

namespace {

bool istX11(const QString& plattform) {
    return plattform == QLatin1String("xcb");
}

// Asked the way Qt asks when it chooses its tray on X11.
bool sniHostRegistriert() {
    return SniLeiste::WatcherEigenschaft(QStringLiteral("IsStatusNotifierHostRegistered"))
        .value_or(false)
        .toBool();
}

} // namespace

Arbeitsumgebung ArbeitsumgebungFuer(const QString& plattform, bool sniHost) {
    Arbeitsumgebung a;
    // Qt has no other tray than the StatusNotifierItem but on X11.
    a.sniTray = !istX11(plattform) || sniHost;
    // A Wayland compositor keeps no client's window on top and tells no
    // client that it minimised its window.
    const bool wayland = plattform.startsWith(QLatin1String("wayland"));
    a.obenHalten = !wayland;
    a.minimierenGemeldet = !wayland;
    return a;
}

std::function<Arbeitsumgebung()> ArbeitsumgebungLesen = [] {
    static const Arbeitsumgebung a = [] {
        const QString plattform = QGuiApplication::platformName();
        return ArbeitsumgebungFuer(plattform, istX11(plattform) && sniHostRegistriert());
    }();
    return a;
};

} // namespace kk
