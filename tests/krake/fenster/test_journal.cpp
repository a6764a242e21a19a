// The journal of the running connection: written while online, removed once
// the booking is saved, and at the next start taken over or booked.
#include "HauptTestHilfe.h"
#include "Verbindungsjournal.h"

#include <QFileInfo>
#include <QLocale>
#include <QTest>
#include <QTimer>

using namespace kk;
using namespace kk::test;

class JournalTest : public QObject, HauptFenster {
    Q_OBJECT

    TMonat& maerz() { return z->Daten.benutzer(1).Monate[3]; }
    void starten() { QVERIFY(form->FormCreate()); }
    std::optional<Journal> journal() {
        const auto satz = JournalAusDatei(lesen(JournalPfad()));
        if (!satz.ok()) return std::nullopt;
        const auto inhalt = JournalAusText(satz->text, nullptr);
        return inhalt ? inhalt->laufend : std::nullopt;
    }
    // Leaves the journal as a program that died with it open.
    static bool ablegen(const Journal& j) { return Verbindungsjournal().schreiben({j, {}}).ok(); }
    // A journal as a program that died 121 s into a connection left it.
    Journal verlassen(const char* benutzer = "Anna") {
        Journal j;
        j.verbindung.benutzer = 1;
        j.verbindung.tarifNummer = 2;
        j.verbindung.tarif.Name.setzeText("Abend");
        j.verbindung.tarif.Preis = 2.9;
        j.verbindung.tarif.Einwahl = 6;
        j.verbindung.beginn = Zeitpunkt(2000, 3, 15, 23, 0, 0);
        j.verbindung.beginnMonoton = p->uhr.mono - 200000;
        j.verbindung.vergangenMs = 121000;
        j.benutzerName = QString::fromUtf8(benutzer);
        j.linkIndex = 7;
        j.bootId = p->uhr.boot;
        return j;
    }

private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }
    void init() {
        anfangen(Zeitpunkt(2000, 3, 15, 23, 55, 0));
        AnnaMitAbendAblegen(2.9, 6);
    }
    void cleanup() { aufhoeren(); }

    // Written at connect and every 5 s, with what booking it needs; gone
    // once the booking is saved.
    void waehrendDerVerbindung() {
        starten();
        verbinden();
        auto j = journal();
        QVERIFY(j);
        QCOMPARE(j->verbindung.vergangenMs, qint64(0));
        QCOMPARE(j->benutzerName, QStringLiteral("Anna"));
        QCOMPARE(QString::fromStdString(j->verbindung.tarif.Name.text()), QStringLiteral("Abend"));
        QCOMPARE(j->verbindung.tarif.Einwahl, 6.0);
        QCOMPARE(j->linkIndex, 7);
        QCOMPARE(j->bootId, QStringLiteral("boot-1"));
        for (int s = 1; s <= 4; ++s)
            weiter(1000);
        QCOMPARE(journal()->verbindung.vergangenMs, qint64(0)); // nothing written between
        weiter(1000);
        QCOMPARE(journal()->verbindung.vergangenMs, qint64(5000));
        trennen();
        QVERIFY(!QFileInfo::exists(JournalPfad()));
    }

    // The program died and the link went down: booked as of the journal's
    // last moment, into the month of its start, and told once.
    void nachgebucht_data() {
        QTest::addColumn<QString>("boot");
        QTest::addColumn<QString>("ip");
        QTest::newRow("Link weg") << "boot-1"
                                  << "";
        QTest::newRow("anderer Start des Rechners") << "boot-0"
                                                    << "192.0.2.1";
    }
    void nachgebucht() {
        QFETCH(QString, boot);
        QFETCH(QString, ip);
        Journal j = verlassen();
        j.bootId = boot;
        QVERIFY(ablegen(j));
        p->link.ip = ip;
        starten();
        QCOMPARE(maerz().anzahlBelegt(), size_t(1));
        QCOMPARE(maerz().Verbindungen[0].Dauer, 121.0 / 86400);
        QCOMPARE(maerz().Verbindungen[0].Kosten, 0.15); // 3 minutes at 2.9 Pf, 6 Pf dial-in
        QVERIFY(!QFileInfo::exists(JournalPfad()));
        QCOMPARE(p->dialoge.texte(),
                 QStringList{QStringLiteral("Die Verbindung vom 15.03.2000 23:00:00 wurde nach "
                                            "einem unerwarteten Programmende nachgebucht: "
                                            "00:02:01, 0,15 DM")});
        QCOMPARE(form->Label1->text(), QStringLiteral("Diesen Monat: 0,15 DM"));
    }

    // The program died, the connection did not: the counter goes on from
    // the journal's start, and the connection is booked once at its end.
    void uebernommen() {
        QVERIFY(ablegen(verlassen()));
        p->link.ip = QStringLiteral("192.0.2.1");
        starten();
        QVERIFY(form->Timer1->isActive());
        QCOMPARE(maerz().anzahlBelegt(), size_t(0));
        QCOMPARE(form->ZeitLabel->text(), QStringLiteral("00:03:20"));
        weiter(10000);
        form->InternetDetect1->Poll(nullptr); // still up: no second connection
        QCoreApplication::sendPostedEvents();
        trennen();
        // Its counters are read from the link taken over, to its end.
        QVERIFY(!p->link.gezaehlt.isEmpty());
        QCOMPARE(p->link.gezaehlt, QList<int>(p->link.gezaehlt.size(), 7));
        QCOMPARE(maerz().anzahlBelegt(), size_t(1));
        QCOMPARE(maerz().Verbindungen[0].Dauer, 210.0 / 86400);
        QCOMPARE(maerz().Verbindungen[0].Kosten, 0.18); // 4 minutes, one dial-in charge
        QVERIFY(!QFileInfo::exists(JournalPfad()));
    }

    // A journal that cannot be read, or whose user is gone: kept, booked
    // nowhere, told.
    void nichtGebucht_data() {
        QTest::addColumn<int>("fall");
        QTest::addColumn<QString>("gesagt");
        QTest::newRow("beschädigt") << 0 << "konnte nicht gelesen werden";
        QTest::newRow("Benutzer umbenannt") << 1 << "„Berta“";
        QTest::newRow("Benutzer gelöscht") << 2 << "„Anna“";
    }
    void nichtGebucht() {
        QFETCH(int, fall);
        QFETCH(QString, gesagt);
        Journal j = verlassen(fall == 1 ? "Berta" : "Anna");
        if (fall == 2) j.verbindung.benutzer = 3; // there are not three users
        const QByteArray text =
            fall == 0 ? QByteArray("{\"format\": 1, \"benutzer\": ") : JournalText({j, {}});
        schreiben(JournalPfad(), text);
        starten();
        QCOMPARE(maerz().anzahlBelegt(), size_t(0));
        QCOMPARE(p->dialoge.gezeigt.size(), 1);
        QVERIFY2(p->dialoge.gezeigt[0].text.contains(gesagt),
                 qPrintable(p->dialoge.gezeigt[0].text));
        QVERIFY(p->dialoge.gezeigt[0].text.contains(JournalPfad() + ".gesichert"));
        QCOMPARE(lesen(JournalPfad() + ".gesichert"), text);
        QVERIFY(!QFileInfo::exists(JournalPfad()));
    }
};

QTEST_MAIN(JournalTest)
#include "test_journal.moc"
