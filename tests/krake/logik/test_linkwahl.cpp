// "Überwachte Verbindung": which link the setting counts, how the links are
// named, and Linkwahl.json with its defaults for new and existing data.
#include "DateiTestHilfe.h"
#include "Linkwahl.h"

#include <QFile>
#include <QTest>

using namespace kk;
using namespace kk::test;

// Checks how one link is picked for counting out of a list, how links and the setting are worded,
// and how the setting is stored. The helpers link() and wahl() build the input, and
// GezaehlterLink() is tested on plain values without touching the network. The file tests go from
// encoding and decoding up to LinkwahlLaden() and EinstellungenSpeichern(), which work on the
// shared state z and the file at LinkwahlPfad(). The metatypes let test columns carry both types.
Q_DECLARE_METATYPE(kk::Linkwahl)
Q_DECLARE_METATYPE(std::vector<kk::LinkStand>)

namespace {

// Builds a link that is up. Without a metric it has no default route of its own, and Unbekannt
// stands for no word from NetworkManager.
LinkStand link(const char* name, int index, Linkart art, const char* ipv4,
               std::optional<quint32> metrik = {}, Getaktet getaktet = Getaktet::Unbekannt) {
    LinkStand l;
    l.name = QString::fromLatin1(name);
    l.index = index;
    l.art = art;
    l.oben = true;
    l.ipv4 = QString::fromLatin1(ipv4);
    l.metrik = metrik;
    l.getaktet = getaktet;
    return l;
}

// The name matters only for Ueberwachung::Link; the other choices leave it empty.
Linkwahl wahl(Ueberwachung art, const char* name = "") {
    return {art, QString::fromLatin1(name), {}};
}

} // namespace

class LinkwahlTest : public QObject, FrischeDateien {
    Q_OBJECT

private slots:
    void init() { anfangen(); }
    void cleanup() { aufhoeren(); }

    // An empty expected name means that no link is counted.
    void gezaehlterLink_data() {
        QTest::addColumn<std::vector<LinkStand>>("links");
        QTest::addColumn<Linkwahl>("w");
        QTest::addColumn<QString>("gezaehlt");

        const auto ppp0 = link("ppp0", 5, Linkart::Einwahl, "192.0.2.1", 100);
        const auto ppp1 = link("ppp1", 6, Linkart::Einwahl, "192.0.2.2", 50);
        const auto wwan = link("wwan0", 3, Linkart::Mobilfunk, "10.1.1.1", 700);
        const auto wlan = link("wlp2s0", 2, Linkart::Wlan, "10.2.2.2", 600);
        const auto usb = link("usb0", 4, Linkart::Tethering, "10.3.3.3", 100);
        // Has the smallest metric of all, so it would win any row in which its kind were not
        // sorted out first.
        auto vpn = link("tun0", 9, Linkart::Sonstige, "10.8.0.2", 10);
        auto ohneAdresse = link("ppp2", 7, Linkart::Einwahl, "");
        // A copy of ppp0 that differs only in being down, so that alone can rule it out.
        auto unten = ppp0;
        unten.oben = false;
        auto nurIpv6 = link("wwan1", 8, Linkart::Mobilfunk, "");
        nurIpv6.ipv6 = QStringLiteral("2001:db8::5");

        const auto nur = wahl(Ueberwachung::NurEinwahl);
        const auto autom = wahl(Ueberwachung::Automatisch);
        // Takes the link by value, so the originals stay unchanged for the other rows.
        auto mit = [](LinkStand l, Getaktet g) {
            l.getaktet = g;
            return l;
        };
        QTest::newRow("nur Einwahl: PPP zählt") << std::vector{wlan, ppp0} << nur << "ppp0";
        QTest::newRow("nur Einwahl: Mobilfunk nicht") << std::vector{wwan, wlan} << nur << "";
        // 50 beats 100, although ppp0 comes first in the list and has the smaller index.
        QTest::newRow("nur Einwahl: zwei PPP, die kleinere Metrik")
            << std::vector{ppp0, ppp1} << nur << "ppp1";
        QTest::newRow("ohne Adresse zählt nichts") << std::vector{ohneAdresse} << nur << "";
        QTest::newRow("unten zählt nichts") << std::vector{unten} << nur << "";
        QTest::newRow("mit Adresse vor ohne") << std::vector{ohneAdresse, ppp0} << nur << "ppp0";
        // While nothing is known about metering, mobile links count, Wi-Fi and tethering do not.
        // So wwan0 wins with 700 against 600 and 100: the kind is sorted out before metrics are
        // compared.
        QTest::newRow("ohne NM: Art entscheidet")
            << std::vector{wlan, usb, wwan} << autom << "wwan0";
        // usb0 has the smaller metric but is no candidate, as its metering is unknown.
        QTest::newRow("NM getaktet zählt WLAN")
            << std::vector{mit(wlan, Getaktet::Ja), usb} << autom << "wlp2s0";
        // A clear no overrules the kind of link.
        QTest::newRow("NM nicht getaktet: auch kein Mobilfunk")
            << std::vector{mit(wwan, Getaktet::Nein)} << autom << "";
        // All three are candidates here, so the metrics 700, 600 and 100 decide.
        QTest::newRow("mehrere: kleinste Metrik der eigenen Route")
            << std::vector{wwan, mit(wlan, Getaktet::Ja), mit(usb, Getaktet::Ja)} << autom
            << "usb0";
        // The tunnel's metric of 10 does not help it, since its kind is not counted automatically.
        QTest::newRow("VPN darüber ändert nichts") << std::vector{vpn, wwan} << autom << "wwan0";
        QTest::newRow("IPv6 allein genügt") << std::vector{nurIpv6} << autom << "wwan1";
        // A missing metric ranks behind any present one, even with the smaller index 1 against 5.
        QTest::newRow("ohne Default-Route nach denen mit einer")
            << std::vector{link("ppp3", 1, Linkart::Einwahl, "192.0.2.9"), ppp0} << nur << "ppp0";
        // Neither has a metric, so the index decides, not the order in the list.
        QTest::newRow("gleichauf: kleinerer Index")
            << std::vector{link("ppp9", 9, Linkart::Einwahl, "192.0.2.9"),
                           link("ppp8", 8, Linkart::Einwahl, "192.0.2.8")}
            << nur << "ppp8";
        // A link chosen by name is taken as it is: neither kind nor metering is asked.
        QTest::newRow("gewählter Link, welcher Art auch immer")
            << std::vector{ppp0, vpn} << wahl(Ueberwachung::Link, "tun0") << "tun0";
        // No other link steps in for the missing one, not even a dial-up link that is up.
        QTest::newRow("gewählter Link fehlt")
            << std::vector{ppp0} << wahl(Ueberwachung::Link, "usb0") << "";
    }
    void gezaehlterLink() {
        QFETCH(std::vector<LinkStand>, links);
        QFETCH(Linkwahl, w);
        QFETCH(QString, gezaehlt);
        const auto l = GezaehlterLink(links, w);
        QCOMPARE(l ? l->name : QString(), gezaehlt);
    }

    // NetworkManager's values 3 and 4 are guesses and count like a firm yes (1) and no (2). A
    // number it does not define, such as 9, is treated as unknown.
    void nmMetered() {
        const std::pair<uint, Getaktet> faelle[] = {
            {0, Getaktet::Unbekannt}, {1, Getaktet::Ja},   {2, Getaktet::Nein},
            {3, Getaktet::Ja},        {4, Getaktet::Nein}, {9, Getaktet::Unbekannt}};
        for (const auto& [wert, erwartet] : faelle)
            QCOMPARE(GetaktetAusNm(wert), erwartet);
    }

    // The connection's name appears only where there is one, and unknown metering adds nothing to
    // the text.
    void texte() {
        auto wlan = link("wlp2s0", 2, Linkart::Wlan, "", {}, Getaktet::Ja);
        wlan.nmId = QStringLiteral("Bahn-WLAN");
        QCOMPARE(LinkText(wlan), QStringLiteral("wlp2s0 – WLAN „Bahn-WLAN“, getaktet"));
        QCOMPARE(LinkText(link("wwan0", 1, Linkart::Mobilfunk, "")),
                 QStringLiteral("wwan0 – Mobilfunk"));
        QCOMPARE(LinkText(link("usb0", 1, Linkart::Tethering, "", {}, Getaktet::Nein)),
                 QStringLiteral("usb0 – USB-Tethering, nicht getaktet"));
        QCOMPARE(LinkwahlText(wahl(Ueberwachung::NurEinwahl)), QStringLiteral("Nur Einwahl (PPP)"));
        QCOMPARE(LinkwahlText(wahl(Ueberwachung::Link, "usb0")), QStringLiteral("usb0"));
    }

    void dateiHinUndZurueck() {
        // The link name has 15 characters, the longest Linux allows for an interface, and must
        // still pass.
        for (const Linkwahl& w : {wahl(Ueberwachung::NurEinwahl), wahl(Ueberwachung::Automatisch),
                                  wahl(Ueberwachung::Link, "enx0a1b2c3d4e5f")}) {
            QString grund;
            QCOMPARE(LinkwahlDekodieren(LinkwahlKodieren(w), &grund), std::optional(w));
        }
        // Keys of a later version stay.
        QString grund;
        const auto w = LinkwahlDekodieren(
            R"({"format": 1, "ueberwacht": "automatisch", "neu": [1, 2]})", &grund);
        QVERIFY(w);
        QVERIFY(LinkwahlKodieren(*w).contains("\"neu\""));
    }

    void dateiAbgewiesen_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("kein JSON") << QByteArray("ppp");
        QTest::newRow("anderes Format") << QByteArray(R"({"format": 2, "ueberwacht": "ppp"})");
        QTest::newRow("unbekannte Wahl") << QByteArray(R"({"format": 1, "ueberwacht": "alle"})");
        QTest::newRow("Link ohne Namen") << QByteArray(R"({"format": 1, "ueberwacht": "link"})");
        // A slash cannot occur in an interface name, so the decoder refuses it.
        QTest::newRow("Name mit Pfad")
            << QByteArray(R"({"format": 1, "ueberwacht": "link", "link": "../x"})");
        // 16 characters, one more than allowed.
        QTest::newRow("Name zu lang")
            << QByteArray(R"({"format": 1, "ueberwacht": "link", "link": "abcdefghijklmnop"})");
    }
    // A refusal must also give its reason.
    void dateiAbgewiesen() {
        QFETCH(QByteArray, text);
        QString grund;
        QVERIFY(!LinkwahlDekodieren(text, &grund));
        QVERIFY(!grund.isEmpty());
    }

    // A new data folder counts automatically, and keeps doing so once its
    // account exists; existing data keeps dial-up only until the user chooses.
    void vorgaben() {
        // true stands for a new data folder. The default is written at once, so the next load with
        // false finds the file and stays automatic.
        LinkwahlLaden(*z, true);
        QCOMPARE(z->Verbindungswahl.art, Ueberwachung::Automatisch);
        QVERIFY(QFile::exists(LinkwahlPfad()));
        LinkwahlLaden(*z, false);
        QCOMPARE(z->Verbindungswahl.art, Ueberwachung::Automatisch);

        QVERIFY(QFile::remove(LinkwahlPfad()));
        // Without a file, existing data falls back to dial-up only.
        LinkwahlLaden(*z, false);
        QCOMPARE(z->Verbindungswahl.art, Ueberwachung::NurEinwahl);
        // Saving the settings unchanged does not make the file.
        z->Daten.Anzahl = 1;
        // Dial-up only is what the missing file already means, so nothing is written.
        QVERIFY(EinstellungenSpeichern(*z).ok());
        QVERIFY(!QFile::exists(LinkwahlPfad()));

        z->Verbindungswahl = wahl(Ueberwachung::Link, "usb0");
        QVERIFY(EinstellungenSpeichern(*z).ok());
        LinkwahlLaden(*z, false);
        QCOMPARE(z->Verbindungswahl, wahl(Ueberwachung::Link, "usb0"));
        // Back to dial-up only: the file says so, it is not removed.
        z->Verbindungswahl = wahl(Ueberwachung::NurEinwahl);
        QVERIFY(EinstellungenSpeichern(*z).ok());
        // Loaded as a new folder on purpose: if the file had been removed, this would give
        // Automatisch.
        LinkwahlLaden(*z, true);
        QCOMPARE(z->Verbindungswahl.art, Ueberwachung::NurEinwahl);
    }

    // Even in a new folder a damaged file leads to dial-up only, not to the automatic default. The
    // user is told once, and the damaged file is kept as a copy.
    void beschaedigteDateiGiltAlsEinwahl() {
        schreiben(LinkwahlPfad(), "{kaputt");
        LinkwahlLaden(*z, true);
        QCOMPARE(z->Verbindungswahl.art, Ueberwachung::NurEinwahl);
        QCOMPARE(p->dialoge.gezeigt.size(), 1);
        QVERIFY(p->dialoge.gezeigt[0].text.contains(QStringLiteral("nur Einwahlverbindungen")));
        QVERIFY(QFile::exists(LinkwahlPfad() + QStringLiteral(".gesichert")));
    }
};

// Needs no display, as the file tests read their dialogs from the list in p->dialoge.
QTEST_GUILESS_MAIN(LinkwahlTest)
#include "test_linkwahl.moc"
