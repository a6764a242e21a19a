#include "Benachrichtigungen.h"

#include "Symbol.h"

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusPendingCallWatcher>
#include <QDBusReply>
#include <QImage>
#include <QVariantMap>

namespace kk {

namespace {

const QString kDienst = QStringLiteral("org.freedesktop.Notifications");

// The hint "image-data" (iiibiiay): the icon travels with the notification,
// so the service shows it even where the program is not installed and no
// icon theme knows its name.
struct Bilddaten {
    int breite = 0;
    int hoehe = 0;
    int zeilenlaenge = 0;
    bool alpha = true;
    int bitsProKanal = 8;
    int kanaele = 4;
    QByteArray daten;
};

} // namespace

} // namespace kk

Q_DECLARE_METATYPE(kk::Bilddaten)

namespace kk {

namespace {

QDBusArgument& operator<<(QDBusArgument& a, const Bilddaten& b) {
    a.beginStructure();
    a << b.breite << b.hoehe << b.zeilenlaenge << b.alpha << b.bitsProKanal << b.kanaele << b.daten;
    a.endStructure();
    return a;
}

const QDBusArgument& operator>>(const QDBusArgument& a, Bilddaten& b) {
    a.beginStructure();
    a >> b.breite >> b.hoehe >> b.zeilenlaenge >> b.alpha >> b.bitsProKanal >> b.kanaele >> b.daten;
    a.endStructure();
    return a;
}

Bilddaten symbolBild() {
    const QImage bild =
        ProgrammSymbol().pixmap(48, 48).toImage().convertToFormat(QImage::Format_RGBA8888);
    Bilddaten b;
    b.breite = bild.width();
    b.hoehe = bild.height();
    b.zeilenlaenge = static_cast<int>(bild.bytesPerLine());
    b.daten = QByteArray(reinterpret_cast<const char*>(bild.constBits()),
                         static_cast<qsizetype>(bild.sizeInBytes()));
    return b;
}

} // namespace

bool DBusBenachrichtigungen::verfuegbar() {
    QDBusConnection bus = QDBusConnection::sessionBus();
    QDBusConnectionInterface* bushalter = bus.isConnected() ? bus.interface() : nullptr;
    if (!bushalter) return false;
    if (bushalter->isServiceRegistered(kDienst).value()) return true;
    // A service that the bus starts at the first call counts too.
    const QDBusReply<QStringList> startbar = bushalter->activatableServiceNames();
    return startbar.isValid() && startbar.value().contains(kDienst);
}

void DBusBenachrichtigungen::senden(const QString& titel, const QString& text,
                                    std::function<void()> fehlgeschlagen) {
    [[maybe_unused]] static const QMetaType angemeldet = qDBusRegisterMetaType<Bilddaten>();
    QVariantMap hinweise;
    hinweise[QStringLiteral("desktop-entry")] = QStringLiteral("de.kostenkrake.Kostenkrake");
    hinweise[QStringLiteral("image-data")] = QVariant::fromValue(symbolBild());
    QDBusMessage anruf =
        QDBusMessage::createMethodCall(kDienst, QStringLiteral("/org/freedesktop/Notifications"),
                                       kDienst, QStringLiteral("Notify"));
    anruf << QStringLiteral("Kostenkrake") << 0u << QStringLiteral("kostenkrake") << titel << text
          << QStringList() << hinweise << -1;
    // Not waited for: the counter must not stop for a slow service.
    auto* warter = new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(anruf),
                                               QCoreApplication::instance());
    QObject::connect(warter, &QDBusPendingCallWatcher::finished, warter,
                     [warter, fehlgeschlagen = std::move(fehlgeschlagen)] {
                         if (warter->isError() && fehlgeschlagen) fehlgeschlagen();
                         warter->deleteLater();
                     });
}

} // namespace kk
