// The kind of a link from a sysfs tree (here a fake one in a temporary
// folder), and the default routes' metrics from the texts of /proc/net.
#include "Linkart.h"
#include "Routen.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace kk;

// Checks two sources of link knowledge without touching the machine's own: a link's kind and index
// read from a sysfs tree, and the lowest default-route metric per link read from route table
// texts. Each row of the kind test first builds one link in a temporary tree shared by the whole
// run, then queries it by name. The route test needs no tree, as it passes both tables in as byte
// arrays. The metatype declaration lets the kind travel as a column of the test data.
Q_DECLARE_METATYPE(kk::Linkart)

class LinkartTest : public QObject {
    Q_OBJECT

    QTemporaryDir wurzel_;
    QString netz_;
    // Numbers the links so each data row gets a fresh name. The tree outlives the rows, and
    // QFile::link fails where the link name already exists.
    int naechster_ = 0;

    // A link as the kernel shows it: its type, its uevent's DEVTYPE and,
    // where it has a device, the device's driver.
    void anlegen(const QString& name, int typ, const QString& devtyp, const QString& treiber,
                 bool geraet) {
        const QString ordner = netz_ + QLatin1Char('/') + name;
        QVERIFY(QDir().mkpath(ordner));
        schreiben(ordner + "/type", QByteArray::number(typ) + "\n");
        schreiben(ordner + "/ifindex", "7\n");
        QByteArray uevent = "INTERFACE=" + name.toLatin1() + "\nIFINDEX=7\n";
        // A link without a DEVTYPE gets no such line at all, rather than one with an empty value.
        if (!devtyp.isEmpty()) uevent += "DEVTYPE=" + devtyp.toLatin1() + "\n";
        schreiben(ordner + "/uevent", uevent);
        // Stopping here leaves a link with no "device" entry, which is all that separates the veth
        // row from the Ethernet card row apart from the driver.
        if (!geraet) return;
        const QString geraetOrdner = wurzel_.path() + "/devices/" + name;
        QVERIFY(QDir().mkpath(geraetOrdner));
        QVERIFY(QFile::link(geraetOrdner, ordner + "/device"));
        // A device without a driver is a case of its own: the USB-Gadget row has to be recognised
        // by its DEVTYPE alone.
        if (treiber.isEmpty()) return;
        // Every driver lands under the usb bus, even e1000e, whose row still expects Ethernet.
        const QString treiberOrdner = wurzel_.path() + "/bus/usb/drivers/" + treiber;
        QVERIFY(QDir().mkpath(treiberOrdner));
        QVERIFY(QFile::link(treiberOrdner, geraetOrdner + "/driver"));
    }
    static void schreiben(const QString& pfad, const QByteArray& text) {
        // The file is closed, and so flushed, when f goes out of scope; the content is on hand
        // before any query reads it.
        QFile f(pfad);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(text);
    }

private slots:
    void initTestCase() {
        QVERIFY(wurzel_.isValid());
        netz_ = wurzel_.path() + "/class/net";
    }

    void art_data() {
        QTest::addColumn<int>("typ");
        QTest::addColumn<QString>("devtyp");
        QTest::addColumn<QString>("treiber");
        QTest::addColumn<bool>("geraet");
        QTest::addColumn<Linkart>("art");
        // Named as no rule of names would guess: the kind never comes from
        // the name.
        QTest::newRow("PPP") << 512 << ""
                             << "" << false << Linkart::Einwahl;
        // Type 65534 does not settle the kind: with DEVTYPE wwan it is Mobilfunk, without one, as
        // in the VPN-TUN row, Sonstige.
        QTest::newRow("WWAN, rohes IP") << 65534 << "wwan"
                                        << "" << false << Linkart::Mobilfunk;
        QTest::newRow("qmi_wwan") << 1 << ""
                                  << "qmi_wwan" << true << Linkart::Mobilfunk;
        QTest::newRow("cdc_mbim") << 1 << ""
                                  << "cdc_mbim" << true << Linkart::Mobilfunk;
        QTest::newRow("WLAN") << 1 << "wlan"
                              << "iwlwifi" << true << Linkart::Wlan;
        QTest::newRow("rndis_host") << 1 << ""
                                    << "rndis_host" << true << Linkart::Tethering;
        QTest::newRow("cdc_ether") << 1 << ""
                                   << "cdc_ether" << true << Linkart::Tethering;
        QTest::newRow("ipheth") << 1 << ""
                                << "ipheth" << true << Linkart::Tethering;
        QTest::newRow("cdc_ncm") << 1 << ""
                                 << "cdc_ncm" << true << Linkart::Tethering;
        QTest::newRow("USB-Gadget") << 1 << "gadget"
                                    << "" << true << Linkart::Tethering;
        QTest::newRow("Ethernet-Karte") << 1 << ""
                                        << "e1000e" << true << Linkart::Ethernet;
        QTest::newRow("veth") << 1 << ""
                              << "" << false << Linkart::Sonstige;
        QTest::newRow("VPN-TUN") << 65534 << ""
                                 << "" << false << Linkart::Sonstige;
    }
    void art() {
        QFETCH(int, typ);
        QFETCH(QString, devtyp);
        QFETCH(QString, treiber);
        QFETCH(bool, geraet);
        QFETCH(Linkart, art);
        const QString name = QStringLiteral("link%1").arg(naechster_++);
        anlegen(name, typ, devtyp, treiber, geraet);
        QCOMPARE(LinkartAusSysfs(netz_, name), art);
        QCOMPARE(SysfsIndex(netz_, name), 7);
    }

    // A name with no folder in the tree yields the fallback kind and index 0, not an error.
    void unbekannterLink() {
        QCOMPARE(LinkartAusSysfs(netz_, QStringLiteral("fehlt0")), Linkart::Sonstige);
        QCOMPARE(SysfsIndex(netz_, QStringLiteral("fehlt0")), 0);
    }

    void defaultRouten() {
        const QByteArray route =
            "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT\n"
            "wwan0\t00000000\t0101A8C0\t0003\t0\t0\t700\t00000000\t0\t0\t0\n"
            "wwan0\t00000000\t0101A8C0\t0003\t0\t0\t650\t00000000\t0\t0\t0\n"
            "wwan0\t0001A8C0\t00000000\t0001\t0\t0\t5\tFFFFFF00\t0\t0\t0\n"
            "usb0\t00000000\t0102A8C0\t0003\t0\t0\t100\t00000000\t0\t0\t0\n"
            "tun0\t00000080\t00000000\t0001\t0\t0\t0\t00000080\t0\t0\t0\n"
            "eth9\t00000000\t0102A8C0\t0202\t0\t0\t1\t00000000\t0\t0\t0\n";
        // Metrics here are hexadecimal: 00000400 is 1024 and 00000050 is 80. The second wwan1
        // entry has prefix length 40, that is 64, so its metric 1 is no default route's. The lo
        // entry is a reject route and drops out.
        const QByteArray ipv6 =
            "00000000000000000000000000000000 00 00000000000000000000000000000000 00 "
            "fe800000000000000000000000000001 00000400 00000001 00000000 00000003    wwan1\n"
            "20010db8000000000000000000000000 40 00000000000000000000000000000000 00 "
            "00000000000000000000000000000000 00000001 00000001 00000000 00000001    wwan1\n"
            "00000000000000000000000000000000 00 00000000000000000000000000000000 00 "
            "00000000000000000000000000000000 ffffffff 00000001 00000000 00200200       lo\n"
            "00000000000000000000000000000000 00 00000000000000000000000000000000 00 "
            "fe800000000000000000000000000001 00000050 00000001 00000000 00000003    wwan0\n";
        // The two tables are merged by the minimum: wwan0 has 650 from IPv4 and 80 from IPv6,
        // giving 80. A link found in just one table keeps that table's value.
        const QHash<QString, quint32> erwartet{{"wwan0", 80}, {"usb0", 100}, {"wwan1", 1024}};
        QCOMPARE(DefaultMetriken(route, ipv6), erwartet);
    }
};

QTEST_GUILESS_MAIN(LinkartTest)
#include "test_linkart.moc"
