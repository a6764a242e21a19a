// NetworkManager's word as the program keeps it, against a stand-in on a
// private bus: missing, appearing, a flag that changes, a restart, answers
// that come late. NetworkManager itself: nm_linkwahl.test.sh.
#include "NmBeobachter.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusServiceWatcher>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>

using namespace kk;

namespace {

const QString kDienst = QStringLiteral("org.freedesktop.NetworkManager");
const QString kPfad = QStringLiteral("/org/freedesktop/NetworkManager");
const QString kGeraetPfad = QStringLiteral("/org/freedesktop/NetworkManager/Devices/1");
const QString kGeraet = QStringLiteral("org.freedesktop.NetworkManager.Device");

// One device, kkx0, with its metered flag and active connection; every
// answer after `verzugMs`.
class StandIn : public QDBusVirtualObject {
public:
    uint metered = 1;
    QString id = QStringLiteral("Bahn-WLAN");
    int verzugMs = 0;
    int fragen = 0;

    bool handleMessage(const QDBusMessage& m, const QDBusConnection& bus) override {
        ++fragen;
        QDBusMessage antwort;
        if (m.member() == QLatin1String("GetDevices"))
            antwort = m.createReply(
                QVariant::fromValue(QList<QDBusObjectPath>{QDBusObjectPath(kGeraetPfad)}));
        else if (m.member() == QLatin1String("GetAll"))
            antwort = m.createReply(QVariantMap{
                {"Interface", QStringLiteral("kkx0")},
                {"Metered", metered},
                {"ActiveConnection", QVariant::fromValue(QDBusObjectPath(
                                         "/org/freedesktop/NetworkManager/ActiveConnection/1"))}});
        else if (m.member() == QLatin1String("Get"))
            antwort = m.createReply(QVariant::fromValue(QDBusVariant(id)));
        else
            return false;
        QTimer::singleShot(verzugMs, [antwort, bus]() mutable { bus.send(antwort); });
        return true;
    }
    QString introspect(const QString&) const override { return {}; }
};

} // namespace

class NmBeobachterTest : public QObject {
    Q_OBJECT

    QProcess bus_;
    QString adresse_;
    StandIn standIn_;
    std::unique_ptr<NmBeobachter> nm_;

    QDBusConnection nmBus() { return QDBusConnection(QStringLiteral("nm")); }
    void anmelden() {
        QDBusConnection b = QDBusConnection::connectToBus(adresse_, QStringLiteral("nm"));
        QVERIFY(b.isConnected());
        QVERIFY(b.registerVirtualObject(kPfad, &standIn_, QDBusConnection::SubPath));
        QVERIFY(b.registerService(kDienst));
    }
    void abmelden() { QDBusConnection::disconnectFromBus(QStringLiteral("nm")); }
    uint metered() const {
        const auto it = nm_->geraete().constFind(QStringLiteral("kkx0"));
        return it == nm_->geraete().constEnd() ? 99 : it->metered;
    }

private slots:
    void initTestCase() {
        const QString daemon = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
        if (daemon.isEmpty()) QSKIP("Übersprungen: dbus-daemon fehlt");
        bus_.start(daemon, {"--session", "--nofork", "--print-address=1"});
        QVERIFY(bus_.waitForReadyRead(10000));
        adresse_ = QString::fromLatin1(bus_.readLine()).trimmed();
        QVERIFY(!adresse_.isEmpty());
        // Before the program's first look at the system bus.
        qputenv("DBUS_SYSTEM_BUS_ADDRESS", adresse_.toLatin1());
    }
    void cleanupTestCase() {
        nm_.reset();
        abmelden();
        bus_.terminate();
        bus_.waitForFinished();
    }

    // Missing, then there: read once it appears.
    void fehltDannDa() {
        nm_ = std::make_unique<NmBeobachter>();
        QSignalSpy geaendert(nm_.get(), &NmBeobachter::geaendert);
        QVERIFY(nm_->geraete().isEmpty());
        anmelden();
        QTRY_COMPARE(metered(), 1u);
        QCOMPARE(nm_->geraete().value(QStringLiteral("kkx0")).id, QStringLiteral("Bahn-WLAN"));
        QCOMPARE(geaendert.count(), 1);
    }

    // A changed flag is read when NetworkManager says so, not by asking.
    void flagAendertSich() {
        const int vorher = standIn_.fragen;
        standIn_.metered = 4;
        QDBusMessage signal = QDBusMessage::createSignal(
            kGeraetPfad, QStringLiteral("org.freedesktop.DBus.Properties"),
            QStringLiteral("PropertiesChanged"));
        signal << kGeraet << QVariantMap{{"Metered", 4u}} << QStringList{};
        QVERIFY(nmBus().send(signal));
        QTRY_COMPARE(metered(), 4u);
        // One reading: the devices, the device, its connection's name.
        QCOMPARE(standIn_.fragen - vorher, 3);
    }

    // A restart: what was said holds until the new one answers.
    void neustart() {
        // Seen leaving on the program's own connection to the bus.
        QDBusServiceWatcher weg(kDienst, QDBusConnection::systemBus(),
                                QDBusServiceWatcher::WatchForUnregistration);
        QSignalSpy gegangen(&weg, &QDBusServiceWatcher::serviceUnregistered);
        abmelden();
        QTRY_COMPARE(gegangen.count(), 1);
        QCoreApplication::processEvents();
        QCOMPARE(metered(), 4u);
        standIn_.metered = 1;
        anmelden();
        QTRY_COMPARE(metered(), 1u);
    }

    // Late answers never hold the program up; the old word holds meanwhile.
    void spaeteAntwort() {
        standIn_.verzugMs = 500;
        standIn_.metered = 2;
        QDBusMessage signal = QDBusMessage::createSignal(
            kGeraetPfad, QStringLiteral("org.freedesktop.DBus.Properties"),
            QStringLiteral("PropertiesChanged"));
        signal << kGeraet << QVariantMap{{"Metered", 2u}} << QStringList{};
        const int vorher = standIn_.fragen;
        QVERIFY(nmBus().send(signal));
        // Asked, the answer not yet there.
        QTRY_VERIFY(standIn_.fragen > vorher);
        QCOMPARE(metered(), 1u);
        QTRY_COMPARE_WITH_TIMEOUT(metered(), 2u, 10000);
        standIn_.verzugMs = 0;
    }
};

QTEST_GUILESS_MAIN(NmBeobachterTest)
#include "test_nm_beobachter.moc"
