// Loading and saving the two data files, and what protects them.
#include "Codec.h"
#include "Dateien.h"
#include "Kennwort.h"
#include "TestPlattform.h"
#include "Zustand.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTest>

#include <csignal>
#include <cstdio>
#include <random>
#include <sys/stat.h>

using namespace kk;
using namespace kk::test;

namespace {

// Runs as a child: saves two alternating records until killed.
int schreiberSchleife(const QString& verzeichnis) {
    // Points the child at the directory the parent passes in, so that both processes work on the
    // same data file.
    struct Fest : DatenVerzeichnis {
        QString p;
        QString pfad() const override { return p; }
    } fest;
    fest.p = verzeichnis;
    // The platform keeps the address of a local here; it stays valid because the loop below has no
    // way out.
    plattform().verzeichnis = &fest;
    for (unsigned i = 0;; ++i) {
        Daten.Anzahl = 1;
        // The two records differ at both ends of the file.
        Daten.benutzer(1).Name.setzeText(i % 2 ? "Alpha" : "Omega");
        // Name and flag change together: even i gives Omega with 0, odd i gives Alpha with 1.
        // These pairs must match the two byte arrays that abbruchWaehrendDesSpeicherns compares
        // against; changing one side alone makes that test fail.
        Daten.MinimiertStarten = i % 2;
        DatenSpeichern();
        // One dot per finished save; the parent counts the bytes it receives as saves. Without the
        // flush the dots would sit in the buffer, because stdout is a pipe here.
        std::fputc('.', stdout);
        std::fflush(stdout);
    }
}

} // namespace

// Checks loading and saving through the global Daten and Tarife: a test fills them or writes raw
// bytes to the file, runs the load and save functions, then compares the globals, the bytes on
// disk and the messages shown. State is reset before each test, and again inside a test wherever
// loaded values have to be told apart from values still in memory. The last test starts this same
// program a second time as a writer process and kills it.
class DateienTest : public QObject {
    Q_OBJECT
    std::unique_ptr<TestPlattform> p;

private slots:
    // The platform is new for each test, so gezeigt counts only messages from the test that is
    // running.
    void init() {
        p = std::make_unique<TestPlattform>();
        ZustandZuruecksetzen();
        DateienZuruecksetzen();
    }
    // Destroys the platform before the next init() builds another one; assigning over it there
    // would construct the new object while the old one still exists.
    void cleanup() { p.reset(); }

    void ersterStartLegtLeereDateienAn() {
        DatenLaden();
        TarifeLaden();
        QCOMPARE(QFileInfo(DatenPfad()).size(), 0);
        QCOMPARE(QFileInfo(TarifePfad()).size(), 0);
        QCOMPARE(int(Daten.Anzahl), 0);
        // Loading leaves both files at 0 bytes; the first save brings them to their full record
        // size. An empty file is no error, so no message may appear on the way.
        DatenSpeichern();
        TarifeSpeichern();
        QCOMPARE(QFileInfo(DatenPfad()).size(), qint64(kDatenGroesse));
        QCOMPARE(QFileInfo(TarifePfad()).size(), qint64(kTarifeGroesse));
        QVERIFY(p->dialoge.gezeigt.isEmpty());
    }

    void speichernUndLaden() {
        Daten.Anzahl = 2;
        Daten.benutzer(2).Name.setzeText("Zweite");
        Daten.benutzer(2).Monate[4].Verbindungen[0].Tarifname.setzeText("Abend");
        Daten.benutzer(2).Monate[4].Verbindungen[0].Kosten = 1.23;
        Tarife.tarif(5).Name.setzeText("Mond");
        Tarife.tarif(5).Preis = 2.9;
        DatenSpeichern();
        TarifeSpeichern();
        // Clears the memory, so that the values compared below can only have come from the files.
        ZustandZuruecksetzen();
        DatenLaden();
        TarifeLaden();
        QCOMPARE(QString::fromStdString(Daten.benutzer(2).Name.text()), QStringLiteral("Zweite"));
        QCOMPARE(Daten.benutzer(2).Monate[4].Verbindungen[0].Kosten, 1.23);
        QCOMPARE(Tarife.tarif(5).Preis, 2.9);
        // Once a save is finished, no file with the suffix .neu may be left beside the data file.
        QVERIFY(!QFileInfo::exists(DatenPfad() + ".neu"));
    }

    void kurzeDateiLaedtNichts() {
        schreiben(DatenPfad(), QByteArray(1000, 'x'));
        // The preset 3 tells three outcomes apart: a partial read would put file bytes here, a
        // reset would give 0, and ignoring the short file as a whole leaves 3.
        Daten.Anzahl = 3;
        DatenLaden();
        QCOMPARE(int(Daten.Anzahl), 3);
    }

    void laengereDateiBehaeltIhrEnde() {
        auto d = std::make_unique<TDaten>();
        d->Anzahl = 1;
        d->Startbenutzer = 1;
        const QByteArray ende("ANHANG-DAS-BLEIBT");
        schreiben(DatenPfad(), alsBytes(kodiereDaten(*d)) + ende);
        DatenLaden();
        QCOMPARE(int(Daten.Anzahl), 1);
        Daten.benutzer(1).Name.setzeText("Neu");
        DatenSpeichern();
        const QByteArray danach = lesen(DatenPfad());
        // A save replaces the leading record and keeps what follows it, here the 17 bytes of ende.
        QCOMPARE(danach.size(), qsizetype(kDatenGroesse) + ende.size());
        QVERIFY(danach.endsWith(ende));
        // Offset 5 holds the first letter of user 1's name, which shows that the front of the file
        // really was rewritten.
        QCOMPARE(danach[5], 'N');
    }

    void alteTarifdateiLiestErstenSatz() {
        // 27,720 bytes of the earlier layout: the first 7,524 are read as they are
        QByteArray alt(27720, '\0');
        // A name is stored as a length byte followed by its characters: 3, 'A', 'b', 'c' reads
        // back as "Abc".
        alt[0] = 3;
        alt[1] = 'A';
        alt[2] = 'b';
        alt[3] = 'c';
        schreiben(TarifePfad(), alt);
        TarifeLaden();
        QCOMPARE(QString::fromStdString(Tarife.tarif(1).Name.text()), QStringLiteral("Abc"));
        TarifeSpeichern();
        // Saving must not cut the file to the current record size; the bytes behind the first
        // 7,524 stay, so the total is still 27,720.
        QCOMPARE(QFileInfo(TarifePfad()).size(), qint64(27720));
    }

    void fremdeGroesseWirdAufbewahrt() {
        QByteArray alt(686624, '\0');
        // Puts i % 251 on every 97th byte, for example 97 at offset 97 and 40 at offset 291, so a
        // shifted or damaged backup would not equal alt.
        for (int i = 0; i < alt.size(); i += 97)
            alt[i] = char(i % 251);
        schreiben(DatenPfad(), alt);
        DatenLaden();
        QCOMPARE(int(Daten.Anzahl), 0);
        Daten.Anzahl = 1;
        DatenSpeichern();
        // The second save must neither report again nor copy the new file over the backup, which
        // still has to hold the original bytes.
        DatenSpeichern();
        QCOMPARE(p->dialoge.gezeigt.size(), 1);
        QVERIFY(p->dialoge.gezeigt[0].text.contains(QStringLiteral("686624 Bytes")));
        QCOMPARE(lesen(DatenPfad() + ".gesichert"), alt);
        QCOMPARE(QFileInfo(DatenPfad()).size(), qint64(kDatenGroesse));
    }

    void schreibgeschuetztWirdEinmalGemeldet() {
        DatenSpeichern();
        const QByteArray vorher = lesen(DatenPfad());
        // Takes write permission from the file, not from its directory. POSIX would still let a
        // rename replace such a file, so the save has to respect the file's own mode.
        QVERIFY(::chmod(QFile::encodeName(DatenPfad()).constData(), 0444) == 0);
        Daten.Anzahl = 2;
        Daten.benutzer(2).Name.setzeText("Bleibt");
        DatenSpeichern();
        DatenSpeichern();
        // Two refused saves give one message. The file keeps its old bytes, while the change stays
        // in memory for a later save.
        QCOMPARE(p->dialoge.gezeigt.size(), 1);
        QVERIFY(p->dialoge.gezeigt[0].text.contains(DatenPfad()));
        QVERIFY(p->dialoge.gezeigt[0].text.contains(QStringLiteral("schreibgeschützt")));
        QCOMPARE(lesen(DatenPfad()), vorher);
        QCOMPARE(QString::fromStdString(Daten.benutzer(2).Name.text()), QStringLiteral("Bleibt"));

        // Writable again: the next save writes what was kept in memory.
        QVERIFY(::chmod(QFile::encodeName(DatenPfad()).constData(), 0644) == 0);
        DatenSpeichern();
        ZustandZuruecksetzen();
        DatenLaden();
        QCOMPARE(QString::fromStdString(Daten.benutzer(2).Name.text()), QStringLiteral("Bleibt"));
    }

    void verzeichnisWegMeldetGrund() {
        struct Weg : DatenVerzeichnis {
            QString pfad() const override { return QStringLiteral("/nonexistent/kostenkrake"); }
        } weg;
        plattform().verzeichnis = &weg;
        DatenSpeichern();
        QCOMPARE(p->dialoge.gezeigt.size(), 1);
        // The message has to name the full path of the file, not just the directory that is
        // missing.
        QVERIFY(p->dialoge.gezeigt[0].text.contains(
            QStringLiteral("/nonexistent/kostenkrake/Daten.kkd")));
        // weg ends with this function, so the platform gets its own directory back.
        plattform().verzeichnis = &p->verzeichnis;
    }

    void beschaedigteWerteImBereich() {
        auto d = std::make_unique<TDaten>();
        d->Anzahl = 9;
        d->Startbenutzer = 7;
        d->ImVordergrund = 5;
        d->benutzer(1).Tarif = 200;
        d->benutzer(2).Monat = 13;
        d->benutzer(3).Monat = 12;
        schreiben(DatenPfad(), kodiereDaten(*d));
        DatenLaden();
        // Loading corrects field by field instead of refusing the file: Anzahl 9 becomes 4,
        // Startbenutzer 7 becomes 1, and ImVordergrund 5, Tarif 200 and Monat 13 become 0. Monat
        // 12 is still in range and stays.
        QCOMPARE(int(Daten.Anzahl), 4);
        QCOMPARE(int(Daten.Startbenutzer), 1);
        QCOMPARE(int(Daten.ImVordergrund), 0);
        QCOMPARE(int(Daten.benutzer(1).Tarif), 0);
        QCOMPARE(int(Daten.benutzer(2).Monat), 0);
        QCOMPARE(int(Daten.benutzer(3).Monat), 12);
    }

    void klartextKennwortWirdDigest() {
        Daten.Anzahl = 1;
        Daten.benutzer(1).Kennwort.setzeText("geheim");
        // A password still held as plain text can be checked too, and upper and lower case count.
        QVERIFY(KennwortPasst(Daten.benutzer(1).Kennwort, QStringLiteral("geheim")));
        QVERIFY(!KennwortPasst(Daten.benutzer(1).Kennwort, QStringLiteral("Geheim")));
        // Saving is the step that replaces the plain text: the file must not contain it, and
        // loading gives back a digest of 25 bytes starting with "$A".
        DatenSpeichern();
        QVERIFY(!lesen(DatenPfad()).contains("geheim"));
        ZustandZuruecksetzen();
        DatenLaden();
        const auto& feld = Daten.benutzer(1).Kennwort;
        QVERIFY(IstDigest(feld));
        QCOMPARE(feld.bytes().size(), size_t(25));
        QVERIFY(feld.bytes().starts_with("$A"));
        QVERIFY(KennwortPasst(feld, QStringLiteral("geheim")));
        // The input is not trimmed before the check, so a trailing space makes it a different
        // password.
        QVERIFY(!KennwortPasst(feld, QStringLiteral("geheim ")));
    }

    // A save killed at any moment leaves the old or the new record, never a mix.
    void abbruchWaehrendDesSpeicherns() {
        Daten.Anzahl = 1;
        Daten.benutzer(1).Name.setzeText("Omega");
        DatenSpeichern();
        const QByteArray omega = lesen(DatenPfad());
        Daten.benutzer(1).Name.setzeText("Alpha");
        Daten.MinimiertStarten = 1;
        // Encoded from memory and not saved, so the file still holds Omega when the first child
        // starts. The child's odd rounds must produce exactly these bytes.
        const QByteArray alpha = alsBytes(kodiereDaten(Daten));

        // The fixed seed gives the same sequence of k in each run.
        std::mt19937 zufall(12345);
        for (int runde = 0; runde < 8; ++runde) {
            QProcess kind;
            kind.start(QCoreApplication::applicationFilePath(),
                       {QStringLiteral("--schreiber"), p->verzeichnis.pfad()});
            QVERIFY(kind.waitForStarted());
            // Kill somewhere inside or after the k-th save.
            const qsizetype k = 1 + static_cast<qsizetype>(zufall() % 30);
            qsizetype gespeichert = 0;
            // Dots can arrive several at a time, so gespeichert may pass k. If nothing comes for 5
            // seconds the loop ends and the check below fails.
            while (gespeichert < k && kind.waitForReadyRead(5000))
                gespeichert += kind.readAllStandardOutput().size();
            QVERIFY(gespeichert >= k);
            ::kill(static_cast<pid_t>(kind.processId()), SIGKILL);
            // The file may be read only after the child is gone; otherwise it could still change
            // during the comparison.
            QVERIFY(kind.waitForFinished());
            const QByteArray jetzt = lesen(DatenPfad());
            // How far the child got is unknown, so both records are accepted. The file is not
            // restored between rounds; the next child starts on what this one left.
            QVERIFY2(jetzt == alpha || jetzt == omega, "Datei weder alt noch neu");
        }
    }
};

int main(int argc, char* argv[]) {
    // The writer branch comes before the application object and the tests, so a child started by
    // abbruchWaehrendDesSpeicherns saves in its loop instead of running the whole test again.
    if (argc == 3 && QByteArray(argv[1]) == "--schreiber")
        return schreiberSchleife(QString::fromLocal8Bit(argv[2]));
    QCoreApplication app(argc, argv);
    DateienTest t;
    return QTest::qExec(&t, argc, argv);
}
#include "test_dateien.moc"
