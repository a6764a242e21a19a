/*
 * Puts the program's icon into a StatusNotifierItem tray over the session bus. zeigen exports the
 * item and its menu, anmelden registers the item with the watcher, and hostPruefen then asks
 * whether a host is there to draw it; angemeldet_ becomes true only after that last answer. The
 * bus calls to the watcher do not block, so their answers may arrive after the state has moved on:
 * anmeldung_ numbers the registrations, and answers to an earlier number are dropped. A new
 * watcher starts the registration again while the icon is wanted.
 */
#include "SniSymbol.h"

#include "SniMenue.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>
#include <QMenu>
#include <QTimer>

namespace kk {

namespace {

const QString kWatcher = QStringLiteral("org.kde.StatusNotifierWatcher");
const QString kWatcherPfad = QStringLiteral("/StatusNotifierWatcher");
const QString kItemPfad = QStringLiteral("/StatusNotifierItem");
const QString kMenuePfad = QStringLiteral("/MenuBar");
// A watcher may own its name a moment before it serves its object.
constexpr int kVersuche = 8;
// Eight tries have seven pauses between them: 7 * 250 = 1750 ms, plus the time the answers take.
constexpr int kAbstandMs = 250;

} // namespace

// The host's coordinates are dropped; just the kind of activation is passed on.
void SniObjekt::Activate(int, int) {
    if (angefragt) angefragt(TrayAktivierung::Klick);
}

void SniObjekt::SecondaryActivate(int, int) {
    if (angefragt) angefragt(TrayAktivierung::Mitte);
}

void SniObjekt::ContextMenu(int, int) {
    if (angefragt) angefragt(TrayAktivierung::Kontext);
}

bool SniSymbol::BusDa() {
    return QDBusConnection::sessionBus().isConnected();
}

SniSymbol::SniSymbol(QObject* parent)
    : TrayAnbieter(parent), objekt_(new SniObjekt(this)), menue_(new SniMenue(this)) {
    SniTypenAnmelden();
    // Out of the bus's delivery: a restore or a menu waits in loops of its
    // own.
    objekt_->angefragt = [this](TrayAktivierung art) {
        QTimer::singleShot(0, this, [this, art] { emit aktiviert(art); });
    };
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        // Without a bus there is nothing to ask, so the question of the watcher counts as settled
        // at once.
        watcherBekannt_ = true;
        return;
    }
    auto* waechter =
        new QDBusServiceWatcher(kWatcher, bus, QDBusServiceWatcher::WatchForOwnerChange, this);
    connect(waechter, &QDBusServiceWatcher::serviceOwnerChanged, this,
            [this](const QString&, const QString&, const QString& neu) {
                // An empty new owner means the watcher has gone. A direct change from one owner to
                // another counts as an arrival, so the icon is registered with the new one.
                watcherSetzen(!neu.isEmpty());
            });
    bus.connect(QString(), kWatcherPfad, kWatcher, QStringLiteral("StatusNotifierHostRegistered"),
                this, SLOT(hostGekommen()));
    // Asked without waiting: the start goes on meanwhile.
    QDBusMessage frage = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("NameHasOwner"));
    frage << kWatcher;
    auto* antwort = new QDBusPendingCallWatcher(bus.asyncCall(frage, 5000), this);
    connect(antwort, &QDBusPendingCallWatcher::finished, this, [this, antwort] {
        // An error, such as no answer within 5 seconds, is taken as no watcher; a later owner
        // change still corrects that.
        const QDBusPendingReply<bool> r = *antwort;
        antwort->deleteLater();
        // A change seen meanwhile is newer than this answer.
        if (!watcherBekannt_) watcherSetzen(r.isValid() && r.value());
    });
}

SniSymbol::~SniSymbol() {
    // After verbergen, or if the icon was never shown, there is nothing to take back.
    if (!exportiert_) return;
    QDBusConnection bus = QDBusConnection::sessionBus();
    bus.unregisterObject(kItemPfad);
    bus.unregisterObject(kMenuePfad);
}

void SniSymbol::watcherSetzen(bool da) {
    watcherBekannt_ = true;
    watcherDa_ = da;
    if (!da && angemeldet_) {
        // Cleared before the signal, so that its receivers already find the new state.
        angemeldet_ = false;
        emit bereichGeaendert();
    }
    // Each new watcher (a panel that restarted) learns of the icon anew.
    if (da && sichtbar_) anmelden(0);
    emit watcherGeaendert();
}

void SniSymbol::hostGekommen() {
    // If only the host was missing, the item needs no second registration: the question for the
    // host is simply put again.
    if (sichtbar_ && watcherDa_ && !angemeldet_) hostPruefen();
}

void SniSymbol::zeigen() {
    if (sichtbar_) return;
    sichtbar_ = true;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!exportiert_ && bus.isConnected()) {
        // The objects must be on the bus before anmelden runs, since a host may read the item as
        // soon as it is registered.
        const auto was = QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllSignals |
                         QDBusConnection::ExportAllProperties;
        exportiert_ = bus.registerObject(kItemPfad, objekt_, was) &&
                      bus.registerObject(kMenuePfad, menue_, was);
    }
    // If the watcher is not there yet, watcherSetzen registers the icon when it comes, because
    // sichtbar_ is already set.
    if (watcherDa_) anmelden(0);
}

void SniSymbol::verbergen() {
    if (!sichtbar_) return;
    sichtbar_ = false;
    angemeldet_ = false;
    // Retires answers and retries still under way. If registration 3 is pending, hiding makes the
    // number 4 and showing again with a watcher makes it 5, so the late answer to 3 is ignored
    // although sichtbar_ is true again.
    ++anmeldung_;
    // Without its objects the watcher drops the item, as when a program ends.
    QDBusConnection bus = QDBusConnection::sessionBus();
    bus.unregisterObject(kItemPfad);
    bus.unregisterObject(kMenuePfad);
    exportiert_ = false;
}

void SniSymbol::anmelden(int versuch) {
    if (!exportiert_ || !watcherDa_) return;
    // Try 0 opens a new registration and so ends an older chain of retries; the later tries keep
    // their number.
    const int nummer = versuch == 0 ? ++anmeldung_ : anmeldung_;
    QDBusConnection bus = QDBusConnection::sessionBus();
    QDBusMessage anruf = QDBusMessage::createMethodCall(
        kWatcher, kWatcherPfad, kWatcher, QStringLiteral("RegisterStatusNotifierItem"));
    // Registered by the connection's unique name, for which a watcher expects the item at the
    // standard path /StatusNotifierItem.
    anruf << bus.baseService();
    auto* antwort = new QDBusPendingCallWatcher(bus.asyncCall(anruf, 5000), this);
    connect(antwort, &QDBusPendingCallWatcher::finished, this, [this, antwort, nummer, versuch] {
        antwort->deleteLater();
        if (nummer != anmeldung_ || !sichtbar_) return;
        if (!antwort->isError()) {
            // An accepted registration does not yet mean that the icon is drawn.
            hostPruefen();
            return;
        }
        if (versuch + 1 < kVersuche)
            QTimer::singleShot(kAbstandMs, this, [this, nummer, versuch] {
                // Checked again, as the icon may have been hidden or registered anew during the
                // pause.
                if (nummer == anmeldung_) anmelden(versuch + 1);
            });
    });
}

void SniSymbol::hostPruefen() {
    // A watcher without a host shows nothing: the window must not hide
    // behind an icon that no panel draws.
    QDBusMessage frage = QDBusMessage::createMethodCall(
        kWatcher, kWatcherPfad, QStringLiteral("org.freedesktop.DBus.Properties"),
        QStringLiteral("Get"));
    frage << kWatcher << QStringLiteral("IsStatusNotifierHostRegistered");
    // Only remembered, not raised: the question belongs to the registration now in force.
    const int nummer = anmeldung_;
    auto* antwort =
        new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(frage, 5000), this);
    connect(antwort, &QDBusPendingCallWatcher::finished, this, [this, antwort, nummer] {
        antwort->deleteLater();
        const QDBusPendingReply<QDBusVariant> r = *antwort;
        if (nummer != anmeldung_ || !sichtbar_ || !watcherDa_) return;
        // A failed answer counts as no host.
        const bool host = r.isValid() && r.value().variant().toBool();
        // Several questions may overlap; a signal goes out only when the answer changes the state.
        if (host == angemeldet_) return;
        angemeldet_ = host;
        emit bereichGeaendert();
    });
}

void SniSymbol::tooltipSetzen(const QString& text) {
    if (objekt_->tip.titel == text) return;
    objekt_->tip.titel = text;
    emit objekt_->NewToolTip();
}

void SniSymbol::symbolSetzen(const QIcon& bild) {
    // Copies of one icon share their cacheKey, so setting it again costs no conversion. An icon
    // drawn afresh has a new key even if it looks the same.
    if (bild.cacheKey() == bildSchluessel_) return;
    bildSchluessel_ = bild.cacheKey();
    // Pixels, no name: a host prefers a name it finds in the theme, which
    // would hide the online picture.
    objekt_->bilder = SniBilderAus(bild);
    emit objekt_->NewIcon();
}

void SniSymbol::menueSetzen(QMenu* menue) {
    menue_->setzen(menue);
}

void SniSymbol::aufmerksamkeitSetzen(bool an) {
    const QString status = an ? QStringLiteral("NeedsAttention") : QStringLiteral("Active");
    if (objekt_->status == status) return;
    objekt_->status = status;
    // This signal carries the new value itself, whereas NewIcon and NewToolTip only tell the host
    // to read the property again.
    emit objekt_->NewStatus(status);
}

} // namespace kk
