// The byte counters of the real link query against the fake modem's links of
// each kind, inside network namespaces of the test's own (a fresh one for
// every test, IPv6 off so the stack sends nothing of its own): exact to the
// byte, also for a link that has just gone, and never more than a link
// re-created under the same index carried. Skips where namespaces or
// /dev/net/tun are not available.
#include "SystemLinkAbfrage.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>

#include <fcntl.h>
#include <net/if.h>
#include <sched.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

using namespace kk;

namespace {

QString g_ohneNamensraum; // why the tests cannot run, empty when they can

bool schreiben(const QString& pfad, const QByteArray& text) {
    QFile f(pfad);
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

int indexVon(const char* name) {
    return static_cast<int>(::if_nametoindex(name));
}

} // namespace

class LinkzaehlerNetzTest : public QObject {
    Q_OBJECT

    QString ip;

    // "fake ARGS" runs the fake modem, anything else is an ip(8) command;
    // standard output comes back.
    QString befehl(const QString& zeile) {
        QStringList teile = zeile.split(u' ', Qt::SkipEmptyParts);
        const QString werkzeug = teile.takeFirst();
        const QString programm = werkzeug == QLatin1String("fake") ? fakeModem() : ip;
        QProcess p;
        p.start(programm, teile);
        const bool fertig = p.waitForFinished(20000);
        const QString fehler = QString::fromUtf8(p.readAllStandardError());
        [&] {
            QVERIFY2(fertig && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0,
                     qPrintable(zeile + ": " + fehler));
        }();
        return QString::fromUtf8(p.readAllStandardOutput());
    }

    // The fake modem's traffic; it tells what went, which must be what was asked.
    Volumen verkehr(const QString& name, quint64 runter, quint64 hoch) {
        const QString aus =
            befehl(QStringLiteral("fake verkehr %1 %2 %3").arg(name).arg(runter).arg(hoch));
        const auto treffer =
            QRegularExpression(R"(^runter (\d+) hoch (\d+)$)").match(aus.trimmed());
        [&] { QVERIFY2(treffer.hasMatch(), qPrintable(aus)); }();
        const Volumen v{treffer.captured(1).toULongLong(), treffer.captured(2).toULongLong()};
        [&] { QCOMPARE(v, (Volumen{runter, hoch})); }();
        return v;
    }

    static Volumen plus(const Volumen& a, const Volumen& b) {
        return {a.runter + b.runter, a.hoch + b.hoch};
    }

private slots:
    void initTestCase() {
        if (!g_ohneNamensraum.isEmpty()) QSKIP(qPrintable("Übersprungen: " + g_ohneNamensraum));
        QVERIFY2(QFile::exists(fakeModem()), qPrintable(fakeModem() + " fehlt"));
        ip = QStandardPaths::findExecutable(QStringLiteral("ip"));
        if (ip.isEmpty()) ip = QStandardPaths::findExecutable(QStringLiteral("ip"), {"/sbin"});
    }

    // Every test starts in an empty namespace of its own, where the stack
    // sends nothing of its own over the links (no IPv6).
    void init() {
        QVERIFY2(::unshare(CLONE_NEWNET) == 0, std::strerror(errno));
        for (const char* wo : {"all", "default"})
            QVERIFY(
                schreiben(QStringLiteral("/proc/sys/net/ipv6/conf/%1/disable_ipv6").arg(wo), "1"));
    }

    void genau_data() {
        QTest::addColumn<QString>("anlegen");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("abbauBehaeltZaehler");
        // A veth pair lets go of its peer before the kernel tells its
        // removal, and with it what came in: that stays as last read (a
        // real tethering device keeps it).
        QTest::newRow("Einwahl") << "fake up ppp0 192.0.2.1 192.0.2.2"
                                 << "ppp0" << true;
        QTest::newRow("Mobilfunk") << "fake mobil wwan0 192.0.2.1 192.0.2.2"
                                   << "wwan0" << true;
        QTest::newRow("Tethering") << "fake tethering usb0 192.0.2.1 192.0.2.2"
                                   << "usb0" << false;
    }
    // Several rounds of traffic, read between them as the ticks do; then
    // more after the last read, and the link goes: its final counters, which
    // only the kernel's removal message still knows, answer.
    void genau() {
        QFETCH(QString, anlegen);
        QFETCH(QString, name);
        QFETCH(bool, abbauBehaeltZaehler);
        befehl(anlegen);
        if (QTest::currentTestFailed()) return;
        const int index = indexVon(qPrintable(name));
        QVERIFY(index > 0);
        SystemLinkAbfrage abfrage;
        const std::optional<Volumen> anfang = abfrage.zaehler(index);
        QVERIFY(anfang);
        Volumen erwartet = *anfang;
        // Packets of every size: the smallest, full ones and an odd rest.
        const QList<Volumen> runden{{0, 0}, {1000000, 3001}, {42, 42}};
        for (const Volumen& r : runden) {
            erwartet = plus(erwartet, verkehr(name, r.runter, r.hoch));
            if (QTest::currentTestFailed()) return;
            QCOMPARE(abfrage.zaehler(index), std::optional<Volumen>(erwartet));
        }
        QProcess zuKlein;
        zuKlein.start(fakeModem(), {"verkehr", name, "7", "0"});
        QVERIFY(zuKlein.waitForFinished(20000));
        QCOMPARE(zuKlein.exitCode(), 1);
        QCOMPARE(abfrage.zaehler(index), std::optional<Volumen>(erwartet));

        const Volumen gelesen = erwartet;
        erwartet = plus(erwartet, verkehr(name, 5000, 600));
        befehl("fake down " + name);
        QCOMPARE(indexVon(qPrintable(name)), 0);
        const std::optional<Volumen> zuletzt = abfrage.zaehler(index);
        QVERIFY(zuletzt);
        const Volumen endstand =
            abbauBehaeltZaehler ? erwartet : Volumen{gelesen.runter, erwartet.hoch};
        QCOMPARE(*zuletzt, endstand);
        // Asked again, it answers alike; a query that never read the link
        // before it went knows nothing of it.
        QCOMPARE(abfrage.zaehler(index), zuletzt);
        SystemLinkAbfrage spaeter;
        QCOMPARE(spaeter.zaehler(index), std::nullopt);
        QCOMPARE(spaeter.zaehler(0), std::nullopt);
    }

    // A link re-created under the same index counts from 0 again: the query
    // answers the new link's counters, lower than those a connection started
    // from, never the old link's remembered ones.
    void neuUnterGleichemIndex() {
        if (ip.isEmpty()) QSKIP("ip (iproute2) fehlt");
        // A tethering link as the fake modem makes it, but under an index
        // of the test's choice.
        const QStringList aufbau{
            "ip link add usb0 index 40 type veth peer name usb0-tel address 02:00:00:00:00:02",
            "ip link set usb0 alias fake-modem",
            "ip link set usb0-tel alias fake-modem",
            "ip addr add 192.0.2.1/24 dev usb0",
            "ip link set usb0-tel up",
            "ip link set usb0 up",
            "ip neigh replace 192.0.2.2 lladdr 02:00:00:00:00:02 dev usb0 nud permanent"};
        for (const QString& b : aufbau) {
            befehl(b);
            if (QTest::currentTestFailed()) return;
        }
        SystemLinkAbfrage abfrage;
        verkehr("usb0", 5000, 3000);
        const std::optional<Volumen> start = abfrage.zaehler(40);
        QVERIFY(start);
        QCOMPARE(*start, (Volumen{5000, 3000}));
        verkehr("usb0", 1000, 1000);
        befehl(QStringLiteral("ip link del usb0"));
        // What came in since the last read goes with a veth's peer.
        QCOMPARE(abfrage.zaehler(40), std::optional<Volumen>(Volumen{5000, 4000}));
        for (const QString& b : aufbau)
            befehl(b);
        QCOMPARE(indexVon("usb0"), 40);
        QCOMPARE(abfrage.zaehler(40), std::optional<Volumen>(Volumen{0, 0}));
        verkehr("usb0", 200, 100);
        QCOMPARE(abfrage.zaehler(40), std::optional<Volumen>(Volumen{200, 100}));
    }
};

int main(int argc, char* argv[]) {
    eigenesNetzBetreten();
    QCoreApplication app(argc, argv);
    LinkzaehlerNetzTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_linkzaehler_netz.moc"
