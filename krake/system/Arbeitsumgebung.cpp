#include "Arbeitsumgebung.h"

#include <QGuiApplication>

namespace kk {

namespace {

bool istX11(const QString& plattform) {
    return plattform == QLatin1String("xcb");
}

bool istWayland(const QString& plattform) {
    return plattform.startsWith(QLatin1String("wayland"));
}

} // namespace

Arbeitsumgebung ArbeitsumgebungFuer(const QString& plattform) {
    Arbeitsumgebung a;
    a.sniTray = !istX11(plattform);
    // A Wayland compositor keeps no client's window on top and tells no
    // client that it minimised its window.
    a.obenHalten = !istWayland(plattform);
    a.minimierenGemeldet = !istWayland(plattform);
    return a;
}

std::function<Arbeitsumgebung()> ArbeitsumgebungLesen = [] {
    static const Arbeitsumgebung a = ArbeitsumgebungFuer(QGuiApplication::platformName());
    return a;
};

TrayArt TrayWaehlen(TrayArt bisher, bool watcherDa, bool xembedBelegt) {
    if (bisher == TrayArt::Sni) return TrayArt::Sni;
    if (xembedBelegt) return TrayArt::Qt;
    return watcherDa ? TrayArt::Sni : TrayArt::Qt;
}

bool SniPlattform(const QString& plattform) {
    return istX11(plattform) || istWayland(plattform);
}

} // namespace kk
