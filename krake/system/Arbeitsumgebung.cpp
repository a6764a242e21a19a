#include "Arbeitsumgebung.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QGuiApplication>

namespace kk {

namespace {

bool istX11(const QString& plattform) {
    return plattform == QLatin1String("xcb");
}

// Asked the way Qt asks when it chooses its tray on X11.
bool sniHostRegistriert() {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) return false;
    QDBusMessage frage = QDBusMessage::createMethodCall(
        QStringLiteral("org.kde.StatusNotifierWatcher"), QStringLiteral("/StatusNotifierWatcher"),
        QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    frage << QStringLiteral("org.kde.StatusNotifierWatcher")
          << QStringLiteral("IsStatusNotifierHostRegistered");
    const QDBusMessage antwort = bus.call(frage, QDBus::Block, 2000);
    if (antwort.type() != QDBusMessage::ReplyMessage || antwort.arguments().isEmpty()) return false;
    return antwort.arguments().constFirst().value<QDBusVariant>().variant().toBool();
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
