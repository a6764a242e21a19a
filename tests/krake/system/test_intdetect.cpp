// The connection detector: its start state, the transitions and events of a
// poll, the sender, written state and polls nested inside an event handler.
#include "IntDetect.h"
#include "LinkWaechter.h"

#include "TestPlattform.h"

#include <QPointer>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <memory>

using namespace kk;
using namespace kk::test;

namespace {

// Records the events as "C" (connect) and "D" (disconnect) with the state the
// handler saw.
struct Protokoll {
    QStringList ereignisse;
    QList<QObject*> sender;

    void anhaengen(TInternetDetect& d) {
        d.SetOnConnect([this, &d](QObject* s) {
            ereignisse << QStringLiteral("C:%1:%2").arg(d.Connected()).arg(d.IP());
            sender << s;
        });
        d.SetOnDisconnect([this, &d](QObject* s) {
            ereignisse << QStringLiteral("D:%1:%2").arg(d.Connected()).arg(d.IP());
            sender << s;
        });
    }
};

// A component that overrides the virtual hooks instead of using the events.
class EigenerDetektor : public TInternetDetect {
public:
    using TInternetDetect::TInternetDetect;
    QStringList aufrufe;

protected:
    void DoConnect(QObject* s) override {
        aufrufe << QStringLiteral("DoConnect");
        TInternetDetect::DoConnect(s);
    }
    void DoDisconnect(QObject* s) override {
        aufrufe << QStringLiteral("DoDisconnect");
        TInternetDetect::DoDisconnect(s);
    }
};

// One poll, then what the event loop does next: deliver its report.
void abfrage(TInternetDetect& d, QObject* sender = nullptr) {
    d.Poll(sender);
    QCoreApplication::sendPostedEvents();
}

} // namespace

class IntDetectTest : public QObject {
    Q_OBJECT

    std::unique_ptr<TestPlattform> p;
    std::unique_ptr<QObject> besitzer;

private slots:
    void init() {
        p = std::make_unique<TestPlattform>();
        besitzer = std::make_unique<QObject>();
    }
    void cleanup() {
        besitzer.reset();
        p.reset();
    }

    void startzustand() {
        auto* d = new TInternetDetect(besitzer.get());
        QCOMPARE(d->parent(), besitzer.get());
        QCOMPARE(d->CheckInterval(), 1000);
        QCOMPARE(d->Connected(), false);
        QCOMPARE(d->IP(), QStringLiteral("127.0.0.1"));
        QVERIFY(!d->OnConnect());
        QVERIFY(!d->OnDisconnect());

        auto* timer = d->findChild<QTimer*>();
        QVERIFY(timer);
        QVERIFY(timer->isActive());
        QCOMPARE(timer->interval(), 1000);
        QCOMPARE(p->link.abfragen, 0); // the first poll comes one period later

        // CheckInterval is stored only; the properties are reachable by name.
        QVERIFY(d->setProperty("CheckInterval", 5000));
        QCOMPARE(d->CheckInterval(), 5000);
        QCOMPARE(timer->interval(), 1000);
        QVERIFY(d->setProperty("IP", QStringLiteral("192.0.2.9")));
        QCOMPARE(d->property("IP").toString(), QStringLiteral("192.0.2.9"));
        QVERIFY(d->setProperty("Connected", true));
        QCOMPARE(d->property("Connected").toBool(), true);
    }

    // One poll from each state; the handler already sees the new state.
    void uebergang_data() {
        QTest::addColumn<bool>("vorher");
        QTest::addColumn<QString>("ip");
        QTest::addColumn<bool>("nachher");
        QTest::addColumn<QString>("ereignis");
        QTest::newRow("getrennt, Adresse") << false << "192.0.2.1" << true << "C:1:192.0.2.1";
        QTest::newRow("getrennt, leer") << false << "" << false << "";
        QTest::newRow("getrennt, 127.0.0.1") << false << "127.0.0.1" << false << "";
        QTest::newRow("getrennt, Leerzeichen") << false << " " << false << "";
        QTest::newRow("verbunden, Adresse") << true << "192.0.2.1" << true << "";
        QTest::newRow("verbunden, leer") << true << "" << false << "D:0:";
        QTest::newRow("verbunden, 127.0.0.1") << true << "127.0.0.1" << false << "D:0:127.0.0.1";
        QTest::newRow("verbunden, Leerzeichen") << true << " " << false << "D:0: ";
    }
    void uebergang() {
        QFETCH(bool, vorher);
        QFETCH(QString, ip);
        QFETCH(bool, nachher);
        QFETCH(QString, ereignis);

        TInternetDetect d(besitzer.get());
        Protokoll prot;
        prot.anhaengen(d);
        d.SetConnected(vorher); // a plain store, no event
        QVERIFY(prot.ereignisse.isEmpty());

        QObject ausloeser;
        p->link.ip = ip;
        abfrage(d, &ausloeser);
        QCOMPARE(d.Connected(), nachher);
        QCOMPARE(d.IP(), ip);
        QCOMPARE(prot.ereignisse.join(u','), ereignis);
        if (!ereignis.isEmpty()) QCOMPARE(prot.sender, QList<QObject*>{&ausloeser});
    }

    // Link answers poll by poll, and the events they give.
    void folge_data() {
        QTest::addColumn<QStringList>("antworten");
        QTest::addColumn<QString>("ereignisse");
        QTest::newRow("auf und ab")
            << QStringList{"", "192.0.2.1", "192.0.2.1", "192.0.2.1", ""} << "C:1:192.0.2.1,D:0:";
        QTest::newRow("nie eine Adresse") << QStringList{"", "", "", ""} << "";
        // Dropped and dialled again between two polls: not noticed.
        QTest::newRow("Neuwahl zwischen zwei Abfragen")
            << QStringList{"192.0.2.1", "192.0.2.7"} << "C:1:192.0.2.1";
        // A second link makes the query give "": both count as none.
        QTest::newRow("zweite Verbindung kommt und geht")
            << QStringList{"192.0.2.1", "", "192.0.2.1"} << "C:1:192.0.2.1,D:0:,C:1:192.0.2.1";
    }
    void folge() {
        QFETCH(QStringList, antworten);
        QFETCH(QString, ereignisse);
        TInternetDetect d(besitzer.get());
        Protokoll prot;
        prot.anhaengen(d);
        for (const QString& ip : antworten) {
            p->link.ip = ip;
            abfrage(d);
        }
        QCOMPARE(prot.ereignisse.join(u','), ereignisse);
        QCOMPARE(p->link.abfragen, antworten.size());
    }

    void ipNachErsterAbfrage() {
        TInternetDetect d(besitzer.get());
        Protokoll prot;
        prot.anhaengen(d);
        QCOMPARE(d.IP(), QStringLiteral("127.0.0.1"));
        p->link.ip.clear();
        abfrage(d);
        QCOMPARE(d.IP(), QString(""));
        QVERIFY(prot.ereignisse.isEmpty());
    }

    // Written false while the link is up: the next poll connects again.
    void geschriebenesConnected() {
        TInternetDetect d(besitzer.get());
        Protokoll prot;
        prot.anhaengen(d);
        p->link.ip = QStringLiteral("192.0.2.1");
        abfrage(d);
        d.SetConnected(false);
        QCOMPARE(prot.ereignisse.size(), 1);
        abfrage(d);
        QCOMPARE(prot.ereignisse,
                 (QStringList{QStringLiteral("C:1:192.0.2.1"), QStringLiteral("C:1:192.0.2.1")}));

        // And written true while offline: the next poll disconnects.
        p->link.ip.clear();
        d.SetConnected(false);
        abfrage(d);
        d.SetConnected(true);
        abfrage(d);
        QCOMPARE(prot.ereignisse.size(), 3);
        QCOMPARE(prot.ereignisse.last(), QStringLiteral("D:0:"));
    }

    // A link up before the component exists is reported by the timer's first
    // poll, with the timer as sender.
    void timerAlsSender() {
        p->link.ip = QStringLiteral("192.0.2.1");
        TInternetDetect d(besitzer.get());
        Protokoll prot;
        prot.anhaengen(d);
        QTRY_VERIFY_WITH_TIMEOUT(!prot.sender.isEmpty(), 5000);
        QCOMPARE(prot.sender.first(), d.findChild<QTimer*>());
        QCOMPARE(prot.ereignisse.first(), QStringLiteral("C:1:192.0.2.1"));
    }

    // The disconnect handler shows a box; polls keep running inside its modal
    // wait and compare against the state already stored.
    void verschachtelteAbfrage() {
        TInternetDetect d(besitzer.get());
        QStringList ablauf;
        d.SetOnConnect([&](QObject*) { ablauf << QStringLiteral("C"); });
        d.SetOnDisconnect([&](QObject*) {
            ablauf << QStringLiteral("D[");
            plattform().dialoge->nachricht(QStringLiteral("Die Verbindung kostete: 0,09 DM"));
            ablauf << QStringLiteral("]");
        });
        bool ersteBox = true;
        p->dialoge.waehrend = [&](const Gezeigt&) {
            if (!ersteBox) return;
            ersteBox = false;
            // The box's own loop delivers the reports of these polls.
            abfrage(d); // still down: nothing
            p->link.ip = QStringLiteral("192.0.2.5");
            abfrage(d); // a new connection inside the box
            abfrage(d);
            p->link.ip.clear();
            abfrage(d); // and its end: a nested disconnect with its own box
            p->link.ip = QStringLiteral("192.0.2.6");
            abfrage(d);
        };

        p->link.ip = QStringLiteral("192.0.2.1");
        abfrage(d);
        p->link.ip.clear();
        abfrage(d);
        QCOMPARE(ablauf.join(u' '), QStringLiteral("C D[ C D[ ] C ]"));
        QCOMPARE(d.Connected(), true);
        QCOMPARE(d.IP(), QStringLiteral("192.0.2.6"));
        abfrage(d);
        QCOMPARE(ablauf.size(), 7);
    }

    // The state is stored by the poll; the event follows from the event loop,
    // once.
    void zustandVorDemEreignis() {
        TInternetDetect d(besitzer.get());
        Protokoll prot;
        prot.anhaengen(d);
        p->link.ip = QStringLiteral("192.0.2.1");
        d.Poll(nullptr);
        QCOMPARE(d.Connected(), true);
        QCOMPARE(d.IP(), QStringLiteral("192.0.2.1"));
        QVERIFY(prot.ereignisse.isEmpty());
        d.Poll(nullptr); // no second connect
        QCoreApplication::sendPostedEvents();
        QCOMPARE(prot.ereignisse, QStringList{QStringLiteral("C:1:192.0.2.1")});
    }

    // A change report asks for one poll from the event loop, however many
    // come before it runs; its events carry the timer as sender like the
    // timer's own polls, and the timer keeps running.
    void linkGeaendert() {
        TInternetDetect d(besitzer.get());
        Protokoll prot;
        prot.anhaengen(d);
        auto* timer = d.findChild<QTimer*>(QStringLiteral("FTimer"));
        QVERIFY(timer);
        p->link.ip = QStringLiteral("192.0.2.1");
        for (int i = 0; i < 5; ++i)
            d.LinkGeaendert();
        QCOMPARE(p->link.abfragen, 0);
        QCoreApplication::sendPostedEvents(); // the poll, which posts its report
        QCOMPARE(p->link.abfragen, 1);
        QCoreApplication::sendPostedEvents();
        QCOMPARE(prot.ereignisse, QStringList{QStringLiteral("C:1:192.0.2.1")});
        QCOMPARE(prot.sender, QList<QObject*>{timer});
        QVERIFY(timer->isActive());

        // The next report after that poll asks again.
        p->link.ip.clear();
        d.LinkGeaendert();
        d.LinkGeaendert();
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents();
        QCOMPARE(p->link.abfragen, 2);
        QCOMPARE(prot.ereignisse.last(), QStringLiteral("D:0:"));
    }

    // Where the kernel's change reports cannot be had (here: no file
    // descriptor left), the one-second poll still does the work.
    void ohneKernelmeldungen() {
        QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
        rlimit grenze{};
        QVERIFY(::getrlimit(RLIMIT_NOFILE, &grenze) == 0);
        const int frei = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
        QVERIFY(frei >= 0);
        ::close(frei);
        rlimit eng = grenze;
        eng.rlim_cur = static_cast<rlim_t>(frei);
        QVERIFY(::setrlimit(RLIMIT_NOFILE, &eng) == 0);
        auto* d = new TInternetDetect(besitzer.get());
        QVERIFY(::setrlimit(RLIMIT_NOFILE, &grenze) == 0);

        auto* waechter = d->findChild<LinkWaechter*>();
        QVERIFY(waechter);
        QVERIFY(!waechter->offen());
        Protokoll prot;
        prot.anhaengen(*d);
        p->link.ip = QStringLiteral("192.0.2.1");
        QTRY_VERIFY_WITH_TIMEOUT(!prot.sender.isEmpty(), 5000);
        QCOMPARE(prot.sender.first(), d->findChild<QTimer*>(QStringLiteral("FTimer")));
    }

    // A handler that waits in a modal loop does not stop the polls: the
    // timer fires again and a new connection is reported meanwhile.
    void abfragenLaufenWaehrendDesWartens() {
        TInternetDetect d(besitzer.get());
        QStringList ablauf;
        d.SetOnConnect([&](QObject*) { ablauf << QStringLiteral("C"); });
        d.SetOnDisconnect([&](QObject*) {
            ablauf << QStringLiteral("D[");
            QEventLoop warten; // stands for the message box
            const int vorher = p->link.abfragen;
            p->link.ip = QStringLiteral("192.0.2.5");
            QTimer pruefen;
            connect(&pruefen, &QTimer::timeout, [&] {
                if (p->link.abfragen >= vorher + 2 && ablauf.contains(QStringLiteral("C2")))
                    warten.quit();
            });
            d.SetOnConnect([&](QObject*) { ablauf << QStringLiteral("C2"); });
            pruefen.start(20);
            QTimer::singleShot(10000, &warten, &QEventLoop::quit);
            warten.exec();
            ablauf << QStringLiteral("]");
        });
        p->link.ip = QStringLiteral("192.0.2.1");
        QTRY_COMPARE_WITH_TIMEOUT(ablauf.join(u' '), QStringLiteral("C"), 5000);
        p->link.ip.clear();
        QTRY_COMPARE_WITH_TIMEOUT(ablauf.join(u' '), QStringLiteral("C D[ C2 ]"), 15000);
    }

    // The virtual hooks run for each event, also without handlers; a handler
    // may replace itself; destruction fires nothing.
    void hakenUndZerstoerung() {
        int trennungen = 0;
        QPointer<EigenerDetektor> d = new EigenerDetektor(besitzer.get());
        p->link.ip = QStringLiteral("192.0.2.1");
        abfrage(*d);
        d->SetOnDisconnect([&](QObject*) {
            ++trennungen;
            d->SetOnDisconnect([&](QObject*) { trennungen += 10; });
        });
        p->link.ip.clear();
        abfrage(*d);
        p->link.ip = QStringLiteral("192.0.2.1");
        abfrage(*d);
        QCOMPARE(d->aufrufe, (QStringList{"DoConnect", "DoDisconnect", "DoConnect"}));
        QCOMPARE(trennungen, 1);

        besitzer.reset(); // owner frees the component while connected
        QVERIFY(d.isNull());
        QCOMPARE(trennungen, 1);
    }
};

QTEST_GUILESS_MAIN(IntDetectTest)
#include "test_intdetect.moc"
