/*
 * Keeps a table of NetworkManager's devices by interface name, each with its metered value and the
 * id of its active connection, read over the system bus without blocking. Signals lead to
 * neuLesen, which queues one lesen; that asks for the device list, geraetLesen asks for each
 * device and its connection, and fertig moves the collected neu_ into geraete_. Two numbers hold
 * this together: runde_ marks the current reading, so replies to an older one are dropped, and
 * offen_ counts the answers still due.
 */
#include "NmBeobachter.h"

#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>
#include <QDBusVariant>
#include <QTimer>

#include <algorithm>

namespace kk {
namespace {

const QString kDienst = QStringLiteral("org.freedesktop.NetworkManager");
const QString kPfad = QStringLiteral("/org/freedesktop/NetworkManager");
const QString kGeraet = QStringLiteral("org.freedesktop.NetworkManager.Device");
const QString kAktiv = QStringLiteral("org.freedesktop.NetworkManager.Connection.Active");
const QString kEigenschaften = QStringLiteral("org.freedesktop.DBus.Properties");

// Never starts NetworkManager: a program that counts costs does not bring up
// the network.
QDBusMessage frage(const QString& pfad, const QString& schnittstelle, const QString& methode,
                   const QVariantList& argumente = {}) {
    QDBusMessage m = QDBusMessage::createMethodCall(kDienst, pfad, schnittstelle, methode);
    m.setArguments(argumente);
    m.setAutoStartService(false);
    return m;
}

} // namespace

NmBeobachter::NmBeobachter(QObject* eltern) : QObject(eltern), bus_(QDBusConnection::systemBus()) {
    // Without a system bus the table stays empty and nothing is ever reported.
    if (!bus_.isConnected()) return;
    waechter_ =
        new QDBusServiceWatcher(kDienst, bus_, QDBusServiceWatcher::WatchForOwnerChange, this);
    wegTimer_ = new QTimer(this);
    wegTimer_->setSingleShot(true);
    wegTimer_->setInterval(kWegMs);
    // A restart keeps what was said until the new one answers.
    connect(wegTimer_, &QTimer::timeout, this, [this] {
        // A new round number drops replies still under way, which could otherwise refill the table
        // after it was cleared.
        ++runde_;
        if (geraete_.isEmpty()) return;
        geraete_.clear();
        emit geaendert();
    });
    connect(waechter_, &QDBusServiceWatcher::serviceRegistered, this, [this] {
        wegTimer_->stop();
        neuLesen();
    });
    connect(waechter_, &QDBusServiceWatcher::serviceUnregistered, this,
            [this] { wegTimer_->start(); });
    // The empty path matches every object of the service, so one subscription covers devices that
    // appear later; eigenschaften sorts out the other interfaces.
    bus_.connect(kDienst, QString(), kEigenschaften, QStringLiteral("PropertiesChanged"), this,
                 SLOT(eigenschaften(QString, QVariantMap, QStringList)));
    for (const char* signal : {"DeviceAdded", "DeviceRemoved"})
        bus_.connect(kDienst, kPfad, kDienst, QLatin1String(signal), this, SLOT(neuLesen()));
    neuLesen();
}

NmBeobachter::~NmBeobachter() = default;

void NmBeobachter::eigenschaften(const QString& schnittstelle, const QVariantMap& geaendert,
                                 const QStringList&) {
    if (schnittstelle != kGeraet) return;
    for (const char* name : {"Metered", "ActiveConnection", "Interface"})
        if (geaendert.contains(QLatin1String(name))) return neuLesen();
}

// A burst of signals makes one reading.
void NmBeobachter::neuLesen() {
    if (geplant_) return;
    geplant_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Cleared before reading, so a signal that comes while replies are due queues a
            // further reading, which replaces this one.
            geplant_ = false;
            lesen();
        },
        Qt::QueuedConnection);
}

void NmBeobachter::lesen() {
    const quint64 runde = ++runde_;
    neu_.clear();
    // The list's own answer counts as one and is given back only after every device was asked, so
    // the round cannot close early. With three devices the count goes from 1 to 4, then back to 0;
    // with none, from 1 straight to 0.
    offen_ = 1;
    auto* w = new QDBusPendingCallWatcher(
        bus_.asyncCall(frage(kPfad, kDienst, QStringLiteral("GetDevices")), kAntwortMs), this);
    connect(w, &QDBusPendingCallWatcher::finished, this, [this, runde, w] {
        w->deleteLater();
        if (runde != runde_) return;
        const QDBusPendingReply<QList<QDBusObjectPath>> antwort = *w;
        if (antwort.isError()) {
            // Gone: nothing holds. Late or confused: what was said stays.
            const QString fehler = antwort.error().name();
            if (fehler == QLatin1String("org.freedesktop.DBus.Error.ServiceUnknown") ||
                fehler == QLatin1String("org.freedesktop.DBus.Error.NameHasNoOwner"))
                neu_.clear();
            else
                neu_ = geraete_;
            offen_ = 1;
            return fertig(runde);
        }
        for (const QDBusObjectPath& pfad : antwort.value()) {
            ++offen_;
            geraetLesen(runde, pfad.path());
        }
        fertig(runde);
    });
}

void NmBeobachter::geraetLesen(quint64 runde, const QString& pfad) {
    auto* w = new QDBusPendingCallWatcher(
        bus_.asyncCall(frage(pfad, kEigenschaften, QStringLiteral("GetAll"), {kGeraet}),
                       kAntwortMs),
        this);
    connect(w, &QDBusPendingCallWatcher::finished, this, [this, runde, w] {
        w->deleteLater();
        // Tested before neu_ is touched: by now it may belong to a newer round.
        if (runde != runde_) return;
        const QDBusPendingReply<QVariantMap> antwort = *w;
        const QVariantMap e = antwort.isError() ? QVariantMap{} : antwort.value();
        const QString name = e.value(QStringLiteral("Interface")).toString();
        // Every way out of a current round must call fertig exactly once per device; a missing
        // call would leave the round open and the table old.
        if (name.isEmpty()) return fertig(runde);
        neu_[name].metered = e.value(QStringLiteral("Metered")).toUInt();
        const QString aktiv =
            qvariant_cast<QDBusObjectPath>(e.value(QStringLiteral("ActiveConnection"))).path();
        // The path "/" stands for no active connection; the device is kept with an empty id.
        if (aktiv.isEmpty() || aktiv == QLatin1String("/")) return fertig(runde);
        // The device's count stays open until this second answer is in.
        auto* v = new QDBusPendingCallWatcher(
            bus_.asyncCall(
                frage(aktiv, kEigenschaften, QStringLiteral("Get"), {kAktiv, QStringLiteral("Id")}),
                kAntwortMs),
            this);
        connect(v, &QDBusPendingCallWatcher::finished, this, [this, runde, v, name] {
            v->deleteLater();
            if (runde != runde_) return;
            const QDBusPendingReply<QDBusVariant> id = *v;
            if (!id.isError()) neu_[name].id = id.value().variant().toString();
            fertig(runde);
        });
    });
}

void NmBeobachter::fertig(quint64 runde) {
    // The round is compared first, so a stale call does not lower the current count.
    if (runde != runde_ || --offen_ > 0) return;
    // With equal sizes, finding every new name with the same values proves the tables equal. If
    // wlan0 gives way to wwan0 the sizes match, but wwan0 is not found.
    const bool anders = neu_.size() != geraete_.size() ||
                        std::any_of(neu_.keyBegin(), neu_.keyEnd(), [this](const QString& k) {
                            const auto it = geraete_.constFind(k);
                            return it == geraete_.constEnd() || it->metered != neu_[k].metered ||
                                   it->id != neu_[k].id;
                        });
    // Stored before the signal, so a handler already reads the new table.
    geraete_ = neu_;
    if (anders) emit geaendert();
}

} // namespace kk
