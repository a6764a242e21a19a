// The online counter and the booking, driven through the clock and the link
// query seams and the detector's poll.
#include "HauptTestHilfe.h"
#include "TrayIcon.h"

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QTest>
#include <QTimer>

using namespace kk;
using namespace kk::test;

class OnlineTest : public QObject, HauptFenster {
    Q_OBJECT

    void sekunden(qint64 s) { weiter(s * 1000); }
    TMonat& maerz() { return z->Daten.benutzer(1).Monate[3]; }
    void starten(bool mitTarif = true) {
        auto d = std::make_unique<TDaten>();
        auto t = std::make_unique<TTarife>();
        AnnaMitAbend(*d, *t);
        if (!mitTarif) d->benutzer(1).Tarif = 0;
        t->tarif(2).Preis = 2.9;
        t->tarif(2).Einwahl = 6;
        t->tarif(2).Grundgebuehr = 15;
        DateienAblegen(*d, *t);
        QVERIFY(form->FormCreate());
        p->dialoge.gezeigt.clear();
    }
    std::unique_ptr<TDaten> aufDerPlatte() {
        auto d = std::make_unique<TDaten>();
        const QByteArray b = lesen(DatenPfad());
        if (b.size() == qsizetype(kDatenGroesse))
            dekodiereDaten(reinterpret_cast<const uint8_t*>(b.constData()), *d);
        return d;
    }

private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }
    void init() { anfangen(Zeitpunkt(2000, 3, 15, 23, 55, 0)); }
    void cleanup() { aufhoeren(); }

    void zaehltUndBucht() {
        starten();
        verbinden();
        QVERIFY(form->Timer1->isActive());
        QCOMPARE(form->ZeitLabel->text(), QStringLiteral("00:00:00"));
        QCOMPARE(form->KostenLabel->text(), QStringLiteral("0,00 DM"));
        sekunden(1);
        QCOMPARE(form->KostenLabel->text(), QStringLiteral("0,09 DM"));
        sekunden(599);
        QCOMPARE(form->KostenLabel->text(), QStringLiteral("0,35 DM"));
        sekunden(1); // spans midnight now
        QCOMPARE(form->ZeitLabel->text(), QStringLiteral("00:10:01"));
        QCOMPARE(form->KostenLabel->text(), QStringLiteral("0,38 DM"));
        QCOMPARE(form->TrayIcon1->Hint(), QStringLiteral("00:10:01 - 0,38 DM"));

        // The booking is on disk while the message waits.
        int gespeichert = -1;
        p->dialoge.waehrend = [&](const Gezeigt&) {
            gespeichert = int(aufDerPlatte()->benutzer(1).Monate[3].anzahlBelegt());
        };
        p->uhr.weiter(500);
        trennen();
        QVERIFY(!form->Timer1->isActive());
        QCOMPARE(p->dialoge.texte(),
                 QStringList{QStringLiteral("Die Verbindung kostete: 0,38 DM")});
        QCOMPARE(gespeichert, 1);
        const TVerbindung& v = maerz().Verbindungen[0];
        QCOMPARE(QString::fromStdString(v.Tarifname.text()), QStringLiteral("Abend"));
        QCOMPARE(v.Kosten, 0.38);
        QCOMPARE(v.Dauer, 601.5 / 86400);
        QCOMPARE(v.Zeitpunkt, p->uhr.wand);
        QCOMPARE(maerz().Gesamtkosten, 0.38);
        QCOMPARE(form->Label1->text(), QStringLiteral("Diesen Monat: 15,38 DM"));
        QCOMPARE(form->ZeitLabel->text(), QStringLiteral("00:10:01"));
    }

    // The connection's link is asked for its counters at the start, at each
    // tick and at the end, when it has already gone.
    void zaehlerDerVerbindung() {
        starten();
        p->link.index = 9;
        verbinden();
        sekunden(1);
        sekunden(1);
        trennen();
        QCOMPARE(p->link.gezaehlt, (QList<int>{9, 9, 9, 9}));
    }

    // A tariff chosen in the settings while online counts from the next tick,
    // for the whole connection.
    void neuerTarifAbDemNaechstenTakt() {
        starten();
        verbinden();
        sekunden(120);
        QCOMPARE(form->KostenLabel->text(), QStringLiteral("0,12 DM"));
        z->Tarife.tarif(5).Name.setzeText("Mond");
        z->Tarife.tarif(5).Preis = 1;
        z->TarifAktivieren(5);
        QCOMPARE(form->KostenLabel->text(), QStringLiteral("0,12 DM"));
        sekunden(1);
        QCOMPARE(form->KostenLabel->text(), QStringLiteral("0,03 DM"));
        trennen();
        QCOMPARE(QString::fromStdString(maerz().Verbindungen[0].Tarifname.text()),
                 QStringLiteral("Mond"));
    }

    // Bands from Tarifzeiten.json price each minute at its time of day; the
    // counter and the booking use them from the start.
    void preiseNachTageszeit() {
        schreiben(TarifzeitenPfad(),
                  R"({"format": 1, "tarife": [{"nummer": 2, "name": "Abend", "zeiten": [
                      {"tage": ["Mo", "Di", "Mi", "Do", "Fr", "Sa", "So"],
                       "von": "23:57", "bis": "24:00", "preis": 1}]}]})");
        starten();
        verbinden();
        sekunden(300); // 23:55 and 23:56 at 2,9 Pf, then three minutes at 1 Pf
        QCOMPARE(form->KostenLabel->text(), QStringLiteral("0,15 DM"));
        trennen();
        QCOMPARE(maerz().Verbindungen[0].Kosten, 0.15);
        QCOMPARE(p->dialoge.texte(),
                 QStringList{QStringLiteral("Die Verbindung kostete: 0,15 DM")});
    }

    // Down before the first tick: the duration between the reports, and the
    // dial-in charge, which the phone company bills for every connection.
    void getrenntVorDemErstenTakt() {
        starten();
        verbinden();
        p->uhr.weiter(700);
        trennen();
        QCOMPARE(maerz().Verbindungen[0].Kosten, 0.06);
        QCOMPARE(maerz().Verbindungen[0].Dauer, 0.7 / 86400);
        QCOMPARE(p->dialoge.texte(),
                 QStringList{QStringLiteral("Die Verbindung kostete: 0,06 DM")});
    }

    void ueberEinenTagUndUhrumstellung() {
        starten();
        verbinden();
        p->uhr.wand -= 1.0 / 24; // the system clock is put back an hour
        sekunden(25 * 3600 + 1);
        QCOMPARE(form->ZeitLabel->text(), QStringLiteral("25:00:01"));
        // 1501 minutes at 2.9 Pf plus 6 Pf
        QCOMPARE(form->KostenLabel->text(), QStringLiteral("43,59 DM"));
        trennen();
        QCOMPARE(maerz().Verbindungen[0].Dauer, 90001.0 / 86400);
    }

    // Kept running across the turn of the month: a connection is booked into
    // the month in which it began, the next one into the new month, whose
    // slot starts empty; "Diesen Monat" starts the new month.
    void buchtInDenMonatDesBeginns() {
        starten();
        z->Daten.benutzer(1).Monate[4].Verbindungen[0].Tarifname.setzeText("April vor einem Jahr");
        z->Daten.benutzer(1).Monate[4].Verbindungen[0].Zeitpunkt = Zeitpunkt(1999, 4, 2);
        p->uhr.wand = Zeitpunkt(2000, 3, 31, 23, 59, 30);
        verbinden();
        sekunden(60);
        trennen();
        QCOMPARE(maerz().anzahlBelegt(), size_t(1));
        QCOMPARE(int(z->Daten.benutzer(1).Monat), 3);
        p->dialoge.gezeigt.clear();
        verbinden();
        sekunden(30);
        trennen();
        QCOMPARE(maerz().anzahlBelegt(), size_t(1));
        QCOMPARE(int(z->Daten.benutzer(1).Monat), 4);
        const TMonat& april = z->Daten.benutzer(1).Monate[4];
        QCOMPARE(april.anzahlBelegt(), size_t(1));
        QCOMPARE(QString::fromStdString(april.Verbindungen[0].Tarifname.text()),
                 QStringLiteral("Abend"));
        QCOMPARE(form->Label1->text(), QStringLiteral("Diesen Monat: 15,09 DM"));
    }

    // The month also turns while offline, from the program's own check.
    void monatswechselImLaufen() {
        starten();
        p->uhr.wand = Zeitpunkt(2000, 4, 1, 0, 5, 0);
        auto* pruefer = form->findChild<QTimer*>(QStringLiteral("MonatsTimer"));
        QVERIFY(pruefer);
        QVERIFY(pruefer->isActive());
        QVERIFY(QMetaObject::invokeMethod(pruefer, "timeout", Qt::DirectConnection));
        QCOMPARE(int(z->Daten.benutzer(1).Monat), 4);
        // The new month's line: its base fee alone.
        QCOMPARE(form->Label1->text(), QStringLiteral("Diesen Monat: 15 DM"));
    }

    void ohneTarif() {
        starten(false);
        for (int i = 0; i < 2; ++i) {
            verbinden();
            sekunden(30);
            trennen();
        }
        QCOMPARE(maerz().anzahlBelegt(), size_t(2));
        QCOMPARE(QString::fromStdString(maerz().Verbindungen[1].Tarifname.text()),
                 QStringLiteral("(kein Tarif)"));
        QCOMPARE(form->Label1->text(), QStringLiteral("Diesen Monat: 0 DM"));
    }

    void volleListe() {
        starten();
        for (size_t j = 0; j < 599; ++j) {
            maerz().Verbindungen[j].Tarifname.setzeText("Abend");
            maerz().Verbindungen[j].Kosten = 0.01;
        }
        verbinden();
        sekunden(1);
        trennen();
        QCOMPARE(maerz().anzahlBelegt(), size_t(600));
        QCOMPARE(form->Label1->text(), QStringLiteral("Diesen Monat: 21,08 DM"));
        const double summe = maerz().Gesamtkosten;
        verbinden();
        sekunden(1);
        trennen();
        QCOMPARE(maerz().Gesamtkosten, summe + 0.09);
        QVERIFY(p->dialoge.texte().last().startsWith(
            QStringLiteral("Die Verbindung kostete: 0,09 DM\n")));
        QVERIFY(p->dialoge.texte().last().contains(QStringLiteral("voll")));
        QCOMPARE(form->Label1->text(), QStringLiteral("Diesen Monat: 21,08 DM"));
    }

    // A connection that comes and goes while the cost message is still open.
    void verschachtelteMeldung() {
        starten();
        bool innen = false;
        p->dialoge.waehrend = [&](const Gezeigt&) {
            if (innen) return;
            innen = true;
            verbinden();
            sekunden(120);
            trennen();
        };
        verbinden();
        sekunden(61);
        trennen();
        QCOMPARE(p->dialoge.texte(),
                 (QStringList{QStringLiteral("Die Verbindung kostete: 0,12 DM"),
                              QStringLiteral("Die Verbindung kostete: 0,12 DM")}));
        QCOMPARE(maerz().anzahlBelegt(), size_t(2));
        QCOMPARE(maerz().Verbindungen[0].Dauer, 61.0 / 86400);
        QCOMPARE(maerz().Verbindungen[1].Dauer, 120.0 / 86400);
        QCOMPARE(aufDerPlatte()->benutzer(1).Monate[3].anzahlBelegt(), size_t(2));
    }

    // Closed while online: the connection is booked as of this moment,
    // without a box, and saved with the rest.
    void schliessenBuchtLaufendeVerbindung() {
        starten();
        verbinden();
        sekunden(90);
        form->close();
        QVERIFY(!form->Timer1->isActive());
        QVERIFY(!form->InternetDetect1->Connected());
        QVERIFY(form->TrayIcon1 == nullptr);
        const auto d = aufDerPlatte();
        QCOMPARE(d->benutzer(1).Monate[3].anzahlBelegt(), size_t(1));
        QCOMPARE(d->benutzer(1).Monate[3].Verbindungen[0].Kosten, 0.12);
        QCOMPARE(QFileInfo(TarifePfad()).size(), qint64(kTarifeGroesse));
        QVERIFY(p->dialoge.gezeigt.isEmpty());
        QVERIFY(!QFileInfo::exists(JournalPfad()));
    }

    // Ended by the system while online: the connection is booked as of this
    // moment, without a box, and saved with the rest.
    void systemEndeBuchtLaufendeVerbindung() {
        starten();
        verbinden();
        sekunden(61);
        p->uhr.weiter(30000); // no tick since
        form->SystemBeenden();
        QVERIFY(form->Geschlossen());
        QVERIFY(p->dialoge.gezeigt.isEmpty());
        const auto d = aufDerPlatte();
        const TMonat& m = d->benutzer(1).Monate[3];
        QCOMPARE(m.anzahlBelegt(), size_t(1));
        QCOMPARE(m.Verbindungen[0].Dauer, 91.0 / 86400);
        QCOMPARE(m.Verbindungen[0].Kosten, 0.12); // 2 minutes at 2.9 Pf, 6 Pf dial-in
        QCOMPARE(QFileInfo(TarifePfad()).size(), qint64(kTarifeGroesse));

        // A report still queued from the detector books nothing twice.
        trennen();
        QCOMPARE(maerz().anzahlBelegt(), size_t(1));
    }

    // The closing save fails: the user is told why and may try again, as
    // often as it takes, or end without saving. Nothing claims more.
    void beendenMitFehlschlagenemSpeichern_data() {
        QTest::addColumn<QVariantList>("antworten");
        QTest::addColumn<int>("gefragt");
        QTest::addColumn<bool>("gespeichert");
        QTest::newRow("ohne Speichern") << QVariantList{false} << 1 << false;
        QTest::newRow("zweimal vergeblich") << QVariantList{true, true, false} << 3 << false;
        QTest::newRow("wiederholt mit Platz") << QVariantList{true} << 1 << true;
    }
    void beendenMitFehlschlagenemSpeichern() {
        QFETCH(QVariantList, antworten);
        QFETCH(int, gefragt);
        QFETCH(bool, gespeichert);
        starten();
        verbinden();
        sekunden(61);
        {
            Dateigrenze grenze(1000);
            trennen(); // told once while running
            QCOMPARE(p->dialoge.gezeigt.size(), 2);
            QVERIFY(p->dialoge.gezeigt[0].text.contains(QStringLiteral("nächsten Speichern")));
            p->dialoge.gezeigt.clear();
            for (const QVariant& a : antworten)
                p->dialoge.antworten.push_back(a);
            // Space comes back while the box waits.
            if (gespeichert) p->dialoge.waehrend = [&](const Gezeigt&) { grenze.aufheben(); };
            form->close();
        }
        QCOMPARE(p->dialoge.gezeigt.size(), gefragt);
        for (const Gezeigt& g : p->dialoge.gezeigt) {
            QCOMPARE(g.art, QStringLiteral("wiederholen"));
            QVERIFY(g.text.contains(DatenPfad()));
            QVERIFY(g.text.contains(QStringLiteral("verloren")));
        }
        QCOMPARE(aufDerPlatte()->benutzer(1).Monate[3].anzahlBelegt(), size_t(gespeichert));
    }

    // A signal while the closing "Wiederholen" box waits ends the program:
    // one more try of the save, and no second question.
    void signalWaehrendWiederholen() {
        starten();
        Dateigrenze grenze(1000);
        p->dialoge.antworten.push_back(true); // the user would try again
        p->dialoge.waehrend = [this](const Gezeigt& g) {
            if (g.art == QStringLiteral("wiederholen")) form->SystemBeenden();
        };
        form->close();
        QCOMPARE(p->dialoge.gezeigt.size(), 1);
        QVERIFY(form->Geschlossen());
    }

    // Ended by the system with a failing save: no box waits for nobody.
    void systemEndeMitFehlschlagenemSpeichern() {
        starten();
        verbinden();
        sekunden(5);
        Dateigrenze grenze(1000);
        form->SystemBeenden();
        QVERIFY(p->dialoge.gezeigt.isEmpty());
        QVERIFY(form->Geschlossen());
    }

    // The icon's "Beenden" skips the closing steps: nothing is saved but a
    // running connection, which is booked as of this moment.
    void beendenUeberDasSymbol_data() {
        QTest::addColumn<bool>("online");
        QTest::newRow("offline") << false;
        QTest::newRow("online") << true;
    }
    void beendenUeberDasSymbol() {
        QFETCH(bool, online);
        starten();
        if (online) {
            verbinden();
            sekunden(61);
            p->uhr.weiter(500); // no tick since
        }
        const QByteArray tarifeVorher = lesen(TarifePfad());
        z->Tarife.tarif(3).Name.setzeText("Neu");
        form->Beenden2->trigger();
        form.reset();
        QCOMPARE(lesen(TarifePfad()), tarifeVorher);
        const auto d = aufDerPlatte();
        QCOMPARE(d->benutzer(1).Monate[3].anzahlBelegt(), size_t(online));
        if (online) QCOMPARE(d->benutzer(1).Monate[3].Verbindungen[0].Dauer, 61.5 / 86400);
        QVERIFY(!QFileInfo::exists(JournalPfad()));
        QVERIFY(p->dialoge.gezeigt.isEmpty());
    }

    void menues() {
        QCOMPARE(form->Kostenkrake1->title(), QStringLiteral("&Kostenkrake"));
        QStringList texte;
        for (QAction* a : form->Kostenkrake1->actions())
            texte << (a->isSeparator() ? QStringLiteral("-") : a->text());
        QCOMPARE(texte, (QStringList{"Konto", "&Einstellungen", "&Info", "-", "&Beenden"}));
        texte.clear();
        for (QAction* a : form->PopupMenu1->actions())
            texte << a->text();
        QCOMPARE(texte, (QStringList{"Öffnen", "Beenden"}));
        QVERIFY(form->findChild<QAction*>(QStringLiteral("ffnen1")));
    }

    void homepage() {
        form->URLLabelClick();
        QCOMPARE(p->oeffner.geoeffnet, QStringList{QStringLiteral(KK_HOMEPAGE)});
    }
};

QTEST_MAIN(OnlineTest)
#include "test_online.moc"
