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

std::optional<QVariant> SniLeiste::WatcherEigenschaft(const QString& name) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) return std::nullopt;
    QDBusMessage frage = QDBusMessage::createMethodCall(
        kWatcher, kPfad, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    frage << kWatcher << name;
    const QDBusMessage antwort = bus.call(frage, QDBus::Block, 2000);
    if (antwort.type() != QDBusMessage::ReplyMessage || antwort.arguments().isEmpty())
        return std::nullopt;
    return antwort.arguments().constFirst().value<QDBusVariant>().variant();
}

bool SniLeiste::SymbolGelistet() {
    const auto eintraege = WatcherEigenschaft(QStringLiteral("RegisteredStatusNotifierItems"));
    // A watcher that cannot answer yet is asked again when its host comes.
    if (!eintraege) return true;
    QDBusConnectionInterface* bushalter = QDBusConnection::sessionBus().interface();
    const auto ich = static_cast<uint>(QCoreApplication::applicationPid());
    for (const QString& eintrag : eintraege->toStringList()) {
        // A bus name, unique or not, with the object's path or without.
        const QString name = eintrag.section(QLatin1Char('/'), 0, 0);
        if (bushalter->servicePid(name).value() == ich) return true;
    }
    return false;
}

void SniLeiste::pruefen() {
    if (!SymbolGelistet()) emit symbolFehlt();
}

} // namespace kk
