// The copy step and the flow through the three windows.
#include "Animation.h"
#include "Datenort.h"
#include "Haupt.h"
#include "Haupt2.h"
#include "Kopieren.h"
#include "SetupTestHilfe.h"
#include "TestPlattform.h"
#include "Verzeichnisliste.h"
#include "copy.h"

#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <cstring>
#include <unistd.h>

using namespace kk;
using namespace kk::test;
using namespace kk::setup;
using namespace kk::setup::pruefung;

namespace {

// Runs the copy step of the installer on files in two temporary directories and checks the files
// on disk, the dialog texts in their order and the global SetupBeendet. init writes a small script
// as the program and points Zielverzeichnis at an emptied target. A test then sets ProgrammQuelle
// on a TForm3 and starts the step by calling FormActivate, by showing the window or by clicking
// through from the first window. TestPlattform records the dialogs, hands out prepared answers and
// calls the waehrend hook while a dialog is up. The windows and flags are process-wide, so cleanup
// resets them after each test.
const QString kErfolg = QStringLiteral("Datei(en) wurde(n) erfolgreich kopiert");

} // namespace

class TestCopy : public QObject {
    Q_OBJECT

    QTemporaryDir quellDir_;
    // Both directories live as long as the test object. init empties the target before each test,
    // but in the source it just rewrites Krake.
    QTemporaryDir zielDir_;
    QString quelle() const { return quellDir_.filePath("Krake"); }
    QString ziel() const { return zielDir_.path(); }

private slots:
    void init() {
        QApplication::setApplicationName(QStringLiteral("Setup - Kostenkrake"));
        // This deletes the directory itself along with its content, so mkpath has to make it
        // again.
        QDir(ziel()).removeRecursively();
        QDir().mkpath(ziel());
        schreiben(quelle(), "#!/bin/sh\necho Krake\n");
        // A freshly written file has no execute bit. It is set here because ohneDatendateien
        // expects the installed copy to be executable.
        QFile::setPermissions(quelle(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        Zielverzeichnis = ziel();
    }
    // Qt Test calls this after a failed test too. The windows are locals of the test and gone by
    // now, so Form1 to Form3 would be left pointing at destroyed objects.
    void cleanup() { SetupZuruecksetzen(); }

    void fenster() {
        TForm3 f;
        QCOMPARE(f.windowTitle(), QStringLiteral("Setup - Dateien kopieren"));
        QCOMPARE(f.findChild<TAnimate*>("Animate1"), f.Animate1);
        QVERIFY(!f.Animate1->Active());
        QCOMPARE(f.ProgressBar1->minimum(), 0);
        QCOMPARE(f.ProgressBar1->maximum(), 100);
        QCOMPARE(f.ProgressBar1->value(), 0);
        // The default source lies beside the running executable. The tests that start the step
        // replace it with a file of their own.
        QCOMPARE(f.ProgrammQuelle, QCoreApplication::applicationDirPath() + "/Krake");
    }

    void ohneDatendateien() {
        test::TestPlattform p;
        TForm3 f;
        f.ProgrammQuelle = quelle();
        // FormActivate returns when the step is over, so the checks below see the final state.
        f.FormActivate();
        QCOMPARE(p.dialoge.texte(), QStringList{kErfolg});
        QCOMPARE(lesen(ziel() + "/Krake"), lesen(quelle()));
        QVERIFY(QFileInfo(ziel() + "/Krake").isExecutable());
        // The installed program keeps its data beside it.
        QVERIFY(DatenNebenProgramm(ziel()));
        QVERIFY(!f.Animate1->Active());
        QCOMPARE(f.Animate1->Frame(), 0);
        // Copying alone does not end the setup: the program-group window is still to come, see
        // ablauf.
        QVERIFY(!SetupBeendet);
    }

    // While the program file is copied the window is painted and its bar
    // moves; at the success message it stands at 100 %.
    void balkenZeigtFortschritt() {
        test::TestPlattform p;
        // Forty times kBlockGroesse gives the bar room for values between 0 and 100, which the few
        // bytes written by init would hardly do.
        schreiben(quelle(), QByteArray(40 * kBlockGroesse, 'k'));
        TForm3 f;
        f.ProgrammQuelle = quelle();
        struct Maler : QObject {
            QProgressBar* balken = nullptr;
            QList<int> gemalt; // the bar's value at each painting
            // The filter just notes the value and returns false, so the paint event still reaches
            // the bar. maler is destroyed before f, and Qt drops a destroyed filter object by
            // itself.
            bool eventFilter(QObject*, QEvent* e) override {
                if (e->type() == QEvent::Paint) gemalt << balken->value();
                return false;
            }
        } maler;
        maler.balken = f.ProgressBar1;
        f.ProgressBar1->installEventFilter(&maler);
        // The bar starts at 0, so -1 cannot come from it: if the hook never ran, the comparison
        // with 100 fails.
        int amEnde = -1;
        p.dialoge.waehrend = [&](const Gezeigt&) { amEnde = f.ProgressBar1->value(); };
        f.show(); // the step starts once the window is up
        // The step runs from the event loop after show(), so the check has to be repeated until
        // the message has appeared.
        QTRY_COMPARE(p.dialoge.texte(), QStringList{kErfolg});
        QCOMPARE(amEnde, 100);
        // Both bounds are excluded: a bar painted just at 0 and at 100 does not pass. On failure
        // the number of paintings is printed.
        QVERIFY2(std::any_of(maler.gemalt.begin(), maler.gemalt.end(),
                             [](int w) { return w > 0 && w < 100; }),
                 qPrintable(QString::number(maler.gemalt.size())));
    }

    void alteDateienUndAltesProgramm() {
        test::TestPlattform p;
        QByteArray daten(686624, 0);
        const double tarif = 4.0;
        // A value other than zero at the start makes the content recognisable, so the comparison
        // with Daten.kkd.alt shows that the bytes were kept and not just the length.
        std::memcpy(daten.data(), &tarif, 8);
        schreiben(ziel() + "/Daten.kkd", daten);
        schreiben(ziel() + "/Tarife.kkt", QByteArray(27720, 0));
        // The old program has 39 bytes, the new one 21. Overwriting without cutting the file would
        // leave 18 old bytes at the end, and the comparison of the two programs below would fail.
        schreiben(ziel() + "/Krake", "alte Fassung, viel laenger als die neue");
        TForm3 f;
        f.ProgrammQuelle = quelle();
        f.FormActivate();
        // Success and the list of kept originals share one dialog, so exactly one text is
        // expected, with the data file named before the tariff file.
        QCOMPARE(p.dialoge.texte(),
                 QStringList{kErfolg +
                             "\n\nDie Dateien der früheren Fassung wurden umgewandelt. Die "
                             "Originale bleiben aufbewahrt als:\n" +
                             ziel() + "/Daten.kkd.alt\n" + ziel() + "/Tarife.kkt.alt"});
        QCOMPARE(QFileInfo(ziel() + "/Daten.kkd").size(), 2372360);
        QCOMPARE(QFileInfo(ziel() + "/Tarife.kkt").size(), 7524);
        QCOMPARE(lesen(ziel() + "/Daten.kkd.alt"), daten);
        QCOMPARE(QFileInfo(ziel() + "/Tarife.kkt.alt").size(), 27720);
        QCOMPARE(lesen(ziel() + "/Krake"), lesen(quelle()));
    }

    void fragenInReihenfolge() {
        test::TestPlattform p;
        // The answers are used up in order: false keeps Daten.kkd, true deletes Tarife.kkt. The
        // success message needs none.
        p.dialoge.antworten = {false, true};
        schreiben(ziel() + "/Daten.kkd", QByteArray());
        // Neither an empty data file nor a tariff file of 1000 bytes can be converted, so each
        // leads to a question.
        schreiben(ziel() + "/Tarife.kkt", QByteArray(1000, 'x'));
        TForm3 f;
        f.ProgrammQuelle = quelle();
        f.FormActivate();
        QCOMPARE(p.dialoge.texte(),
                 (QStringList{"Daten konnten nicht übernommen werden! Soll die Datei jetzt "
                              "gelöscht werden?",
                              "Tarife konnten nicht übernommen werden! Soll die Datei jetzt "
                              "gelöscht werden?",
                              kErfolg}));
        // Refusing the deletion does not stop the step: the file stays and the program is still
        // copied.
        QVERIFY(QFile::exists(ziel() + "/Daten.kkd"));
        QVERIFY(!QFile::exists(ziel() + "/Tarife.kkt"));
    }

    void programmFehlt() {
        test::TestPlattform p;
        AufzeichnendesGespraech g;
        // A program-group window is provided so that going on to it by mistake would show: it must
        // stay hidden and send no command.
        TForm2 form2(&g);
        Form2 = &form2;
        TForm3 f;
        f.ProgrammQuelle = quellDir_.filePath("fehlt/Krake");
        f.FormActivate();
        // Two messages are expected: first the error box with both paths, then the general one
        // with which the step ends.
        QCOMPARE(p.dialoge.gezeigt.size(), 2);
        QCOMPARE(p.dialoge.gezeigt[0].art, QStringLiteral("fehlerbox"));
        QCOMPARE(p.dialoge.gezeigt[0].text,
                 "Fehler beim Kopieren von " + f.ProgrammQuelle + " nach " + ziel() + "/Krake!");
        QCOMPARE(p.dialoge.gezeigt[1].text,
                 QStringLiteral("Fehler beim Kopieren der Dateien! Bitte versuchen Sie es erneut"));
        QVERIFY(SetupBeendet);
        QVERIFY(!form2.isVisible());
        QVERIFY(g.befehle.isEmpty());
        QVERIFY(!f.Animate1->Active());
    }

    void altesProgrammNichtLoeschbar() {
        test::TestPlattform p;
        // A non-empty directory in the program's place cannot be removed.
        QDir().mkpath(ziel() + "/Krake/drin");
        TForm3 f;
        f.ProgrammQuelle = quelle();
        f.FormActivate();
        // No old data files were converted here, so the text must end without a list of kept
        // originals.
        QCOMPARE(p.dialoge.texte(),
                 QStringList{"Konnte alte Datei \"Krake\" nicht löschen! Bitte überprüfen Sie ob "
                             "das Programm geschlossen ist. Setup wird jetzt beendet!"});
        QVERIFY(SetupBeendet);
    }

    void groesseNichtLesbar() {
        test::TestPlattform p;
        // A directory under the name of the data file stands for a file whose size cannot be read.
        QDir().mkpath(ziel() + "/Daten.kkd");
        // This file could be converted and would shrink to 7524 bytes, so its unchanged size shows
        // that the step stopped before reaching it.
        schreiben(ziel() + "/Tarife.kkt", QByteArray(27720, 0));
        TForm3 f;
        f.ProgrammQuelle = quelle();
        f.FormActivate();
        QCOMPARE(p.dialoge.gezeigt.size(), 1);
        QVERIFY(p.dialoge.gezeigt[0].text.endsWith("Setup wird jetzt beendet!"));
        QVERIFY(SetupBeendet);
        // Nothing further ran.
        QCOMPARE(QFileInfo(ziel() + "/Tarife.kkt").size(), 27720);
        QVERIFY(!QFile::exists(ziel() + "/Krake"));
    }

    // Whichever message ends the step names the kept original of a converted
    // file.
    void aufbewahrtInJederSchlussmeldung_data() {
        // "fall" selects the obstacle that the test builds, "anfang" finds the closing message by
        // its first words.
        QTest::addColumn<QString>("fall");
        QTest::addColumn<QString>("anfang");
        QTest::newRow("kopiert") << "kopiert" << kErfolg;
        QTest::newRow("Kopierfehler")
            << "Kopierfehler"
            << "Fehler beim Kopieren der Dateien! Bitte versuchen Sie es erneut";
        QTest::newRow("altes Programm bleibt") << "nicht löschbar"
                                               << "Konnte alte Datei \"Krake\" nicht löschen!";
        QTest::newRow("Tarifgröße unlesbar") << "Größe unlesbar"
                                             << "Die Größe der Datei";
    }
    void aufbewahrtInJederSchlussmeldung() {
        QFETCH(QString, fall);
        QFETCH(QString, anfang);
        test::TestPlattform p;
        AufzeichnendesGespraech g;
        TForm2 form2(&g);
        Form2 = &form2;
        // Each row starts with a convertible data file, whose conversion comes before the
        // obstacle. The original has therefore been set aside by the time the closing message is
        // shown.
        schreiben(ziel() + "/Daten.kkd", QByteArray(686624, 0));
        TForm3 f;
        f.ProgrammQuelle = quelle();
        // The comparison is with the value in the column, not with the row's name: the row "altes
        // Programm bleibt" carries "nicht löschbar".
        if (fall == "Kopierfehler") f.ProgrammQuelle = quellDir_.filePath("fehlt/Krake");
        if (fall == "nicht löschbar") QDir().mkpath(ziel() + "/Krake/drin");
        if (fall == "Größe unlesbar") QDir().mkpath(ziel() + "/Tarife.kkt");
        // Where the step goes on, the program-group window follows.
        p.dialoge.waehrend = [&](const test::Gezeigt& box) {
            if (fall == "kopiert" && box.text.startsWith(anfang))
                QTimer::singleShot(0, &form2, [&] { form2.BitBtn1->click(); });
        };
        // In the row "kopiert" this call returns after the queued click has finished the
        // program-group window; without that click it would wait there.
        f.FormActivate();
        const QStringList texte = p.dialoge.texte();
        // The message is searched for because a copy error shows the error box with the paths
        // first.
        const auto meldung = std::find_if(texte.begin(), texte.end(),
                                          [&](const QString& t) { return t.startsWith(anfang); });
        QVERIFY2(meldung != texte.end(), qPrintable(texte.join(" | ")));
        QVERIFY2(meldung->endsWith("\n\nDie Datei der früheren Fassung wurde umgewandelt. Das "
                                   "Original bleibt aufbewahrt als:\n" +
                                   ziel() + "/Daten.kkd.alt"),
                 qPrintable(*meldung));
        QCOMPARE(QFileInfo(ziel() + "/Daten.kkd").size(), 2372360);
    }

    // A target that holds the very program setup installs from keeps it: it
    // is neither deleted nor copied onto itself, and the conversion and the
    // menu entry go on.
    void programmLiegtSchonImZiel_data() {
        QTest::addColumn<QString>("art");
        QTest::newRow("eigener Ordner") << "Ordner";
        QTest::newRow("Verweis auf den eigenen Ordner") << "Ordnerverweis";
        QTest::newRow("Krake im Ziel verweist auf die Quelle") << "Dateiverweis";
        QTest::newRow("harter Link") << "harter Link";
    }
    void programmLiegtSchonImZiel() {
        QFETCH(QString, art);
        test::TestPlattform p;
        QTemporaryDir eigen;
        // This local hides the member function quelle(): below, the name means the file in eigen,
        // not the one written by init.
        const QString quelle = eigen.filePath("Krake");
        schreiben(quelle, "#!/bin/sh\necho Krake\n");
        QVERIFY(
            QFile::setPermissions(quelle, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        const QByteArray vorher = lesen(quelle);
        if (art == "Ordner") {
            Zielverzeichnis = eigen.path();
        } else if (art == "Ordnerverweis") {
            Zielverzeichnis = ziel() + "/verweis";
            QVERIFY(QFile::link(eigen.path(), Zielverzeichnis));
        } else if (art == "Dateiverweis") {
            QVERIFY(QFile::link(quelle, ziel() + "/Krake"));
        } else {
            // QFile::link makes symbolic links, so a hard link needs the system call. It works
            // only if both directories are on the same file system.
            QVERIFY(::link(QFile::encodeName(quelle), QFile::encodeName(ziel() + "/Krake")) == 0);
        }
        schreiben(Zielverzeichnis + "/Tarife.kkt", QByteArray(27720, 0));

        AufzeichnendesGespraech g;
        g.gruppen = QStringLiteral("Zubehör\r\n");
        TForm2 form2(&g);
        Form2 = &form2;
        p.dialoge.waehrend = [&](const test::Gezeigt& box) {
            if (box.text.startsWith("Das Programm"))
                QTimer::singleShot(0, &form2, [&] { form2.BitBtn1->click(); });
        };
        TForm3 f;
        f.ProgrammQuelle = quelle;
        f.FormActivate();

        QCOMPARE(lesen(quelle), vorher);
        QVERIFY(QFileInfo(quelle).isExecutable());
        // Deleting the target and copying it anew would break the link and leave two separate
        // files, even with equal content.
        QVERIFY(DieselbeDatei(quelle, Zielverzeichnis + "/Krake"));
        QVERIFY(DatenNebenProgramm(Zielverzeichnis));
        QCOMPARE(QFileInfo(Zielverzeichnis + "/Tarife.kkt").size(), 7524);
        QCOMPARE(p.dialoge.texte(),
                 (QStringList{"Das Programm \"Krake\" liegt bereits in \"" + Zielverzeichnis +
                                  "\" und bleibt dort unverändert.\n\nDie Datei der früheren "
                                  "Fassung wurde umgewandelt. Das Original bleibt aufbewahrt "
                                  "als:\n" +
                                  Zielverzeichnis + "/Tarife.kkt.alt",
                              "Installation beendet!"}));
        QCOMPARE(g.befehle.size(), 2);
        // The entry uses the path as chosen, not the resolved one: for a linked folder it goes
        // through "/verweis/Krake".
        QVERIFY(g.befehle[1].startsWith("[AddItem(\"" + Zielverzeichnis + "/Krake\""));
        QVERIFY(SetupBeendet);
    }

    // The whole way through the windows: "Weiter", the copy step, the
    // program-group window and its "Weiter".
    void ablauf() {
        test::TestPlattform p;
        AufzeichnendesGespraech g;
        g.gruppen = QStringLiteral("Zubehör\r\nInternet\r\n");
        TForm1 form1;
        TForm2 form2(&g);
        TForm3 form3;
        Form1 = &form1;
        Form2 = &form2;
        Form3 = &form3;
        form3.ProgrammQuelle = quelle();
        form1.DirectoryListBox1->setDirectory(ziel());
        form1.show();
        bool gruppenfensterGesehen = false;
        p.dialoge.waehrend = [&](const test::Gezeigt& box) {
            // The hook also runs for "Installation beendet!", which must not queue another click.
            if (box.text != kErfolg) return;
            QVERIFY(form3.isVisible());
            // The message is still open at this point. The timer fires when the event loop runs
            // again, and by then the windows should have changed places.
            QTimer::singleShot(0, [&] {
                gruppenfensterGesehen =
                    form2.isVisible() && !form3.isVisible() && !form1.isVisible();
                form2.BitBtn1->click();
            });
        };
        QTimer::singleShot(10000, [&] { QCoreApplication::exit(1); }); // never hang
        // The click returns after the whole chain of windows is done, so the lines below check the
        // end state.
        form1.BitBtn1->click();
        QVERIFY(SetupBeendet);
        QVERIFY(gruppenfensterGesehen);
        QCOMPARE(Zielverzeichnis, ziel());
        QCOMPARE(p.dialoge.texte(), (QStringList{kErfolg, "Installation beendet!"}));
        QCOMPARE(g.befehle.size(), 2);
        QCOMPARE(g.befehle[0], QStringLiteral("[ShowGroup(\"Zubehör\" ,2)]"));
        QVERIFY(g.befehle[1].startsWith("[AddItem(\"" + ziel() + "/Krake\""));
        QCOMPARE(lesen(ziel() + "/Krake"), lesen(quelle()));
    }

    void schliessenBeendet() {
        test::TestPlattform p;
        TForm3 f;
        f.ProgrammQuelle = quelle();
        // Qt calls reject() when a dialog is closed or Escape is pressed. It ends the setup even
        // though copying never started.
        f.reject();
        QVERIFY(SetupBeendet);
    }
};

// Q_OBJECT in a source file needs the generated moc code included at its end. The macro also
// creates the QApplication that the windows need.
QTEST_MAIN(TestCopy)
#include "test_copy.moc"
