// Loading and saving the two data files, and what protects them.
#include "Abrechnung.h"
#include "Codec.h"
#include "DateiTestHilfe.h"
#include "Kennwort.h"
#include "Monat.h"
#include "Sodium.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <cstdio>
#include <limits>
#include <random>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace kk;
using namespace kk::test;

namespace {

// Runs as a child: saves two alternating records until killed.
int schreiberSchleife(const QString& verzeichnis) {
    // The parent passes its own data folder on the command line, and this override hands that path
    // to the save code. The platform is given the address of a local object, which stays valid
    // because the loop below has no exit.
    struct Fest : DatenVerzeichnis {
        QString p;
        QString pfad() const override { return p; }
    } fest;
    fest.p = verzeichnis;
    plattform().verzeichnis = &fest;
    const auto z = std::make_unique<Zustand>();
    // The counter is unsigned so that its overflow is defined: it wraps from an odd value to 0 and
    // the alternation goes on. Round 0 writes Omega with MinimiertStarten 0, round 1 writes Alpha
    // with 1. The parent builds its two expected records from the same fields, so a change here
    // needs the same change there.
    for (unsigned i = 0;; ++i) {
        z->Daten.Anzahl = 1;
        // The two records differ at both ends of the file.
        z->Daten.benutzer(1).Name.setzeText(i % 2 ? "Alpha" : "Omega");
        // Driven by the same parity as the name, so a file pairing Alpha with 0 or Omega with 1
        // matches neither record and shows up as a mix.
        z->Daten.MinimiertStarten = i % 2;
        (void)DatenSpeichern(*z);
        // One byte per finished save call is the progress count the parent reads. Stdout is a pipe
        // in the child and would be fully buffered, so without the flush the dots would arrive
        // late and in large batches.
        std::fputc('.', stdout);
        std::fflush(stdout);
    }
}

} // namespace

// QtTest runs init before and cleanup after each test function, and again for each data row. The
// tests check absolute numbers of dialogs and whole folder listings, so a run has to begin with no
// dialogs shown and no files left by another.
class DateienTest : public QObject, FrischeDateien {
    Q_OBJECT

private slots:
    void init() { anfangen(); }
    void cleanup() { aufhoeren(); }

    void ersterStartLegtLeereDateienAn() {
        DatenLaden(*z);
        TarifeLaden(*z);
        // Loading creates a missing file with 0 bytes; the fixed size is reached at the first
        // save.
        QCOMPARE(QFileInfo(DatenPfad()).size(), 0);
        QCOMPARE(QFileInfo(TarifePfad()).size(), 0);
        QCOMPARE(int(z->Daten.Anzahl), 0);
        (void)DatenSpeichern(*z);
        (void)TarifeSpeichern(*z);
        QCOMPARE(QFileInfo(DatenPfad()).size(), qint64(kDatenGroesse));
        QCOMPARE(QFileInfo(TarifePfad()).size(), qint64(kTarifeGroesse));
        // An empty file counts as a first start, not as damage, so neither the loads nor the saves
        // may open a dialog.
        QVERIFY(p->dialoge.gezeigt.isEmpty());
    }

    void speichernUndLaden() {
        z->Daten.Anzahl = 2;
        z->Daten.benutzer(2).Name.setzeText("Zweite");
        z->Daten.benutzer(2).Monate[4].Verbindungen[0].Tarifname.setzeText("Abend");
        z->Daten.benutzer(2).Monate[4].Verbindungen[0].Kosten = 1.23;
        z->Tarife.tarif(5).Name.setzeText("Mond");
        z->Tarife.tarif(5).Preis = 2.9;
        (void)DatenSpeichern(*z);
        (void)TarifeSpeichern(*z);
        DatenLaden(*z);
        TarifeLaden(*z);
        QCOMPARE(QString::fromStdString(z->Daten.benutzer(2).Name.text()),
                 QStringLiteral("Zweite"));
        QCOMPARE(z->Daten.benutzer(2).Monate[4].Verbindungen[0].Kosten, 1.23);
        QCOMPARE(z->Tarife.tarif(5).Preis, 2.9);
        // The temporary name must be gone once the save has put the new file in place.
        QVERIFY(!QFileInfo::exists(DatenPfad() + ".neu"));
    }

    void kurzeDateiLaedtNichts() {
        schreiben(DatenPfad(), QByteArray(1000, 'x'));
        // A value other than 0, so that a record left alone by the load can be told from one that
        // was cleared.
        z->Daten.Anzahl = 3;
        DatenLaden(*z);
        QCOMPARE(int(z->Daten.Anzahl), 3);
    }

    void laengereDateiBehaeltIhrEnde() {
        auto d = std::make_unique<TDaten>();
        d->Anzahl = 1;
        d->Startbenutzer = 1;
        const QByteArray ende("ANHANG-DAS-BLEIBT");
        // The file is one complete record followed by 17 foreign bytes. Load reads the record from
        // the front, and save has to carry the remainder over to the new file.
        schreiben(DatenPfad(), alsBytes(kodiereDaten(*d)) + ende);
        DatenLaden(*z);
        QCOMPARE(int(z->Daten.Anzahl), 1);
        z->Daten.benutzer(1).Name.setzeText("Neu");
        (void)DatenSpeichern(*z);
        const QByteArray danach = lesen(DatenPfad());
        QCOMPARE(danach.size(), qsizetype(kDatenGroesse) + ende.size());
        QVERIFY(danach.endsWith(ende));
        // Offset 5 holds the first letter of the first user's name. The N of "Neu" proves that the
        // record itself was rewritten and the old file was not simply left standing.
        QCOMPARE(danach[5], 'N');
    }

    void alteTarifdateiLiestErstenSatz() {
        // 27,720 bytes of the earlier layout: the first 7,524 are read as they are
        QByteArray alt(27720, '\0');
        // A name is stored as a length byte followed by its characters, and the first tariff's
        // name starts at offset 0. Length 3 with A, b, c therefore reads as "Abc".
        alt[0] = 3;
        alt[1] = 'A';
        alt[2] = 'b';
        alt[3] = 'c';
        schreiben(TarifePfad(), alt);
        TarifeLaden(*z);
        QCOMPARE(QString::fromStdString(z->Tarife.tarif(1).Name.text()), QStringLiteral("Abc"));
        (void)TarifeSpeichern(*z);
        // Saving replaces the record at the front and keeps what follows, so the total size is
        // unchanged: 7,524 bytes of record plus 20,196 bytes of remainder.
        QCOMPARE(QFileInfo(TarifePfad()).size(), qint64(27720));
    }

    // A short file is kept as a copy at load, and the user learns it there,
    // before anything is saved; an earlier layout is named with the way back.
    void kurzeDateiWirdBeimStartAufbewahrt_data() {
        QTest::addColumn<int>("groesse");
        QTest::addColumn<bool>("frueher");
        // Both rows get the same filler pattern, so the size is what marks a file as the earlier
        // layout. 686624 bytes must bring the hint about setup, 1000 bytes must not.
        QTest::newRow("frühere Form") << 686624 << true;
        QTest::newRow("beschädigt") << 1000 << false;
    }
    void kurzeDateiWirdBeimStartAufbewahrt() {
        QFETCH(int, groesse);
        QFETCH(bool, frueher);
        QByteArray alt(groesse, '\0');
        // Scattered values that differ from their surroundings make a shifted or cut copy visible
        // in the comparison: offset 97 gets 97, offset 291 gets 291 % 251 = 40.
        for (int i = 0; i < alt.size(); i += 97)
            alt[i] = char(i % 251);
        schreiben(DatenPfad(), alt);
        DatenLaden(*z);
        // The short file is not read into the record at all, so the number of users stays at 0.
        QCOMPARE(int(z->Daten.Anzahl), 0);
        QCOMPARE(p->dialoge.gezeigt.size(), 1);
        const QString text = p->dialoge.gezeigt[0].text;
        QVERIFY(text.contains(QStringLiteral("%1 Bytes").arg(groesse)));
        QVERIFY(text.contains(DatenPfad() + ".gesichert"));
        QCOMPARE(text.contains(QStringLiteral("setup")), frueher);
        QCOMPARE(lesen(DatenPfad() + ".gesichert"), alt);
        QCOMPARE(lesen(DatenPfad()), alt); // nothing written yet

        z->Daten.Anzahl = 1;
        QVERIFY(DatenSpeichern(*z).ok());
        // The second save meets a file of full size. It must neither replace the copy with that
        // new file nor tell the user again.
        QVERIFY(DatenSpeichern(*z).ok());
        QCOMPARE(p->dialoge.gezeigt.size(), 1);
        QCOMPARE(lesen(DatenPfad() + ".gesichert"), alt);
        QCOMPARE(QFileInfo(DatenPfad()).size(), qint64(kDatenGroesse));
    }

    // A file that turns short while the program runs is kept before the save.
    void kurzeDateiBeimSpeichernAufbewahrt() {
        // At this point there is no short file yet, so the load has nothing to keep or report. The
        // dialog counted below can then come from the save alone.
        DatenLaden(*z);
        schreiben(DatenPfad(), QByteArray(500, 'k'));
        z->Daten.Anzahl = 1;
        QVERIFY(DatenSpeichern(*z).ok());
        QCOMPARE(lesen(DatenPfad() + ".gesichert"), QByteArray(500, 'k'));
        QCOMPARE(p->dialoge.gezeigt.size(), 1);
        QVERIFY(p->dialoge.gezeigt[0].text.contains(QStringLiteral("500 Bytes")));
    }

    // Temporary files: a planted link under the old fixed name or under a
    // name of the new form is never written through; leftovers of ours are
    // removed at load, a link among them without touching its target.
    void temporaereDateiFolgtKeinemLink() {
        // The target lies outside the data folder, so a change to it can come about only through
        // one of the links.
        QTemporaryDir fremd;
        const QString opfer = fremd.path() + "/opfer";
        schreiben(opfer, QByteArray("unberuehrt"));
        for (const char* endung : {".neu", ".neu-AbC123"})
            QVERIFY(QFile::link(opfer, DatenPfad() + endung));
        // A leftover of the other data file, in the form .neu- plus six characters. Loading the
        // tariffs has to clear it away.
        schreiben(TarifePfad() + ".neu-zZ9xY8", QByteArray("rest"));
        schreiben(DatenPfad() + ".neuer", QByteArray("fremd")); // not ours

        z->Daten.Anzahl = 1;
        QVERIFY(DatenSpeichern(*z).ok());
        // Renaming a planted link into place would leave the target untouched and still turn the
        // data file into a link, so this is checked separately.
        QVERIFY(!QFileInfo(DatenPfad()).isSymLink());
        QCOMPARE(lesen(opfer), QByteArray("unberuehrt"));

        DatenLaden(*z);
        TarifeLaden(*z);
        QCOMPARE(lesen(opfer), QByteArray("unberuehrt"));
        QStringList uebrig = QDir(p->verzeichnis.pfad())
                                 .entryList(QDir::Files | QDir::System | QDir::Hidden, QDir::Name);
        // The name ending in .neuer stays although it begins with .neu, so cleaning up must match
        // the whole form and not just a prefix. Tarife.kkt is here because loading creates it when
        // it is missing.
        QCOMPARE(uebrig, (QStringList{"Daten.kkd", "Daten.kkd.neuer", "Tarife.kkt"}));
    }

    void schreibgeschuetztWirdEinmalGemeldet() {
        (void)DatenSpeichern(*z);
        const QByteArray vorher = lesen(DatenPfad());
        // Replacing a file by rename needs write permission on the folder, not on the file. The
        // save must therefore check the file's own mode, or this protection would have no effect.
        QVERIFY(::chmod(QFile::encodeName(DatenPfad()).constData(), 0444) == 0);
        z->Daten.Anzahl = 2;
        z->Daten.benutzer(2).Name.setzeText("Bleibt");
        (void)DatenSpeichern(*z);
        (void)DatenSpeichern(*z);
        // Two saves failed for the same reason, but the user is told once.
        QCOMPARE(p->dialoge.gezeigt.size(), 1);
        QVERIFY(p->dialoge.gezeigt[0].text.contains(DatenPfad()));
        QVERIFY(p->dialoge.gezeigt[0].text.contains(QStringLiteral("schreibgeschützt")));
        QCOMPARE(lesen(DatenPfad()), vorher);
        // A failed save must not roll back the record in memory, because the later good save
        // writes from it.
        QCOMPARE(QString::fromStdString(z->Daten.benutzer(2).Name.text()),
                 QStringLiteral("Bleibt"));

        // Writable again: the next save writes what was kept in memory.
        QVERIFY(::chmod(QFile::encodeName(DatenPfad()).constData(), 0644) == 0);
        (void)DatenSpeichern(*z);
        DatenLaden(*z);
        QCOMPARE(QString::fromStdString(z->Daten.benutzer(2).Name.text()),
                 QStringLiteral("Bleibt"));
    }

    // A write that fails (a file size limit stands for a full disk): told
    // once with the reason while running, not told when the caller asks
    // itself; the old file stays and the next good save writes the record.
    void fehlgeschlagenesSchreiben() {
        z->Daten.Anzahl = 1;
        QVERIFY(DatenSpeichern(*z).ok());
        const QByteArray vorher = lesen(DatenPfad());
        z->Daten.benutzer(1).Name.setzeText("Neu");
        {
            // The limit of 1000 bytes is smaller than either record, so both files fail partway
            // through the write. It applies until the end of this block; the good save further
            // down needs it lifted.
            Dateigrenze grenze(1000);
            const Ergebnis g = DatenSpeichern(*z);
            QVERIFY(!g.ok());
            QVERIFY(!g.grund().isEmpty());
            QVERIFY(!DatenSpeichern(*z).ok());
            QCOMPARE(p->dialoge.gezeigt.size(), 1);
            QVERIFY(p->dialoge.gezeigt[0].text.contains(g.grund()));
            QVERIFY(p->dialoge.gezeigt[0].text.contains(DatenPfad()));
            // Asked by a caller that tells the user itself: no box.
            QVERIFY(!TarifeSpeichern(*z, Melden::Nicht).ok());
            // This was the first failure for the tariff file, and it still adds no dialog.
            QCOMPARE(p->dialoge.gezeigt.size(), 1);
        }
        QCOMPARE(lesen(DatenPfad()), vorher);
        QStringList uebrig = QDir(p->verzeichnis.pfad()).entryList(QDir::Files | QDir::Hidden);
        // Neither a temporary file nor a partly written tariff file may remain after the failures.
        QCOMPARE(uebrig, (QStringList{"Daten.kkd"}));
        QVERIFY(DatenSpeichern(*z).ok());
        DatenLaden(*z);
        QCOMPARE(QString::fromStdString(z->Daten.benutzer(1).Name.text()), QStringLiteral("Neu"));
    }

    void verzeichnisWegMeldetGrund() {
        struct Weg : DatenVerzeichnis {
            QString pfad() const override { return QStringLiteral("/nonexistent/kostenkrake"); }
        } weg;
        plattform().verzeichnis = &weg;
        (void)DatenSpeichern(*z);
        QCOMPARE(p->dialoge.gezeigt.size(), 1);
        QVERIFY(p->dialoge.gezeigt[0].text.contains(
            QStringLiteral("/nonexistent/kostenkrake/Daten.kkd")));
        // The platform must not keep the address of weg, which ceases to exist when the test
        // returns.
        plattform().verzeichnis = &p->verzeichnis;
    }

    void beschaedigteWerteImBereich() {
        auto d = std::make_unique<TDaten>();
        // Out-of-range values are mended in different ways: the number of users is cut to the
        // largest allowed, 9 to 4, while the others fall back to a default, Startbenutzer 7 to 1
        // and ImVordergrund 5 to 0.
        d->Anzahl = 9;
        d->Startbenutzer = 7;
        d->ImVordergrund = 5;
        d->benutzer(1).Tarif = 200;
        d->benutzer(2).Monat = 13;
        // The upper edge of the range: month 12 stays, while 13 above becomes 0.
        d->benutzer(3).Monat = 12;
        schreiben(DatenPfad(), kodiereDaten(*d));
        DatenLaden(*z);
        QCOMPARE(int(z->Daten.Anzahl), 4);
        QCOMPARE(int(z->Daten.Startbenutzer), 1);
        QCOMPARE(int(z->Daten.ImVordergrund), 0);
        QCOMPARE(int(z->Daten.benutzer(1).Tarif), 0);
        QCOMPARE(int(z->Daten.benutzer(2).Monat), 0);
        QCOMPARE(int(z->Daten.benutzer(3).Monat), 12);
    }

    // A number the program could never have written is damage: the file is
    // kept as it was before anything is written, the user learns which
    // tariff or month and field, and the field becomes 0. Values within the
    // limits stay exactly, negative costs among them.
    void beschaedigteZahlen() {
        const double nan = std::numeric_limits<double>::quiet_NaN();
        const double inf = std::numeric_limits<double>::infinity();
        auto t = std::make_unique<TTarife>();
        struct Fall {
            double wert, preis, grundgebuehr;
        };
        // The first number goes into all three fields; the second is expected back in Preis and
        // Einwahl, the third in Grundgebuehr. The last rows sit around the limits: 1e5 is accepted
        // everywhere, 100001 is too much for the first two fields but fine as a base fee, and so
        // is 1e6.
        const Fall faelle[] = {{nan, 0, 0},     {inf, 0, 0},           {-inf, 0, 0},
                               {-3, 0, 0},      {1e300, 0, 0},         {2.9, 2.9, 2.9},
                               {1e5, 1e5, 1e5}, {100001, 0, 100001.0}, {1e6, 0, 1e6}};
        // Tariffs are numbered from 1, so the row with plus infinity becomes tariff 2, the one the
        // message is checked for.
        int nr = 1;
        for (const Fall& f : faelle) {
            TTarif& tarif = t->tarif(nr++);
            tarif.Name.setzeText("T");
            tarif.Preis = tarif.Einwahl = tarif.Grundgebuehr = f.wert;
        }
        const QByteArray tarifeVorher = alsBytes(kodiereTarife(*t));
        schreiben(TarifePfad(), tarifeVorher);
        TarifeLaden(*z);
        nr = 1;
        for (const Fall& f : faelle) {
            const TTarif& tarif = z->Tarife.tarif(nr++);
            QCOMPARE(tarif.Preis, f.preis);
            QCOMPARE(tarif.Einwahl, f.preis);
            QCOMPARE(tarif.Grundgebuehr, f.grundgebuehr);
        }
        // 19 fields are mended here, three in each of the first five rows and two in each of the
        // last two, yet they are reported together in one dialog.
        QCOMPARE(p->dialoge.gezeigt.size(), 1);
        const QString tarifText = p->dialoge.gezeigt[0].text;
        QVERIFY2(
            tarifText.contains(QStringLiteral("Tarif 2 „T“: Einwahlgebühr (Pf) war unendlich, ist "
                                              "jetzt 0")),
            qPrintable(tarifText));
        QVERIFY(tarifText.contains(TarifePfad() + ".gesichert"));
        // The comparison uses bytes, since a NaN does not equal itself and decoded values could
        // not prove the copy exact.
        QCOMPARE(lesen(TarifePfad() + ".gesichert"), tarifeVorher);

        auto d = std::make_unique<TDaten>();
        d->Anzahl = 1;
        d->benutzer(1).Name.setzeText("Anna");
        // Months are indexed from 1, so 2 is February and 3 is March. Bookings are indexed from 0
        // but counted from 1 in the message, which is why index 2 is reported as Verbindung 3.
        TMonat& m = d->benutzer(1).Monate[2];
        for (int i = 0; i < 5; ++i)
            m.Verbindungen[i].Tarifname.setzeText("T");
        m.Verbindungen[0].Kosten = 1.25;
        // Durations are in days: 0.01 is 14.4 minutes and lies well within the limit of 31 days.
        m.Verbindungen[0].Dauer = 0.01;
        m.Verbindungen[1].Kosten = nan;
        m.Verbindungen[1].Dauer = inf;
        m.Verbindungen[2].Kosten = 1e308;
        m.Verbindungen[2].Zeitpunkt = nan;
        m.Verbindungen[3].Kosten = -0.5; // a refund as the report shows it
        m.Verbindungen[3].Dauer = 32;    // over 31 days
        m.Verbindungen[4].Dauer = -1;
        m.Gesamtkosten = nan;
        m.Gesamtdauer = 7; // whole: kept as it is
        // Refunds each within the limits whose sum is past a double's range.
        TMonat& ueberlauf = d->benutzer(1).Monate[3];
        // Three times -1e308 is -3e308, beyond the smallest double of about -1.8e308, so adding
        // them up gives minus infinity.
        for (int i = 0; i < 3; ++i) {
            ueberlauf.Verbindungen[i].Tarifname.setzeText("T");
            ueberlauf.Verbindungen[i].Kosten = -1e308;
        }
        ueberlauf.Gesamtkosten = nan;
        const QByteArray datenVorher = alsBytes(kodiereDaten(*d));
        schreiben(DatenPfad(), datenVorher);
        DatenLaden(*z);
        const TMonat& g = z->Daten.benutzer(1).Monate[2];
        QCOMPARE(g.Verbindungen[0].Kosten, 1.25);
        QCOMPARE(g.Verbindungen[1].Kosten, 0.0);
        QCOMPARE(g.Verbindungen[1].Dauer, 0.0);
        QCOMPARE(g.Verbindungen[2].Kosten, 0.0);
        QCOMPARE(g.Verbindungen[2].Zeitpunkt, 0.0);
        QCOMPARE(g.Verbindungen[3].Kosten, -0.5);
        QCOMPARE(g.Verbindungen[3].Dauer, 0.0);
        QCOMPARE(g.Verbindungen[4].Dauer, 0.0);
        // A damaged total is worked out again from the mended bookings: 1.25 + 0 + 0 - 0.5 + 0 =
        // 0.75.
        QCOMPARE(g.Gesamtkosten, 0.75);
        // A total that is a valid number is not recalculated, even though the remaining durations
        // add up to just 0.01.
        QCOMPARE(g.Gesamtdauer, 7.0);
        const TMonat& u = z->Daten.benutzer(1).Monate[3];
        QCOMPARE(u.Verbindungen[0].Kosten, -1e308);
        // The bookings stay as they are, but their sum is not finite and cannot serve as the new
        // total, so the total becomes 0.
        QCOMPARE(u.Gesamtkosten, 0.0);
        // The first dialog belongs to the tariff file above; all the damage in the data file adds
        // one more.
        QCOMPARE(p->dialoge.gezeigt.size(), 2);
        const QString datenText = p->dialoge.gezeigt[1].text;
        QVERIFY2(datenText.contains(QStringLiteral("Benutzer „Anna“, Februar, Verbindung 3: Kosten "
                                                   "(DM) war 1e+308, ist jetzt 0")),
                 qPrintable(datenText));
        QVERIFY2(datenText.contains(QStringLiteral("Benutzer „Anna“, März: Gesamtkosten (DM) war "
                                                   "keine Zahl, ist jetzt 0")),
                 qPrintable(datenText));
        QCOMPARE(lesen(DatenPfad() + ".gesichert"), datenVorher);
        // The next save writes the mended record; the copy stays.
        QVERIFY(DatenSpeichern(*z).ok());
        QCOMPARE(lesen(DatenPfad() + ".gesichert"), datenVorher);
    }

    void klartextKennwortWirdDigest() {
        z->Daten.Anzahl = 1;
        z->Daten.benutzer(1).Kennwort.setzeText("geheim");
        // The check accepts a field that still holds plain text as well as one that holds a
        // digest, so a login works before and after the first save.
        QVERIFY(KennwortPasst(z->Daten.benutzer(1).Kennwort, QStringLiteral("geheim")));
        QVERIFY(!KennwortPasst(z->Daten.benutzer(1).Kennwort, QStringLiteral("Geheim")));
        (void)DatenSpeichern(*z);
        // The save is the step that turns plain text into a digest, so the word must not appear
        // anywhere in the file.
        QVERIFY(!lesen(DatenPfad()).contains("geheim"));
        DatenLaden(*z);
        const auto& feld = z->Daten.benutzer(1).Kennwort;
        QVERIFY(IstDigest(feld));
        // A digest takes up 25 bytes, and its prefix $A tells it from plain text.
        QCOMPARE(feld.bytes().size(), size_t(25));
        QVERIFY(feld.bytes().starts_with("$A"));
        QVERIFY(KennwortPasst(feld, QStringLiteral("geheim")));
        QVERIFY(!KennwortPasst(feld, QStringLiteral("geheim ")));
    }

    // Without a working hash (libsodium missing) a save still writes the
    // bookings, and a plain password stays as it was read.
    void speichernOhneHash() {
        z->Daten.Anzahl = 1;
        z->Daten.benutzer(1).Kennwort.setzeText("geheim");
        z->Daten.benutzer(1).Monate[3].Gesamtkosten = 4.5;
        // A reference to the function pointer the program calls, so assigning to it swaps the hash
        // for the whole process.
        auto& hash = sodium().pwhash;
        const auto echt = hash;
        // A result of -1 is how libsodium reports a failed hash.
        hash = [](unsigned char*, unsigned long long, const char*, unsigned long long,
                  const unsigned char*, unsigned long long, size_t, int) { return -1; };
        const auto ergebnis = DatenSpeichern(*z);
        KennwortFeld feld;
        feld.setzeText("alt");
        // Setting a new password has to fail loudly here, unlike the save, which carries on. The
        // old content of the field must survive the exception.
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, KennwortSetzen(feld, QStringLiteral("neu")));
        // The real hash is back before the file is loaded and the password checked.
        hash = echt;
        QCOMPARE(QString::fromStdString(feld.text()), QStringLiteral("alt"));
        QVERIFY(ergebnis.ok());
        DatenLaden(*z);
        QCOMPARE(z->Daten.benutzer(1).Monate[3].Gesamtkosten, 4.5);
        QVERIFY(KennwortPasst(z->Daten.benutzer(1).Kennwort, QStringLiteral("geheim")));
        QVERIFY(!IstDigest(z->Daten.benutzer(1).Kennwort));
    }

    // A save killed at any moment leaves the old or the new record, never a mix.
    void abbruchWaehrendDesSpeicherns() {
        z->Daten.Anzahl = 1;
        z->Daten.benutzer(1).Name.setzeText("Omega");
        (void)DatenSpeichern(*z);
        // Omega is taken from disk after a real save, whereas Alpha is just encoded in memory. The
        // comparison therefore also relies on a saved file being exactly the encoded record.
        const QByteArray omega = lesen(DatenPfad());
        z->Daten.benutzer(1).Name.setzeText("Alpha");
        z->Daten.MinimiertStarten = 1;
        const QByteArray alpha = alsBytes(kodiereDaten(z->Daten));

        // The fixed seed gives the same eight save counts in every run; the exact moment of the
        // kill still varies.
        std::mt19937 zufall(12345);
        for (int runde = 0; runde < 8; ++runde) {
            QProcess kind;
            // The child is this same program; main recognises the argument and enters the writing
            // loop instead of running the tests.
            kind.start(QCoreApplication::applicationFilePath(),
                       {QStringLiteral("--schreiber"), p->verzeichnis.pfad()});
            QVERIFY(kind.waitForStarted());
            // Kill somewhere inside or after the k-th save.
            const qsizetype k = 1 + static_cast<qsizetype>(zufall() % 30);
            qsizetype gespeichert = 0;
            // A single read can bring several dots, so the count may pass k. The child keeps
            // saving in the meantime, which lets the kill land at any stage of a save. Five
            // seconds without output end the wait, and the check below then fails.
            while (gespeichert < k && kind.waitForReadyRead(5000))
                gespeichert += kind.readAllStandardOutput().size();
            QVERIFY(gespeichert >= k);
            ::kill(static_cast<pid_t>(kind.processId()), SIGKILL);
            // The file is read once the child has ended, so no save can still be changing it.
            QVERIFY(kind.waitForFinished());
            const QByteArray jetzt = lesen(DatenPfad());
            QVERIFY2(jetzt == alpha || jetzt == omega, "Datei weder alt noch neu");
        }
    }
};

// The child branch comes first because its arguments mean nothing to QtTest and the writing loop
// does not return. The test run needs the application object, since applicationFilePath supplies
// the path for starting the child.
int main(int argc, char* argv[]) {
    if (argc == 3 && QByteArray(argv[1]) == "--schreiber")
        return schreiberSchleife(QString::fromLocal8Bit(argv[2]));
    QCoreApplication app(argc, argv);
    DateienTest t;
    return QTest::qExec(&t, argc, argv);
}
#include "test_dateien.moc"
