// "Überwachte Verbindung" on the Programm page: the machine's links as
// listed, the choice by keyboard, saved with the settings; and the main
// window's counters telling which link they count.
#include "LinkUebersicht.h"
#include "SettingsTestHilfe.h"

#include <QComboBox>
#include <QLabel>
#include <QTemporaryDir>

using namespace kk;
using namespace kk::test;

namespace {

// Checks how the settings dialog offers the machine's links for monitoring and how the main
// window's tooltips name the link. The dialog takes its entries from a fixed list plugged in
// through linkUebersicht(), so no real network interface matters. Each test builds a fresh
// Einstellungen, starts it, and either opens the Programm page through oeffnen() and knoten(1) or
// fires the connect and disconnect handlers directly. A choice runs from the combo box into
// z.Verbindungswahl, and on closing the dialog into the file at LinkwahlPfad().
struct TestUebersicht : LinkUebersicht {
    std::vector<LinkStand> liste;
    std::vector<LinkStand> links() override { return liste; }
};

// nmId is the network name that the list shows in quotation marks, as in „Bahn-WLAN“; the wwan0
// and usb0 entries leave it empty and show the kind of link alone.
LinkStand stand(const char* name, Linkart art, Getaktet getaktet = Getaktet::Unbekannt,
                const char* nmId = "") {
    LinkStand l;
    l.name = QString::fromLatin1(name);
    l.art = art;
    l.getaktet = getaktet;
    l.nmId = QString::fromUtf8(nmId);
    return l;
}

QStringList eintraege(const QComboBox* box) {
    QStringList l;
    for (int i = 0; i < box->count(); ++i)
        l << box->itemText(i);
    return l;
}

// A link query that names its link while it has an address.
struct BenannterLink : TestLink {
    LinkAngaben angaben() override {
        // Without an address the details are empty, so connect and disconnect can be played by
        // filling and clearing ip.
        if (ip.isEmpty()) return {};
        return {QStringLiteral("wwan0"), Linkart::Mobilfunk, {}};
    }
};

} // namespace

class SettingsLinkwahlTest : public QObject {
    Q_OBJECT

    std::unique_ptr<Einstellungen> e;
    // Shared by all tests of the class, unlike e, because linkUebersicht() keeps pointing at it
    // from initTestCase() to cleanupTestCase().
    TestUebersicht uebersicht;
    QTemporaryDir konfig_;

private slots:
    void initTestCase() {
        QVERIFY(konfig_.isValid());
        // Set before init() builds the first Einstellungen, so that a configuration path resolved
        // through this variable ends in the temporary directory.
        qputenv("XDG_CONFIG_HOME", konfig_.path().toUtf8());
        uebersicht.liste = {stand("wwan0", Linkart::Mobilfunk), stand("usb0", Linkart::Tethering),
                            stand("wlp2s0", Linkart::Wlan, Getaktet::Ja, "Bahn-WLAN")};
        linkUebersicht() = &uebersicht;
    }
    void cleanupTestCase() { linkUebersicht() = nullptr; }
    void init() { e = std::make_unique<Einstellungen>(); }
    void cleanup() { e.reset(); }

    void listeUndWahlPerTastatur() {
        e->starten();
        e->oeffnen();
        e->knoten(1);
        QComboBox* box = e->dlg->LinkwahlBox;
        QCOMPARE(eintraege(box),
                 (QStringList{"Nur Einwahl (PPP)", "Automatisch", "wwan0 – Mobilfunk",
                              "usb0 – USB-Tethering", "wlp2s0 – WLAN „Bahn-WLAN“, getaktet"}));
        // Existing data without the file: dial-up only.
        QCOMPARE(box->currentIndex(), 0);
        QCOMPARE(box->accessibleName(), QStringLiteral("Überwachte Verbindung"));

        // Alt+V reaches the list; the arrow keys choose.
        QTest::keyClick(e->dlg, Qt::Key_V, Qt::AltModifier);
        QCOMPARE(QApplication::focusWidget(), box);
        // The list starts at index 0, so three steps down pass 1 (Automatisch) and 2 (wwan0) and
        // stop at 3, usb0.
        for (int i = 0; i < 3; ++i)
            QTest::keyClick(box, Qt::Key_Down);
        QCOMPARE(box->currentText(), QStringLiteral("usb0 – USB-Tethering"));
        QCOMPARE(e->z.Verbindungswahl.art, Ueberwachung::Link);
        QCOMPARE(e->z.Verbindungswahl.link, QStringLiteral("usb0"));

        e->dlg->close();
        const auto gespeichert = LinkwahlDekodieren(lesen(LinkwahlPfad()), nullptr);
        QVERIFY(gespeichert);
        QCOMPARE(gespeichert->link, QStringLiteral("usb0"));
        // Offline, the counters tell the setting.
        QCOMPARE(e->haupt->ZeitLabel->toolTip(), QStringLiteral("Überwachte Verbindung: usb0"));
    }

    // A chosen link that is not there stays chosen, and says so.
    void gewaehlterLinkFehlt() {
        // Set before the start, with a name that the list from initTestCase() does not contain.
        e->z.Verbindungswahl = {Ueberwachung::Link, QStringLiteral("enx001122"), {}};
        e->starten();
        e->oeffnen();
        e->knoten(1);
        QCOMPARE(e->dlg->LinkwahlBox->currentText(), QStringLiteral("enx001122 – nicht vorhanden"));
        e->dlg->LinkwahlBox->setCurrentIndex(1);
        // QComboBox emits activated for a user's choice but not for setCurrentIndex(), so the test
        // has to emit it itself.
        emit e->dlg->LinkwahlBox->activated(1);
        QCOMPARE(e->z.Verbindungswahl, (Linkwahl{Ueberwachung::Automatisch, {}, {}}));
    }

    void zaehlerNennenDenLink() {
        BenannterLink link;
        plattform().link = &link;
        e->starten();
        link.ip = QStringLiteral("10.1.1.1");
        e->haupt->InternetDetect1Connect(nullptr);
        QCOMPARE(e->haupt->KostenLabel->toolTip(),
                 QStringLiteral("Gezählte Verbindung: wwan0 – Mobilfunk"));
        QCOMPARE(e->haupt->ZeitLabel->accessibleDescription(),
                 QStringLiteral("Gezählte Verbindung: wwan0 – Mobilfunk"));
        // The address goes first, so angaben() has no link to name and the tooltip falls back to
        // the setting.
        link.ip.clear();
        e->haupt->InternetDetect1Disconnect(nullptr);
        QCOMPARE(e->haupt->ZeitLabel->toolTip(),
                 QStringLiteral("Überwachte Verbindung: Nur Einwahl (PPP)"));
        // link is a local that ends with this function, while e lives on until cleanup(), so the
        // platform goes back to the fixture's own link.
        plattform().link = &e->plattform.link;
    }
};

QTEST_MAIN(SettingsLinkwahlTest)
#include "test_settings_linkwahl.moc"
