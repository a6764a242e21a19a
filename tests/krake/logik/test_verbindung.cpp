// A running connection closed into the account without any window: slot,
// entry, totals, the month line and the message.
#include "Monat.h"
#include "TarifTestHilfe.h"
#include "Verbindung.h"
#include "Zustand.h"

#include <QLocale>
#include <QTest>

using namespace kk;

namespace {

using kk::test::Tarif;

constexpr double kBeginn = 36590.5; // 2000-03-04 12:00

} // namespace

class VerbindungTest : public QObject {
    Q_OBJECT
    std::unique_ptr<Zustand> z;
private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }
    void init() {
        z = std::make_unique<Zustand>();
        z->Daten.Anzahl = 2;
        z->Daten.benutzer(1).Name.setzeText("Erster");
        z->Daten.benutzer(2).Name.setzeText("Zweiter");
        z->Daten.benutzer(1).Monat = 3;
        z->Daten.benutzer(2).Monat = 3;
        z->Tarife.tarif(1) = Tarif("Ortstarif", 2.9, 6, 15);
        z->Tarife.tarif(2) = Tarif("Fern", 10, 0, 0);
        z->AktiverBenutzer = 1;
        z->TarifAktivieren(1);
    }

    // Connect, ticks, close: the connection lands in the first free entry of
    // its user's month slot, with its duration, the cost of that duration
    // and the month line with the base fee.
    void buchtInDenMonatDesBenutzers() {
        TVerbindung& alt = z->Daten.benutzer(1).Monate[3].Verbindungen[0];
        alt.Tarifname.setzeText("Ortstarif");
        alt.Kosten = 0.2;
        alt.Dauer = 0.001;
        z->Daten.benutzer(1).Monate[3].Gesamtkosten = 0.2;

        LaufendeVerbindung v = VerbindungBeginnen(*z, kBeginn, 5000);
        for (qint64 s = 1; s <= 600; ++s)
            VerbindungZaehlen(*z, v, 5000 + s * 1000);
        QCOMPARE(v.kosten, 0.35);
        const Abschluss a = VerbindungAbschliessen(z->Daten, v, kBeginn + 0.01, 600400);
        QCOMPARE(v.kosten, 0.35);

        QCOMPARE(a.buchung.eintrag, 1);
        const TVerbindung& neu = z->Daten.benutzer(1).Monate[3].Verbindungen[1];
        QCOMPARE(QString::fromStdString(neu.Tarifname.text()), QStringLiteral("Ortstarif"));
        QCOMPARE(neu.Kosten, 0.35);
        QCOMPARE(neu.Dauer, 600400 / 86400000.0);
        QCOMPARE(neu.Zeitpunkt, kBeginn + 0.01);
        QCOMPARE(z->Daten.benutzer(1).Monate[3].Gesamtkosten, 0.55);
        QCOMPARE(MonatsbetragAus(z->Daten.benutzer(1).Monate[3], v.tarif.Grundgebuehr).gesamt,
                 15.55);
        QCOMPARE(a.meldung, QStringLiteral("Die Verbindung kostete: 0,35 DM"));
        QVERIFY(z->Daten.benutzer(2).Monate[3].Verbindungen[0].frei());
    }

    // A switch of user while online: from the next tick the whole
    // connection is charged with the new user's tariff and booked to them.
    void benutzerwechselImLaufen() {
        LaufendeVerbindung v = VerbindungBeginnen(*z, kBeginn, 0);
        VerbindungZaehlen(*z, v, 61000);
        QCOMPARE(v.kosten, 0.12);
        z->AktiverBenutzer = 2;
        z->TarifAktivieren(2);
        VerbindungZaehlen(*z, v, 62000);
        QCOMPARE(v.kosten, 0.2);
        const Abschluss a = VerbindungAbschliessen(z->Daten, v, kBeginn, 62000);
        QCOMPARE(a.buchung.eintrag, 0);
        QVERIFY(z->Daten.benutzer(1).Monate[3].Verbindungen[0].frei());
        QCOMPARE(z->Daten.benutzer(2).Monate[3].Verbindungen[0].Kosten, 0.2);
        QCOMPARE(MonatsbetragAus(z->Daten.benutzer(2).Monate[3], v.tarif.Grundgebuehr).gesamt, 0.2);
    }

    // The cost booked is the charging rule applied to the duration booked,
    // whenever the last tick came; the dial-in charge is always billed.
    void kostenDerGebuchtenDauer_data() {
        QTest::addColumn<qint64>("ms");
        QTest::addColumn<double>("kosten");
        QTest::newRow("0,5 s") << qint64(500) << 0.06;
        QTest::newRow("1,0 s") << qint64(1000) << 0.09;
        QTest::newRow("1,2 s") << qint64(1200) << 0.09;
        QTest::newRow("59,9 s") << qint64(59900) << 0.09;
        QTest::newRow("60,0 s") << qint64(60000) << 0.09;
        QTest::newRow("60,4 s") << qint64(60400) << 0.09;
        QTest::newRow("61 s") << qint64(61000) << 0.12;
    }
    void kostenDerGebuchtenDauer() {
        QFETCH(qint64, ms);
        QFETCH(double, kosten);
        LaufendeVerbindung v = VerbindungBeginnen(*z, kBeginn, 0);
        if (ms >= 1000) VerbindungZaehlen(*z, v, (ms / 1000 - 1) * 1000); // a tick a second earlier
        const Abschluss a = VerbindungAbschliessen(z->Daten, v, kBeginn, ms);
        QCOMPARE(a.kosten, kosten);
        QCOMPARE(z->Daten.benutzer(1).Monate[3].Verbindungen[0].Kosten, kosten);
        QCOMPARE(z->Daten.benutzer(1).Monate[3].Verbindungen[0].Dauer, ms / 86400000.0);
    }

    // A full list: the sums take the connection, the message says so.
    void volleListe() {
        TMonat& m = z->Daten.benutzer(1).Monate[3];
        for (auto& e : m.Verbindungen) {
            e.Tarifname.setzeText("Ortstarif");
            e.Kosten = 0.01;
        }
        LaufendeVerbindung v = VerbindungBeginnen(*z, kBeginn, 0);
        VerbindungZaehlen(*z, v, 1000);
        const Abschluss a = VerbindungAbschliessen(z->Daten, v, kBeginn, 1000);
        QVERIFY(a.buchung.listeVoll());
        QVERIFY(a.meldung.contains(QStringLiteral("ist voll (600 Einträge)")));
        QCOMPARE(m.Gesamtkosten, 0.09);
        QCOMPARE(MonatsbetragAus(m, v.tarif.Grundgebuehr).gesamt, 21.0);
    }
};

QTEST_GUILESS_MAIN(VerbindungTest)
#include "test_verbindung.moc"
