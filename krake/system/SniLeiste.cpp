#include "SniLeiste.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusServiceWatcher>
#include <QDBusVariant>

namespace kk {

namespace {

const QString kWatcher = QStringLiteral("org.kde.StatusNotifierWatcher");
const QString kPfad = QStringLiteral("/StatusNotifierWatcher");

} // namespace

SniLeiste::SniLeiste(QObject* parent) : QObject(parent) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) return;
    // Qt registers its icon again with a new watcher itself, but may ask
    // before the watcher serves its object; the host that registers after
    // it is the sure moment to look.
    auto* dienst =
        new QDBusServiceWatcher(kWatcher, bus, QDBusServiceWatcher::WatchForRegistration, this);
    connect(dienst, &QDBusServiceWatcher::serviceRegistered, this, &SniLeiste::pruefen);
    bus.connect(QString(), kPfad, kWatcher, QStringLiteral("StatusNotifierHostRegistered"), this,
                SLOT(pruefen()));
}

bool SniLeiste::SymbolGelistet() {
    QDBusConnection bus = QDBusConnection::sessionBus();
    QDBusMessage frage = QDBusMessage::createMethodCall(
        kWatcher, kPfad, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    frage << kWatcher << QStringLiteral("RegisteredStatusNotifierItems");
    const QDBusMessage antwort = bus.call(frage, QDBus::Block, 2000);
    // A watcher that cannot answer yet is asked again when its host comes.
    if (antwort.type() != QDBusMessage::ReplyMessage || antwort.arguments().isEmpty()) return true;
    const QStringList eintraege =
        antwort.arguments().constFirst().value<QDBusVariant>().variant().toStringList();
    const auto ich = static_cast<uint>(QCoreApplication::applicationPid());
    for (const QString& eintrag : eintraege) {
        // A bus name, unique or not, with the object's path or without.
        const QString name = eintrag.section(QLatin1Char('/'), 0, 0);
        if (bus.interface()->servicePid(name).value() == ich) return true;
    }
    return false;
}

void SniLeiste::pruefen() {
    if (!SymbolGelistet()) emit symbolFehlt();
}

} // namespace kk
