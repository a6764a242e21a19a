// The running connection's owner without any window: the journal's cadence
// on the clock seam, a booking that knows itself across a kill at any moment
// of its commit, a full disk, and a journal torn by a crash.
#include "ArchivAbfrage.h"
#include "ArchivBetrieb.h"
#include "DateiTestHilfe.h"
#include "TarifTestHilfe.h"
#include "Verbindungsfuehrung.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QTest>

#include <memory>

using namespace kk;
using namespace kk::test;

namespace {

// A connection's counters: at its start, at each tick (nothing: not read),
// at its end; the volume booked and whether a tick saw them go backwards.
struct Ablauf {
    std::optional<Volumen> start;
    QList<std::optional<Volumen>> takte;
    std::optional<Volumen> ende;
    std::optional<Volumen> soll;
    bool zurueck = false;
};

const LinkAngaben kMobil{QStringLiteral("wwan0"), Linkart::Mobilfunk, QStringLiteral("Tarif M")};

} // namespace

Q_DECLARE_METATYPE(Ablauf)

class VerbindungsfuehrungTest : public QObject, FrischeDateien {
    Q_OBJECT

    std::unique_ptr<Verbindungsfuehrung> f;
    bool mitArchiv = false; // an archive only where a test asks for one
    Archiv* archiv() { return z->archiv(); }

    TMonat& maerz() { return z->Daten.benutzer(1).Monate[3]; }
    JournalInhalt journal() {
        const auto satz = JournalAusDatei(lesen(JournalPfad()));
        if (!satz.ok()) return {};
        return JournalAusText(satz->text, nullptr).value_or(JournalInhalt{});
    }
    qint64 journaliert() {
        const JournalInhalt j = journal();
        return j.laufend ? j.laufend->verbindung.vergangenMs : -1;
    }
    void beginnen() { f->beginnen(p->uhr.wand, p->uhr.mono, p->link.linkIndex(), p->uhr.boot); }
    void ticken(qint64 ms) {
        p->uhr.weiter(ms);
        f->zaehlen(p->uhr.mono);
    }
    Abschluss beenden() { return f->beenden(p->uhr.wand, p->uhr.mono); }
    // The program ends here without a word: what is on disk is what the next
    // start finds.
    void neuerStart() {
        f.reset();
        DatenLaden(*z);
        TarifeLaden(*z);
        z->AktiverBenutzer = 1;
        z->TarifAktivieren(2);
        z->ArchivSetzen(mitArchiv ? std::make_unique<Archiv>(ArchivPfadBei(DatenPfad())) : nullptr);
        f = std::make_unique<Verbindungsfuehrung>(*z);
    }
    Verbindungsfuehrung::Nachholung nachholen() {
        return f->nachholen(p->link.linkIndex(), p->uhr.boot);
    }

private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }
    void init() {
        FrischeDateien::anfangen();
        p->uhr.wand = Zeitpunkt(2000, 3, 15, 20, 0, 0);
        p->link.ip = QStringLiteral("192.0.2.1");
        z->Daten.Anzahl = 1;
        z->Daten.benutzer(1).Name.setzeText("Anna");
        z->Daten.benutzer(1).Monat = 3;
        z->Daten.benutzer(1).Tarif = 2;
        z->Tarife.tarif(2) = Tarif("Abend", 2.9, 6, 0);
        QVERIFY(DatenSpeichern(*z).ok());
        QVERIFY(TarifeSpeichern(*z).ok());
        neuerStart();
    }
    void cleanup() {
        f.reset();
        mitArchiv = false;
        aufhoeren();
    }

    // Whatever the ticks do, the journal is never more than five seconds
    // behind the tick just made; a late tick writes at once.
    void kadenz_data() {
        QTest::addColumn<QList<int>>("takte"); // ms between ticks
        QTest::newRow("jede Sekunde") << QList<int>(30, 1000);
        QTest::newRow("ungleichmäßig") << QList<int>{900,  1100, 1300, 700,  1000, 1999, 2,
                                                     1000, 1000, 1000, 1000, 1000, 4999, 1};
        QTest::newRow("verspätet") << QList<int>{1000, 1000, 7500, 1000, 12000, 300};
    }
    void kadenz() {
        QFETCH(QList<int>, takte);
        beginnen();
        QCOMPARE(journaliert(), qint64(0));
        qint64 jetzt = 0;
        for (const int ms : takte) {
            ticken(ms);
            jetzt += ms;
            const qint64 stand = journaliert();
            QVERIFY2(jetzt - stand < kJournalAbstandMs,
                     qPrintable(QStringLiteral("bei %1 ms: %2").arg(jetzt).arg(stand)));
        }
    }

    // The connection ends, its booking is journaled with its identity, then
    // saved. A kill at any point of that books it exactly once.
    void einmalGebucht_data() {
        QTest::addColumn<bool>("gespeichert"); // the save reached the disk
        QTest::addColumn<bool>("voll");        // the month's list is full
        QTest::newRow("vor dem Speichern") << false << false;
        QTest::newRow("nach dem Speichern") << true << false;
        QTest::newRow("volle Liste, vor dem Speichern") << false << true;
        QTest::newRow("volle Liste, nach dem Speichern") << true << true;
    }
    // With the archive, written between the journal and Daten.kkd: a kill
    // before the save leaves a booking the archive has and the file lacks.
    void einmalGebucht() {
        QFETCH(bool, gespeichert);
        QFETCH(bool, voll);
        mitArchiv = true;
        neuerStart();
        if (voll) {
            for (TVerbindung& e : maerz().Verbindungen) {
                e.Tarifname.setzeText("Abend");
                e.Kosten = 0.01;
            }
            maerz().Gesamtkosten = 6;
            QVERIFY(DatenSpeichern(*z).ok());
        }
        beginnen();
        ticken(1000);
        ticken(60500);
        p->link.ip.clear();
        const Abschluss a = beenden();
        QCOMPARE(a.kosten, 0.12); // two started minutes at 2,9 Pf and 6 Pf dial-in
        const JournalInhalt j = journal();
        QVERIFY(!j.laufend);
        QCOMPARE(j.gebucht.size(), size_t(1));
        QCOMPARE(j.gebucht[0].eintrag, voll ? -1 : 0);
        QCOMPARE(j.gebucht[0].kosten, a.kosten);
        QCOMPARE(j.gebucht[0].zeitpunkt, a.zeitpunkt);
        QVERIFY(archiv()->enthaelt(j.gebucht[0]).value_or(false));
        const qint64 imArchiv = archiv()->anzahlBuchungen(1).value_or(-1);
        const QByteArray vorDemSpeichern = lesen(JournalPfad());
        if (gespeichert) {
            QVERIFY(f->festschreiben(Melden::Einmal).ok());
            QVERIFY(!QFileInfo::exists(JournalPfad()));
            // Killed before the journal's removal reached the disk.
            schreiben(JournalPfad(), vorDemSpeichern);
        }

        neuerStart();
        const auto n = nachholen();
        QCOMPARE(n.meldungen.size(), gespeichert ? 0 : 1);
        QCOMPARE(maerz().Gesamtkosten, (voll ? 6 : 0) + 0.12);
        QCOMPARE(maerz().anzahlBelegt(), size_t(voll ? 600 : 1));
        if (!voll) {
            QCOMPARE(maerz().Verbindungen[0].Kosten, a.kosten);
            QCOMPARE(maerz().Verbindungen[0].Dauer, a.dauer);
            QCOMPARE(maerz().Verbindungen[0].Zeitpunkt, a.zeitpunkt);
        }
        QVERIFY(!QFileInfo::exists(JournalPfad()));
        QCOMPARE(archiv()->anzahlBuchungen(1).value_or(-1), imArchiv);
        // And a second start finds nothing more to do.
        neuerStart();
        QVERIFY(nachholen().meldungen.isEmpty());
        QCOMPARE(maerz().Gesamtkosten, (voll ? 6 : 0) + 0.12);
        QCOMPARE(archiv()->anzahlBuchungen(1).value_or(-1), imArchiv);
    }

    // The archive lost the booking (a kill before its write, a failed
    // write): the journal's completion writes it there at the next start.
    void archivVervollstaendigt() {
        mitArchiv = true;
        neuerStart();
        beginnen();
        ticken(61000);
        beenden();
        const JournalBuchung b = journal().gebucht.at(0);
        QVERIFY(archiv()->enthaelt(b).value_or(false));
        archiv()->schliessen();
        QVERIFY(QFile::remove(archiv()->pfad())); // as if the write had never been
        QFile::remove(archiv()->pfad() + QStringLiteral("-wal"));
        QFile::remove(archiv()->pfad() + QStringLiteral("-shm"));
        const QByteArray vorDemSpeichern = lesen(JournalPfad());
        QVERIFY(f->festschreiben(Melden::Einmal).ok());
        schreiben(JournalPfad(), vorDemSpeichern); // killed before the journal went
        neuerStart();
        nachholen();
        QVERIFY(archiv()->enthaelt(b).value_or(false));
        QCOMPARE(archiv()->anzahlBuchungen(1).value_or(-1), 1);
        QCOMPARE(maerz().anzahlBelegt(), size_t(1));
    }

    // A full disk: the booking waits in memory and in the journal, beside the
    // next connection, until a save carries it; a kill then books nothing
    // twice.
    void volleFestplatte() {
        beginnen();
        ticken(30000);
        {
            Dateigrenze grenze(64 * 1024); // the journal's room, not Daten.kkd
            p->link.ip.clear();
            beenden();
            QVERIFY(!f->festschreiben(Melden::Nicht).ok());
            QCOMPARE(journal().gebucht.size(), size_t(1));
            p->link.ip = QStringLiteral("192.0.2.1");
            beginnen();
            ticken(24000);
            const JournalInhalt j = journal();
            QCOMPARE(j.gebucht.size(), size_t(1));
            QVERIFY(j.laufend);
            QCOMPARE(j.laufend->verbindung.vergangenMs, qint64(24000));
        }
        // Space again; the settings' close saves Daten.kkd.
        QVERIFY(DatenSpeichern(*z).ok());
        QCOMPARE(journal().gebucht.size(), size_t(0));
        QVERIFY(journal().laufend);

        neuerStart(); // killed while the second connection runs on
        const auto n = nachholen();
        QVERIFY(n.uebernommen);
        QVERIFY(n.meldungen.isEmpty());
        QCOMPARE(maerz().anzahlBelegt(), size_t(1));
        ticken(1000);
        p->link.ip.clear();
        beenden();
        QVERIFY(f->festschreiben(Melden::Einmal).ok());
        QCOMPARE(maerz().anzahlBelegt(), size_t(2));
        QVERIFY(!QFileInfo::exists(JournalPfad()));
    }

    // A journal that cannot be written is retried at the next tick, and told
    // once.
    void schreibfehler() {
        {
            Dateigrenze grenze(1024);
            beginnen();
            ticken(1000);
            ticken(1000);
            QVERIFY(!QFileInfo::exists(JournalPfad()));
        }
        const QString text = f->meldungAbholen();
        QVERIFY2(text.contains(QStringLiteral("nicht genug Platz")), qPrintable(text));
        QVERIFY(f->meldungAbholen().isEmpty());
        ticken(500); // not due by the cadence, but the last write failed
        QCOMPARE(journaliert(), qint64(2500));
    }

    // The file holds two records; a write torn by a crash leaves the other.
    void zerrissen() {
        beginnen();
        ticken(5000);
        ticken(5000);
        QCOMPARE(journaliert(), qint64(10000));
        QByteArray datei = lesen(JournalPfad());
        QCOMPARE(datei.size(), 2 * kJournalSatzGroesse);
        // The newer record (sequence 3, in the second half) half overwritten.
        const qsizetype neuer = kJournalSatzGroesse;
        datei.replace(neuer + 100, 50, QByteArray(50, 'x'));
        schreiben(JournalPfad(), datei);
        QCOMPARE(journaliert(), qint64(5000));
        datei.replace(100, 50, QByteArray(50, 'x'));
        const auto ganz = JournalAusDatei(datei);
        QVERIFY(!ganz.ok());
        QVERIFY(!ganz.grund().isEmpty());
    }

    // The volume is the counters' growth since the start, per direction; a
    // tick without a reading keeps what was counted; counters that go
    // backwards (the link made anew) flag a new connection and never count
    // less; without counters at the start there is no volume at all.
    void volumen_data() {
        QTest::addColumn<Ablauf>("ablauf");
        const Volumen s{1000, 100};
        QTest::newRow("gezählt") << Ablauf{
            s, {Volumen{2000, 300}, Volumen{5000, 400}}, Volumen{6000, 500}, Volumen{5000, 400}};
        QTest::newRow("Ende ohne Ablesung")
            << Ablauf{s, {Volumen{3000, 200}}, std::nullopt, Volumen{2000, 100}};
        QTest::newRow("Ablesung fehlt zwischendurch") << Ablauf{
            s, {std::nullopt, Volumen{3000, 200}}, Volumen{4000, 300}, Volumen{3000, 200}};
        QTest::newRow("nichts übertragen") << Ablauf{s, {s}, s, Volumen{0, 0}};
        QTest::newRow("ohne Zähler beim Start")
            << Ablauf{std::nullopt, {Volumen{3000, 200}}, Volumen{4000, 300}, std::nullopt};
        QTest::newRow("neu angelegt") << Ablauf{
            s, {Volumen{5000, 500}, Volumen{10, 5}}, Volumen{20, 5}, Volumen{4000, 400}, true};
        QTest::newRow("neu angelegt, schon über dem Start")
            << Ablauf{s,
                      {Volumen{5000, 500}, Volumen{2000, 600}},
                      Volumen{2100, 700},
                      Volumen{4000, 400},
                      true};
        QTest::newRow("nur das Ende rückwärts")
            << Ablauf{s, {Volumen{5000, 500}}, Volumen{10, 10}, Volumen{4000, 400}};
    }
    void volumen() {
        QFETCH(Ablauf, ablauf);
        f->beginnen(p->uhr.wand, p->uhr.mono, p->link.linkIndex(), p->uhr.boot, kMobil,
                    ablauf.start);
        QCOMPARE(f->volumen().has_value(), ablauf.start.has_value());
        for (const auto& t : ablauf.takte) {
            p->uhr.weiter(1000);
            f->zaehlen(p->uhr.mono, t);
        }
        QCOMPARE(f->zaehlerZurueck(), ablauf.zurueck);
        const Abschluss a = f->beenden(p->uhr.wand, p->uhr.mono, ablauf.ende);
        QVERIFY(!f->zaehlerZurueck());
        QCOMPARE(a.volumen, ablauf.soll);
        const JournalBuchung b = journal().gebucht.at(0);
        QCOMPARE(b.volumen, ablauf.soll);
        QCOMPARE(b.link, kMobil);
    }

    // A crash: the booking made at the next start gets the volume of the
    // journal's last record, in the archive too.
    void volumenNachAbsturz() {
        mitArchiv = true;
        neuerStart();
        f->beginnen(p->uhr.wand, p->uhr.mono, p->link.linkIndex(), p->uhr.boot, kMobil,
                    Volumen{100, 10});
        for (quint64 i = 1; i <= 7; ++i) {
            p->uhr.weiter(1000);
            f->zaehlen(p->uhr.mono, Volumen{100 + i * 1000, 10 + i * 100});
        }
        QCOMPARE(journaliert(), qint64(5000));
        p->uhr.boot = QStringLiteral("ein anderer Start");
        neuerStart();
        QCOMPARE(nachholen().meldungen.size(), 1);
        const auto volumen = ArchivSlotVolumen(*archiv(), z->Daten, 1, 3);
        QVERIFY(volumen && volumen->size() == 1);
        QCOMPARE(volumen->at(0), std::optional<Volumen>(Volumen{5000, 500}));
    }

    // A journal of the earlier format (plain JSON, a running connection
    // only) is still booked.
    void frueheresFormat() {
        Journal j;
        j.verbindung.benutzer = 1;
        j.verbindung.tarifNummer = 2;
        j.verbindung.tarif = Tarif("Abend", 2.9, 6, 0);
        j.verbindung.beginn = Zeitpunkt(2000, 3, 15, 19, 0, 0);
        j.verbindung.vergangenMs = 121000;
        j.benutzerName = QStringLiteral("Anna");
        j.bootId = QStringLiteral("boot-0");
        // The earlier format had the connection's fields at the top level.
        QJsonObject flach =
            alsObjekt(JournalText({j, {}})).value(QStringLiteral("laufend")).toObject();
        flach.insert(QStringLiteral("format"), 1);
        schreiben(JournalPfad(), QJsonDocument(flach).toJson());
        const auto n = nachholen();
        QCOMPARE(n.meldungen.size(), 1);
        QCOMPARE(maerz().Verbindungen[0].Kosten, 0.15);
        QVERIFY(!QFileInfo::exists(JournalPfad()));
    }
};

QTEST_GUILESS_MAIN(VerbindungsfuehrungTest)
#include "test_verbindungsfuehrung.moc"
