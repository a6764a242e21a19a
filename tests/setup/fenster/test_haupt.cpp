// The target-directory window.
#include "Haupt.h"
#include "SetupTestHilfe.h"
#include "TestPlattform.h"
#include "Verzeichnisliste.h"

#include <QFileSystemModel>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

using namespace kk;
using namespace kk::setup;
using namespace kk::setup::pruefung;

class TestHaupt : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;

private slots:
    // Runs before each test function and each data row. The path of dir_ stays the same, so
    // folders left behind would count in the next test: startordnerSichtbar() leaves 61, while
    // neuesVerzeichnisEinsortiert() waits for exactly 2.
    void init() {
        QApplication::setApplicationName(QStringLiteral("Setup - Kostenkrake"));
        QDir(dir_.path()).removeRecursively();
        QDir().mkpath(dir_.path());
    }
    // Runs even after a failed check. abbrechen() expects an empty Zielverzeichnis although other
    // tests fill it, so the globals must be put back in between.
    void cleanup() { SetupZuruecksetzen(); }

    void fenster() {
        // Has to come before the window is built, because the list takes its start from the
        // current directory.
        QVERIFY(QDir::setCurrent(dir_.path()));
        TForm1 f;
        QCOMPARE(f.windowTitle(), QStringLiteral("Setup - Kostenkrake"));
        QCOMPARE(f.Label1->text(), QStringLiteral("Installieren nach:"));
        QCOMPARE(f.Button1->text(), QStringLiteral("&Neues Verzeichnis"));
        QCOMPARE(f.BitBtn1->text(), QStringLiteral("&Weiter"));
        QCOMPARE(f.BitBtn2->text(), QStringLiteral("&Abbrechen"));
        for (const char* name :
             {"Label1", "DriveComboBox1", "DirectoryListBox1", "Button1", "BitBtn1", "BitBtn2"})
            QVERIFY2(f.findChild<QWidget*>(name), name);
        // The list starts at the current directory; the drive list holds the
        // volume it lies on.
        QCOMPARE(f.DirectoryListBox1->Directory(), dir_.path());
        QVERIFY(f.DriveComboBox1->count() > 0);
        // With no current entry currentData() would be invalid and its text empty, and the prefix
        // check below would then hold for any path.
        QVERIFY(f.DriveComboBox1->currentIndex() >= 0);
        QVERIFY(dir_.path().startsWith(f.DriveComboBox1->currentData().toString()));
    }

    // The start folder lies far below the top of the tree; once its folder is
    // read in, it is shown selected inside the list, not scrolled away.
    void startordnerSichtbar() {
        // Two digits with a leading zero give a00 to a59. All of them sort before "z", which makes
        // 61 folders with "z" at row 60.
        for (int i = 0; i < 60; ++i)
            QVERIFY(QDir(dir_.path()).mkdir(QStringLiteral("a%1").arg(i, 2, 10, QLatin1Char('0'))));
        const QString start = dir_.path() + "/z";
        QVERIFY(QDir().mkpath(start + "/unten"));
        QVERIFY(QDir::setCurrent(start));
        TForm1 f;
        // Row rectangles and the viewport mean something only once the window is laid out, so it
        // is shown and exposed before they are compared.
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        TDirectoryListBox* liste = f.DirectoryListBox1;
        auto* modell = qobject_cast<QFileSystemModel*>(liste->model());
        QVERIFY(modell);
        // Polled, because QFileSystemModel reads folders in the background and sorts them in
        // later. The index is fetched anew on each call, since the row of "z" changes while the
        // others arrive.
        const auto sichtbar = [&] {
            const QModelIndex i = modell->index(start);
            // All 61 folders read in and sorted: "z" comes last.
            if (modell->rowCount(i.parent()) != 61 || i.row() != 60) return false;
            // contains() wants the whole row rectangle inside the viewport, so a row cut off at
            // the edge does not count as visible.
            return liste->currentIndex() == i && liste->selectionModel()->isSelected(i) &&
                   liste->viewport()->rect().contains(liste->visualRect(i));
        };
        QTRY_VERIFY_WITH_TIMEOUT(sichtbar(), 10000);
        QCOMPARE(liste->Directory(), start);
    }

    void neuesVerzeichnis_data() {
        QTest::addColumn<QVariant>("antwort"); // invalid: Abbrechen
        QTest::addColumn<QString>("neu");
        QTest::newRow("Name") << QVariant("Tools") << "Tools";
        // Cancelling the question does not stop the creation: the suggested name Kostenkrake is
        // taken and the folder is made all the same.
        QTest::newRow("abgebrochen") << QVariant() << "Kostenkrake";
        QTest::newRow("mit Blank") << QVariant("Meine Tools") << "Meine Tools";
    }
    void neuesVerzeichnis() {
        QFETCH(QVariant, antwort);
        QFETCH(QString, neu);
        test::TestPlattform p;
        p.dialoge.antworten.push_back(antwort);
        TForm1 f;
        f.DirectoryListBox1->setDirectory(dir_.path());
        f.Button1->click();
        QCOMPARE(p.dialoge.gezeigt.size(), 1);
        QCOMPARE(p.dialoge.gezeigt[0].titel, QStringLiteral("Neues Verzeichnis"));
        QCOMPARE(p.dialoge.gezeigt[0].text,
                 QStringLiteral("Bitte geben Sie den Namen für das neue Verzeichnis an:"));
        QCOMPARE(p.dialoge.gezeigt[0].vorschlag, QStringLiteral("Kostenkrake"));
        // Two effects are checked: the folder exists on disk, and the list has moved into it.
        QVERIFY(QFileInfo(dir_.path() + "/" + neu).isDir());
        QCOMPARE(f.DirectoryListBox1->Directory(), dir_.path() + "/" + neu);
    }

    // A folder made here takes its place in the sorted list at once, not at
    // the end until the disk's change report comes.
    void neuesVerzeichnisEinsortiert() {
        for (const char* name : {"b", "d"})
            QVERIFY(QDir(dir_.path()).mkdir(QLatin1String(name)));
        test::TestPlattform p;
        p.dialoge.antworten.push_back(QStringLiteral("c"));
        TForm1 f;
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        f.DirectoryListBox1->setDirectory(dir_.path());
        auto* modell = qobject_cast<QFileSystemModel*>(f.DirectoryListBox1->model());
        const QModelIndex oben = modell->index(dir_.path());
        // Wait until "b" and "d" are read in. Otherwise the rows read after the click could lack
        // them, and the order would prove nothing.
        QTRY_COMPARE(modell->rowCount(oben), 2);
        f.Button1->click();
        // Read straight after the click, without going back to the event loop, so a report from
        // the disk cannot do the sorting first.
        QStringList namen;
        for (int i = 0; i < modell->rowCount(oben); ++i)
            namen << modell->index(i, 0, oben).data().toString();
        QCOMPARE(namen, (QStringList{"b", "c", "d"}));
    }

    // An empty answer is not a cancelled one: here nothing is created and the list stays where it
    // was, whereas cancelling falls back to the suggested name.
    void leereAntwort() {
        test::TestPlattform p;
        p.dialoge.antworten.push_back(QString());
        TForm1 f;
        f.DirectoryListBox1->setDirectory(dir_.path());
        f.Button1->click();
        QCOMPARE(f.DirectoryListBox1->Directory(), dir_.path());
        QVERIFY(QDir(dir_.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
    }

    void verzeichnisGibtEsSchon() {
        test::TestPlattform p;
        QDir().mkpath(dir_.path() + "/Kostenkrake");
        TForm1 f;
        f.DirectoryListBox1->setDirectory(dir_.path());
        f.Button1->click();
        // The first dialog is the question for the name, the second the error. No answer is
        // queued, and the clash with the existing folder shows that the suggested name was used.
        QCOMPARE(p.dialoge.gezeigt.size(), 2);
        QCOMPARE(p.dialoge.gezeigt[1].art, QStringLiteral("ausnahme"));
        QCOMPARE(p.dialoge.gezeigt[1].text, QStringLiteral("I/O-Fehler 17")); // EEXIST
        QCOMPARE(f.DirectoryListBox1->Directory(), dir_.path());
        QVERIFY(!SetupBeendet);
    }

    // The root is the one path that keeps its closing slash; weiter() shows it being dropped from
    // a longer path.
    void weiterAnDerWurzel() {
        test::TestPlattform p;
        TForm1 f;
        Form1 = &f;
        f.show();
        f.DirectoryListBox1->setDirectory(QStringLiteral("/"));
        f.BitBtn1->click(); // no copy window here
        QCOMPARE(Zielverzeichnis, QStringLiteral("/"));
        QVERIFY(!f.isVisible());
    }

    void weiter() {
        test::TestPlattform p;
        TForm1 f;
        f.DirectoryListBox1->setDirectory(dir_.path() + "/");
        f.BitBtn1->click();
        QCOMPARE(Zielverzeichnis, dir_.path());
    }

    // Alt+W is "Weiter", as its underlined letter says.
    void weiterMitAltW() {
        test::TestPlattform p;
        TForm1 f;
        f.DirectoryListBox1->setDirectory(dir_.path());
        f.show();
        // Qt delivers a shortcut only to the active window, so being exposed is not enough here.
        f.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&f));
        QTest::keyClick(&f, Qt::Key_W, Qt::AltModifier);
        QTRY_COMPARE(Zielverzeichnis, dir_.path()); // a shortcut clicks a moment later
    }

    void abbrechen() {
        test::TestPlattform p;
        TForm1 f;
        f.DirectoryListBox1->setDirectory(dir_.path());
        f.BitBtn2->click();
        QCOMPARE(p.dialoge.texte(), QStringList{"Abbruch durch den Benutzter. Setup wird beendet"});
        QVERIFY(SetupBeendet);
        QVERIFY(Zielverzeichnis.isEmpty());
        QVERIFY(QDir(dir_.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
    }

    // Closing the window ends the setup like "Abbrechen" does, but without the message.
    void schliessenBeendet() {
        test::TestPlattform p;
        TForm1 f;
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        f.close();
        QVERIFY(SetupBeendet);
        QVERIFY(p.dialoge.gezeigt.isEmpty());
    }
};

QTEST_MAIN(TestHaupt)
#include "test_haupt.moc"
