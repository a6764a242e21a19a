/*
 * Sends notifications over the session bus without waiting for the service. senden() posts the
 * call and leaves a watcher behind: an error runs the caller's failure handler, a good answer
 * brings the number under which the notification's action is stored. Later signals from the
 * service look the action up by that number and run it, or drop it once the notification is
 * closed. Answers and signals arrive through the event loop, so the application object must exist
 * first.
 */
#include "Benachrichtigungen.h"

#include "Symbol.h"

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusReply>
#include <QHash>
#include <QImage>
#include <QTimer>
#include <QVariantMap>

namespace kk {

namespace {

// Serves as both the service name and the interface name in the calls below.
const QString kDienst = QStringLiteral("org.freedesktop.Notifications");
const QString kPfad = QStringLiteral("/org/freedesktop/Notifications");
const QString kAktionKonto = QStringLiteral("konto");

// The hint "image-data" (iiibiiay): the icon travels with the notification,
// so the service shows it even where the program is not installed and no
// icon theme knows its name.
struct Bilddaten {
    int breite = 0;
    int hoehe = 0;
    // Bytes from one row to the next, taken from the image.
    int zeilenlaenge = 0;
    bool alpha = true;
    int bitsProKanal = 8;
    int kanaele = 4;
    QByteArray daten;
};

} // namespace

} // namespace kk

// Must stand outside the namespaces and before the first QVariant::fromValue with this type.
Q_DECLARE_METATYPE(kk::Bilddaten)

namespace kk {

namespace {

QDBusArgument& operator<<(QDBusArgument& a, const Bilddaten& b) {
    a.beginStructure();
    // The order is the wire format: three ints, a bool, two ints, then the bytes. Reordering
    // changes the signature.
    a << b.breite << b.hoehe << b.zeilenlaenge << b.alpha << b.bitsProKanal << b.kanaele << b.daten;
    a.endStructure();
    return a;
}

// Registering the type with Qt D-Bus needs this direction too, though only sending is used here.
const QDBusArgument& operator>>(const QDBusArgument& a, Bilddaten& b) {
    a.beginStructure();
    a >> b.breite >> b.hoehe >> b.zeilenlaenge >> b.alpha >> b.bitsProKanal >> b.kanaele >> b.daten;
    a.endStructure();
    return a;
}

Bilddaten symbolBild() {
    // RGBA8888 fixes the byte order on every machine and fits the defaults of 8 bits and 4
    // channels. At 48 by 48 pixels a row takes 192 bytes and the whole image 9216.
    const QImage bild =
        ProgrammSymbol().pixmap(48, 48).toImage().convertToFormat(QImage::Format_RGBA8888);
    Bilddaten b;
    b.breite = bild.width();
    b.hoehe = bild.height();
    b.zeilenlaenge = static_cast<int>(bild.bytesPerLine());
    // Copies the pixels, since the image is gone when the function returns.
    b.daten = QByteArray(reinterpret_cast<const char*>(bild.constBits()),
                         static_cast<qsizetype>(bild.sizeInBytes()));
    return b;
}

} // namespace

// The actions of the notifications sent, until the service reports them
// chosen or the notification closed.
class Aktionen : public QObject {
    Q_OBJECT
public:
    static Aktionen& instanz();
    void merken(uint nummer, std::function<void()> aktion);

private slots:
    void aufgerufen(uint nummer, const QString& schluessel);
    void geschlossen(uint nummer, uint grund);

private:
    using QObject::QObject;
    QHash<uint, std::function<void()>> aktionen_;
};

bool DBusBenachrichtigungen::verfuegbar() {
    QDBusConnection bus = QDBusConnection::sessionBus();
    QDBusConnectionInterface* bushalter = bus.isConnected() ? bus.interface() : nullptr;
    if (!bushalter) return false;
    if (bushalter->isServiceRegistered(kDienst).value()) return true;
    // A service that the bus starts at the first call counts too.
    const QDBusReply<QStringList> startbar = bushalter->activatableServiceNames();
    return startbar.isValid() && startbar.value().contains(kDienst);
}

void DBusBenachrichtigungen::senden(const Benachrichtigung& b,
                                    std::function<void()> fehlgeschlagen) {
    // Runs once, at the first notification; without it the image could not be marshalled.
    [[maybe_unused]] static const QMetaType angemeldet = qDBusRegisterMetaType<Bilddaten>();
    QVariantMap hinweise;
    hinweise[QStringLiteral("desktop-entry")] = QStringLiteral("de.kostenkrake.Kostenkrake");
    hinweise[QStringLiteral("image-data")] = QVariant::fromValue(symbolBild());
    // The hint has to travel as a byte, so the cast to uchar matters: a plain int would have
    // another D-Bus type.
    hinweise[QStringLiteral("urgency")] = QVariant::fromValue(uchar(b.kritisch ? 2 : 1));
    // A service without actions ignores them.
    QStringList aktionen;
    // The list holds pairs of key and label; the key is what aufgerufen() gets back.
    if (b.kontoOeffnen) aktionen << kAktionKonto << QStringLiteral("Konto öffnen");
    QDBusMessage anruf =
        QDBusMessage::createMethodCall(kDienst, kPfad, kDienst, QStringLiteral("Notify"));
    // 0u replaces no earlier notification, and -1 leaves the display time to the service.
    anruf << QStringLiteral("Kostenkrake") << 0u << QStringLiteral("kostenkrake") << b.titel
          << b.text << aktionen << hinweise << -1;
    // Not waited for: the counter must not stop for a slow service.
    auto* warter = new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(anruf),
                                               QCoreApplication::instance());
    QObject::connect(warter, &QDBusPendingCallWatcher::finished, warter,
                     [warter, fehlgeschlagen = std::move(fehlgeschlagen), aktion = b.kontoOeffnen] {
                         const QDBusPendingReply<uint> antwort = *warter;
                         if (antwort.isError()) {
                             if (fehlgeschlagen) fehlgeschlagen();
                         } else if (aktion) {
                             // The number is known only from this answer, so the action cannot be
                             // stored earlier.
                             Aktionen::instanz().merken(antwort.value(), aktion);
                         }
                         // Deleted later, because the watcher is still emitting the signal that
                         // runs this lambda.
                         warter->deleteLater();
                     });
}

Aktionen& Aktionen::instanz() {
    static Aktionen* a = [] {
        // The first call creates the object and subscribes it to both signals; the application
        // owns it.
        auto* neu = new Aktionen(QCoreApplication::instance());
        QDBusConnection::sessionBus().connect(kDienst, kPfad, kDienst,
                                              QStringLiteral("ActionInvoked"), neu,
                                              SLOT(aufgerufen(uint, QString)));
        QDBusConnection::sessionBus().connect(kDienst, kPfad, kDienst,
                                              QStringLiteral("NotificationClosed"), neu,
                                              SLOT(geschlossen(uint, uint)));
        return neu;
    }();
    return *a;
}

void Aktionen::merken(uint nummer, std::function<void()> aktion) {
    aktionen_[nummer] = std::move(aktion);
}

void Aktionen::aufgerufen(uint nummer, const QString& schluessel) {
    const auto it = aktionen_.constFind(nummer);
    // Signals may concern notifications of other programs, so unknown numbers and other keys are
    // ignored.
    if (it == aktionen_.constEnd() || schluessel != kAktionKonto) return;
    // A copy, because the notification may close and its entry vanish before the timer fires.
    const std::function<void()> aktion = it.value();
    // Out of the bus's delivery: the account view waits in a loop of its own.
    QTimer::singleShot(0, this, aktion);
}

void Aktionen::geschlossen(uint nummer, uint) {
    // Does nothing for a number that was never stored, such as a notification without an action.
    aktionen_.remove(nummer);
}

} // namespace kk

#include "Benachrichtigungen.moc"
