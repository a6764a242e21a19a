// The real link query and the kernel's change reports against the fake modem,
// inside network namespaces of the test's own: a fresh one for every test, so
// the machine's network is never touched. Skips where namespaces or
// /dev/net/tun are not available.
#include "IntDetect.h"
#include "LinkWaechter.h"
#include "SystemLinkAbfrage.h"

#include "TestPlattform.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>

#include <fcntl.h>
#include <sched.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>

using namespace kk;
using namespace kk::test;

namespace {

QString g_ohneNamensraum;   // why the tests cannot run, empty when they can
int g_netzDesRechners = -1; // the network namespace the test started in

bool schreiben(const char* pfad, const QByteArray& text) {
    QFile f(QString::fromLatin1(pfad));
    return f.open(QIODevice::WriteOnly) && f.write(text) == text.size();
}

// Must run while the process is still single-threaded: a new user namespace
// (the way in without root) requires that.
void eigenesNetzBetreten() {
    const int tun = ::open("/dev/net/tun", O_RDWR | O_CLOEXEC);
    if (tun < 0) {
        g_ohneNamensraum = QStringLiteral("/dev/net/tun nicht nutzbar: %1")
                               .arg(QString::fromLocal8Bit(std::strerror(errno)));
        return;
    }
    ::close(tun);
    g_netzDesRechners = ::open("/proc/self/ns/net", O_RDONLY | O_CLOEXEC);
    if (::unshare(CLONE_NEWNET) == 0) return;

    const QByteArray uid = QByteArray::number(::getuid());
    const QByteArray gid = QByteArray::number(::getgid());
    if (::unshare(CLONE_NEWUSER | CLONE_NEWNET) != 0) {
        g_ohneNamensraum = QStringLiteral("kein eigener Netzwerk-Namensraum möglich: %1")
                               .arg(QString::fromLocal8Bit(std::strerror(errno)));
        return;
    }
    if (!schreiben("/proc/self/setgroups", "deny") ||
        !schreiben("/proc/self/uid_map", "0 " + uid + " 1") ||
        !schreiben("/proc/self/gid_map", "0 " + gid + " 1"))
        g_ohneNamensraum = QStringLiteral("Benutzer-Namensraum lässt sich nicht einrichten");
}

QString fakeModem() {
    const QString build = qEnvironmentVariable("KK_BUILD");
    const QString basis = build.isEmpty() ? QCoreApplication::applicationDirPath() + "/.." : build;
    return QDir::cleanPath(basis + "/tools/fake-modem");
}

struct Ergebnis {
    int code = -1;
    QString fehler;
};

Ergebnis ausfuehren(const QString& programm, const QStringList& argumente, int netz = -1) {
    QProcess p;
    if (netz >= 0)
        p.setChildProcessModifier([netz] {
            if (::setns(netz, CLONE_NEWNET) != 0) ::_exit(99);
        });
    p.start(programm, argumente);
    if (!p.waitForFinished(20000)) return {-1, QStringLiteral("läuft nicht oder hängt")};
    Ergebnis e;
    e.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    e.fehler = QString::fromUtf8(p.readAllStandardError());
    return e;
}

// The real query, counting how often it is asked.
struct ZaehlendeAbfrage : LinkAbfrage {
    SystemLinkAbfrage echt;
    int abfragen = 0;
    QString ipText() override {
        ++abfragen;
        return echt.ipText();
    }
    int linkIndex() override { return echt.linkIndex(); }
};

// A detector on the real query whose one-second timer is stopped: whatever it
// reports, it learned from the kernel's change reports.
struct NurKernelmeldungen {
    TestPlattform p;
    ZaehlendeAbfrage abfrage;
    QObject besitzer;
    TInternetDetect d{&besitzer};
    QTimer* timer = nullptr;
    QStringList ereignisse;

    NurKernelmeldungen() {
        plattform().link = &abfrage;
        timer = d.findChild<QTimer*>(QStringLiteral("FTimer"));
        if (timer) timer->stop();
        d.SetOnConnect([this](QObject* s) { ereignisse << kennung("C", s); });
        d.SetOnDisconnect([this](QObject* s) { ereignisse << kennung("D", s); });
    }
    QString kennung(const char* art, QObject* sender) const {
        return QString::fromLatin1(art) + (sender == timer ? " " : " ?") + d.IP();
    }
    bool bereit() const {
        const auto* w = d.findChild<LinkWaechter*>();
        return timer && w && w->offen();
    }
};

} // namespace

class IntDetectNetzTest : public QObject {
    Q_OBJECT

    QString ip;

    // "fake ARGS" runs the fake modem, anything else is an ip(8) command.
    void befehl(const QString& zeile) {
        QStringList teile = zeile.split(u' ', Qt::SkipEmptyParts);
        const QString werkzeug = teile.takeFirst();
        QString programm = ip;
        if (werkzeug == QLatin1String("fake"))
            programm = fakeModem();
        else if (ip.isEmpty())
            QSKIP("ip (iproute2) fehlt");
        const Ergebnis e = ausfuehren(programm, teile);
        QVERIFY2(e.code == 0, qPrintable(zeile + ": " + e.fehler));
    }

private slots:
    void initTestCase() {
        if (!g_ohneNamensraum.isEmpty()) QSKIP(qPrintable("Übersprungen: " + g_ohneNamensraum));
        // No NetworkManager: the machine's one must not answer for the
        // links of this namespace.
        qputenv("DBUS_SYSTEM_BUS_ADDRESS", "unix:path=/nonexistent/kk-kein-bus");
        QVERIFY2(QFile::exists(fakeModem()), qPrintable(fakeModem() + " fehlt"));
        ip = QStandardPaths::findExecutable(QStringLiteral("ip"));
        if (ip.isEmpty()) ip = QStandardPaths::findExecutable(QStringLiteral("ip"), {"/sbin"});
    }

    // Every test starts in an empty namespace of its own; the previous one and
    // its devices go away with it.
    void init() { QVERIFY2(::unshare(CLONE_NEWNET) == 0, std::strerror(errno)); }

    void abfrage_data() {
        QTest::addColumn<QStringList>("befehle");
        QTest::addColumn<QString>("erwartet");
        const QString up0 = QStringLiteral("fake up ppp0 192.0.2.1 192.0.2.2");
        const QString up1 = QStringLiteral("fake up ppp1 192.0.2.3 192.0.2.4");
        const QStringList tunnel{"ip tuntap add dev tun0 mode tun",
                                 "ip addr add 192.0.2.9 peer 192.0.2.10 dev tun0",
                                 "ip link set tun0 up"};
        const QStringList ethernet{"ip tuntap add dev tap0 mode tap",
                                   "ip addr add 192.0.2.20/24 dev tap0", "ip link set tap0 up"};
        QTest::newRow("nichts") << QStringList{} << "";
        QTest::newRow("Verbindung mit Adresse") << QStringList{up0} << "192.0.2.1";
        QTest::newRow("Verbindung ohne Adresse") << QStringList{"fake noaddr ppp0"} << "";
        QTest::newRow("Adresse kommt später")
            << QStringList{"fake noaddr ppp0", up0} << "192.0.2.1";
        QTest::newRow("Adresse geht wieder") << QStringList{up0, "fake noaddr ppp0"} << "";
        // Two dial-up links: the one whose own default route has the lower
        // metric, else the older.
        QTest::newRow("zwei Verbindungen") << QStringList{up0, up1} << "192.0.2.1";
        QTest::newRow("zwei, die zweite mit kleinerer Metrik")
            << QStringList{up0, up1, "ip route add default dev ppp0 metric 20",
                           "ip route add default dev ppp1 metric 10"}
            << "192.0.2.3";
        QTest::newRow("zweite noch ohne Adresse")
            << QStringList{up0, "fake noaddr ppp1"} << "192.0.2.1";
        QTest::newRow("zweite wieder weg")
            << QStringList{up0, up1, "fake down ppp1"} << "192.0.2.1";
        QTest::newRow("abgebaut") << QStringList{up0, "fake down ppp0"} << "";
        QTest::newRow("umbenannt")
            << QStringList{up0, "ip link set ppp0 down", "ip link set ppp0 name ppp7",
                           "ip link set ppp7 up"}
            << "192.0.2.1";
        QTest::newRow("wieder da") << QStringList{up0, "fake down ppp0", up0} << "192.0.2.1";
        QTest::newRow("ausgeschaltet") << QStringList{up0, "ip link set ppp0 down"} << "";
        QTest::newRow("VPN-Tunnel") << tunnel << "";
        QTest::newRow("VPN-Tunnel neben Verbindung") << (QStringList{up0} + tunnel) << "192.0.2.1";
        QTest::newRow("Tunnel mit PPP-Namen")
            << QStringList{"ip tuntap add dev ppp5 mode tun",
                           "ip addr add 192.0.2.11 peer 192.0.2.12 dev ppp5", "ip link set ppp5 up"}
            << "";
        QTest::newRow("Ethernet") << ethernet << "";
        QTest::newRow("Ethernet neben Verbindung") << (ethernet + QStringList{up0}) << "192.0.2.1";
        QTest::newRow("Loopback") << QStringList{"ip link set lo up"} << "";
        QTest::newRow("Loopback neben Verbindung")
            << QStringList{"ip link set lo up", up0} << "192.0.2.1";
    }
    void abfrage() {
        QFETCH(QStringList, befehle);
        QFETCH(QString, erwartet);
        // One query lives through every change, as the detector's does; it
        // must not answer from what it learned before.
        SystemLinkAbfrage dabei;
        dabei.ipText();
        for (const QString& b : befehle) {
            befehl(b);
            if (QTest::currentTestFailed()) return;
            dabei.ipText();
        }
        SystemLinkAbfrage abfrage;
        QCOMPARE(abfrage.ipText(), erwartet);
        QCOMPARE(abfrage.ipText(), erwartet); // the socket kept open answers alike
        QCOMPARE(dabei.ipText(), erwartet);
    }

    // The other settings on the real kernel, without NetworkManager: there
    // the kind decides, or the user's choice.
    void andereWahl_data() {
        QTest::addColumn<QStringList>("befehle");
        QTest::addColumn<int>("art");
        QTest::addColumn<QString>("erwartet");
        const QStringList veth{"ip link add kkv0 type veth peer name kkv1",
                               "ip addr add 192.0.2.30/24 dev kkv0", "ip link set kkv0 up"};
        const QStringList nurIpv6{"ip link add kkv0 type veth peer name kkv1",
                                  "ip -6 addr add 2001:db8::5/64 dev kkv0 nodad",
                                  "ip link set kkv0 up"};
        const QString up0 = QStringLiteral("fake up ppp0 192.0.2.1 192.0.2.2");
        const int autom = static_cast<int>(Ueberwachung::Automatisch);
        const int gewaehlt = static_cast<int>(Ueberwachung::Link);
        QTest::newRow("automatisch: PPP") << QStringList{up0} << autom << "192.0.2.1";
        QTest::newRow("automatisch: veth zählt nicht") << veth << autom << "";
        QTest::newRow("gewählt: veth") << veth << gewaehlt << "192.0.2.30";
        QTest::newRow("gewählt: veth neben PPP")
            << (veth + QStringList{up0}) << gewaehlt << "192.0.2.30";
        QTest::newRow("gewählt: nur IPv6") << nurIpv6 << gewaehlt << "2001:db8::5";
        QTest::newRow("gewählt: nur link-lokal")
            << QStringList{"ip link add kkv0 type veth peer name kkv1", "ip link set kkv0 up"}
            << gewaehlt << "";
    }
    void andereWahl() {
        QFETCH(QStringList, befehle);
        QFETCH(int, art);
        QFETCH(QString, erwartet);
        for (const QString& b : befehle) {
            befehl(b);
            if (QTest::currentTestFailed()) return;
        }
        const Linkwahl wahl{static_cast<Ueberwachung>(art), QStringLiteral("kkv0"), {}};
        SystemLinkAbfrage abfrage([wahl] { return wahl; });
        QCOMPARE(abfrage.ipText(), erwartet);
        QCOMPARE(abfrage.angaben().name.isEmpty(), erwartet.isEmpty());
    }

    // The detector on the real query: up, then down, one event each.
    void detektorMitEchterAbfrage() {
        TestPlattform p;
        SystemLinkAbfrage abfrage;
        plattform().link = &abfrage;
        QObject besitzer;
        TInternetDetect d(&besitzer);
        QStringList ereignisse;
        d.SetOnConnect([&](QObject*) { ereignisse << "C " + d.IP(); });
        d.SetOnDisconnect([&](QObject*) { ereignisse << "D " + d.IP(); });

        d.Poll(nullptr);
        QCoreApplication::sendPostedEvents();
        befehl(QStringLiteral("fake up ppp0 192.0.2.1 192.0.2.2"));
        d.Poll(nullptr);
        QCoreApplication::sendPostedEvents();
        d.Poll(nullptr);
        QCoreApplication::sendPostedEvents();
        befehl(QStringLiteral("fake down ppp0"));
        d.Poll(nullptr);
        QCoreApplication::sendPostedEvents();
        QCOMPARE(ereignisse, (QStringList{"C 192.0.2.1", "D "}));
    }

    // With the timer stopped, up and down are reported from the kernel's
    // reports alone, and quickly enough that a drop and a new dial-in in
    // quick succession are two connections.
    void nurKernelmeldungen() {
        NurKernelmeldungen k;
        QVERIFY(k.bereit());
        const QString auf = QStringLiteral("fake up ppp0 192.0.2.1 192.0.2.2");
        const QString ab = QStringLiteral("fake down ppp0");
        const QStringList erwartet{"C 192.0.2.1", "D ", "C 192.0.2.1", "D "};
        int schritt = 0;
        for (const QString& b : {auf, ab, auf, ab}) {
            befehl(b);
            if (QTest::currentTestFailed()) return;
            ++schritt;
            QTRY_COMPARE_WITH_TIMEOUT(k.ereignisse, erwartet.mid(0, schritt), 10000);
        }
        QVERIFY(!k.timer->isActive());
    }

    // Each kind of change wakes the detector, and a burst of changes that
    // arrive together makes one poll. The changes go to the loopback device
    // while it is down: nothing else happens in the namespace meanwhile.
    void eineAbfrageJeStoss_data() {
        QTest::addColumn<QStringList>("befehle");
        const QString v4 = QStringLiteral("ip addr add 192.0.2.%1/32 dev lo");
        const QString v6 = QStringLiteral("ip -6 addr add 2001:db8::%1/128 dev lo nodad");
        QTest::newRow("IPv4-Adresse") << QStringList{v4.arg(50)};
        QTest::newRow("IPv6-Adresse") << QStringList{v6.arg(1)};
        QTest::newRow("Verbindung") << QStringList{"ip link set lo mtu 1400"};
        QTest::newRow("Adresse weg") << QStringList{v4.arg(50), "ip addr del 192.0.2.50/32 dev lo"};
        QTest::newRow("Stoß") << QStringList{
            v4.arg(50), v4.arg(51), v6.arg(1), v4.arg(52), "ip link set lo mtu 1400",
            v6.arg(2),  v4.arg(53)};
    }
    void eineAbfrageJeStoss() {
        QFETCH(QStringList, befehle);
        NurKernelmeldungen k;
        QVERIFY(k.bereit());
        // The commands run to their end before the event loop runs again, so
        // their reports wait together.
        for (const QString& b : befehle) {
            befehl(b);
            if (QTest::currentTestFailed()) return;
        }
        QCOMPARE(k.abfrage.abfragen, 0);
        QTRY_VERIFY_WITH_TIMEOUT(k.abfrage.abfragen > 0, 10000);
        for (int runde = 0; runde < 5; ++runde)
            QCoreApplication::processEvents();
        QCOMPARE(k.abfrage.abfragen, 1);
        QVERIFY(k.ereignisse.isEmpty());
    }

    // In the namespace the test started in, the fake modem refuses unless it
    // is told explicitly. Only a name that does not exist is used, so nothing
    // changes even if the check were broken.
    void schutzImNetzDesRechners() {
        if (g_netzDesRechners < 0) QSKIP("Namensraum des Starts unbekannt");
        char start[64] = {}, anfang[64] = {};
        const QByteArray fd = "/proc/self/fd/" + QByteArray::number(g_netzDesRechners);
        QVERIFY(::readlink(fd.constData(), start, sizeof start - 1) > 0);
        // Without access to init's namespace, the kernel's fixed number of
        // the initial one tells (where the kernel has it).
        const bool istAnfang = ::readlink("/proc/1/ns/net", anfang, sizeof anfang - 1) > 0
                                   ? std::strcmp(start, anfang) == 0
                                   : std::strcmp(start, "net:[4026531833]") == 0;
        if (!istAnfang) QSKIP("Der Start-Namensraum ist nicht nachweislich der des Rechners");

        const QStringList probe{"down", "kkgibtsnicht0"};
        const Ergebnis ohne = ausfuehren(fakeModem(), probe, g_netzDesRechners);
        if (ohne.code == 99) QSKIP("Zurück in den Namensraum des Starts nicht möglich");
        QCOMPARE(ohne.code, 3);
        QVERIFY2(ohne.fehler.contains("Netzwerk-Namensraum des Rechners"), qPrintable(ohne.fehler));
        QVERIFY(ohne.fehler.contains("--im-eigenen-netz"));

        const Ergebnis mit =
            ausfuehren(fakeModem(), QStringList{"--im-eigenen-netz"} + probe, g_netzDesRechners);
        QCOMPARE(mit.code, 1);
        QVERIFY2(mit.fehler.contains("kkgibtsnicht0 gibt es nicht"), qPrintable(mit.fehler));
    }
};

int main(int argc, char* argv[]) {
    eigenesNetzBetreten();
    QCoreApplication app(argc, argv);
    IntDetectNetzTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_intdetect_netz.moc"
