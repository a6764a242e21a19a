// "Automatisch" against NetworkManager itself: nm_linkwahl.test.sh starts it
// on a private system bus in a network namespace of the test's own, with the
// connection "Kraken-Test" on kkveth0, metered. The device's kind (a veth)
// would never count: what counts is NetworkManager's word.
#include "IntDetect.h"
#include "NmBeobachter.h"
#include "SystemLinkAbfrage.h"

#include "TestPlattform.h"

#include <QProcess>
#include <QTest>

#include <csignal>

using namespace kk;
using namespace kk::test;

namespace {

constexpr int kWarteMs = 15000;

bool nmcli(const QStringList& argumente) {
    QProcess p;
    p.start(QStringLiteral("nmcli"), argumente);
    if (!p.waitForFinished(kWarteMs) || p.exitCode() != 0) {
        qWarning() << "nmcli" << argumente << p.readAllStandardError();
        return false;
    }
    return true;
}

// The connection's metered flag, applied to the running device.
bool getaktet(const char* wert) {
    return nmcli({"connection", "modify", "Kraken-Test", "connection.metered",
                  QLatin1String(wert)}) &&
           nmcli({"device", "reapply", "kkveth0"});
}

} // namespace

class NmLinkwahlTest : public QObject {
    Q_OBJECT

    TestPlattform p;
    std::unique_ptr<SystemLinkAbfrage> abfrage;
    std::unique_ptr<QObject> besitzer;
    TInternetDetect* d = nullptr;
    QStringList ereignisse;
    Linkwahl wahl{Ueberwachung::Automatisch, {}, {}};

private slots:
    void initTestCase() {
        if (qEnvironmentVariableIsEmpty("DBUS_SYSTEM_BUS_ADDRESS"))
            QSKIP("Übersprungen: läuft nur aus nm_linkwahl.test.sh");
        abfrage = std::make_unique<SystemLinkAbfrage>([this] { return wahl; });
        plattform().link = abfrage.get();
        besitzer = std::make_unique<QObject>();
        d = new TInternetDetect(besitzer.get());
        d->SetOnConnect([this](QObject*) { ereignisse << "C " + d->IP(); });
        d->SetOnDisconnect([this](QObject*) { ereignisse << "D"; });
    }

    // Metered: counted, under the connection's name; not metered: not.
    void getaktetZaehlt() {
        QTRY_COMPARE_WITH_TIMEOUT(ereignisse, QStringList{"C 192.0.2.10"}, kWarteMs);
        const LinkAngaben a = abfrage->angaben();
        QCOMPARE(a.name, QStringLiteral("kkveth0"));
        QCOMPARE(a.nmId, QStringLiteral("Kraken-Test"));

        QVERIFY(getaktet("no"));
        QTRY_COMPARE_WITH_TIMEOUT(ereignisse, (QStringList{"C 192.0.2.10", "D"}), kWarteMs);
        QVERIFY(getaktet("yes"));
        QTRY_COMPARE_WITH_TIMEOUT(ereignisse.size(), 3, kWarteMs);
        QCOMPARE(ereignisse.last(), QStringLiteral("C 192.0.2.10"));
    }

    // The settings' list names the link with what NetworkManager says.
    void liste() {
        bool gefunden = false;
        for (const LinkStand& l : abfrage->links())
            if (l.name == QLatin1String("kkveth0")) {
                gefunden = true;
                QCOMPARE(LinkText(l), QStringLiteral("kkveth0 – Sonstige, getaktet"));
            }
        QVERIFY(gefunden);
    }

    // NetworkManager restarting: what it said holds until it is back, so
    // the running connection goes on.
    void neustart() {
        const qint64 nm = qEnvironmentVariableIntValue("KK_NM_PID");
        if (nm <= 0) QSKIP("KK_NM_PID fehlt");
        QVERIFY(::kill(static_cast<pid_t>(nm), SIGTERM) == 0);
        // Its departure has reached the program; polls without it.
        QTRY_VERIFY_WITH_TIMEOUT(!nmcli({"-t", "general", "status"}), kWarteMs);
        for (int i = 0; i < 3; ++i) {
            d->Poll(nullptr);
            QCoreApplication::processEvents();
        }
        QCOMPARE(ereignisse.size(), 3);
        QCOMPARE(abfrage->ipText(), QStringLiteral("192.0.2.10"));
    }
};

QTEST_MAIN(NmLinkwahlTest)
#include "nm_linkwahl.moc"
