// The program-group service on a temporary home: menu directories, Desktop
// Entries that validate and run, refused names.
#include "DdeGespraech.h"
#include "Gruppenbefehle.h"
#include "Haupt2.h"
#include "Programmgruppen.h"
#include "SetupTestHilfe.h"
#include "TestPlattform.h"

#include <QComboBox>
#include <QDirIterator>
#include <QProcess>
#include <QPushButton>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

using namespace kk;
using namespace kk::setup;
using namespace kk::setup::pruefung;

namespace {

// A file that cannot be opened gives an empty string, so a missing file fails in the comparison
// that follows.
QString lesen(const QString& pfad) {
    QFile f(pfad);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(f.readAll());
}

// Value of the first line that starts with the key and an equals sign. Including the sign keeps
// "Name" from matching a localised "Name[de]" line. Further equals signs stay in the value, and
// section headers are not taken into account.
QString schluessel(const QString& datei, const QString& name) {
    for (const QString& zeile : lesen(datei).split(QLatin1Char('\n')))
        if (zeile.startsWith(name + QLatin1Char('='))) return zeile.mid(name.size() + 1);
    return {};
}

// Paths below wurzel with a leading slash, such as "/config/menus/...". They are sorted because
// QDirIterator promises no order, and tests use fixed indices. Directories are not listed, so an
// empty result means that no file was written, not that no folder was made.
QStringList alleDateien(const QString& wurzel) {
    QStringList l;
    QDirIterator it(wurzel, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        l << it.next().mid(wurzel.size());
    l.sort();
    return l;
}

} // namespace

// The service under test writes into a temporary home, and the tests read back the files. home_ is
// one directory shared by all tests of the class, so init has to empty it before each of them. The
// later tests reach the service through a DienstGespraech, the last one through the window as
// well.
class TestDienst : public QObject {
    Q_OBJECT

    QTemporaryDir home_;
    // Data directory first, configuration directory second. Both lie below the temporary home, so
    // the menus of the user who runs the tests are not touched.
    MenueOrte orte() const { return {home_.path() + "/share", home_.path() + "/config"}; }
    // The entry has this one path whatever group it belongs to; the group shows in its Categories
    // line.
    QString desktopDatei() const {
        return home_.path() + "/share/applications/kostenkrake.desktop";
    }

private slots:
    void init() {
        QVERIFY(home_.isValid());
        // Removes the directory itself along with its content, hence the mkpath after it. The path
        // stays the same for the whole run.
        QDir(home_.path()).removeRecursively();
        QDir().mkpath(home_.path());
    }
    // QtTest calls this after a failed test as well, so a check that returns early cannot skip the
    // reset.
    void cleanup() { SetupZuruecksetzen(); }

    void standardgruppen() {
        ProgrammgruppenDienst d(orte());
        const auto antwort = d.Anfrage(QStringLiteral("Groups"));
        QVERIFY(antwort);
        QVERIFY(antwort->startsWith(QStringLiteral("Zubehör\r\nInternet\r\nBüro\r\n")));
        QVERIFY(antwort->endsWith(QStringLiteral("\r\n")));
        // Each name is closed by its own line end, also the last one, so eleven line ends mean
        // eleven groups.
        QCOMPARE(antwort->count(QStringLiteral("\r\n")), 11);
        // A request for anything but a known item gets no answer at all, which differs from an
        // empty one.
        QVERIFY(!d.Anfrage(QStringLiteral("Kaffee")));
    }

    void umgebung() {
        const QByteArray home = qgetenv("HOME"), daten = qgetenv("XDG_DATA_HOME"),
                         konfig = qgetenv("XDG_CONFIG_HOME");
        // A failed QCOMPARE returns from the function at once, so the old environment is put back
        // by a guard and not by lines at the end. A null value means that the variable was not
        // set, and it is then removed again instead of being set to empty.
        auto zurueck = qScopeGuard([&] {
            qputenv("HOME", home);
            daten.isNull() ? qunsetenv("XDG_DATA_HOME") : qputenv("XDG_DATA_HOME", daten);
            konfig.isNull() ? qunsetenv("XDG_CONFIG_HOME") : qputenv("XDG_CONFIG_HOME", konfig);
        });
        qputenv("HOME", "/home/h");
        qputenv("XDG_DATA_HOME", "/d");
        qunsetenv("XDG_CONFIG_HOME");
        auto o = MenueOrte::ausUmgebung();
        QCOMPARE(o.daten, QStringLiteral("/d"));
        // Without the variable the path is built from HOME.
        QCOMPARE(o.konfig, QStringLiteral("/home/h/.config"));
        // A relative value is ignored, as the base directory rules say.
        qputenv("XDG_DATA_HOME", "relativ");
        QCOMPARE(MenueOrte::ausUmgebung().daten, QStringLiteral("/home/h/.local/share"));
    }

    void neueGruppeImNaechstenAbruf() {
        ProgrammgruppenDienst d(orte());
        // Creating a group also makes it the active one, so an AddItem can follow without a
        // ShowGroup.
        QVERIFY(d.Ausfuehren(QStringLiteral("[CreateGroup(\"Meine Tools\" ,1)]")));
        QCOMPARE(d.AktiveGruppe(), QStringLiteral("Meine Tools"));
        QVERIFY(d.Anfrage(QStringLiteral("Groups"))->endsWith("System\r\nMeine Tools\r\n"));
        const QStringList dateien = alleDateien(home_.path());
        QCOMPARE(dateien.size(), 2);
        // The sorting puts "/config" before "/share", so index 0 is the menu file and index 1 the
        // directory entry.
        QVERIFY(dateien[0].startsWith("/config/menus/applications-merged/kostenkrake-"));
        QVERIFY(dateien[1].startsWith("/share/desktop-directories/kostenkrake-"));
        const QString menue = lesen(home_.path() + dateien[0]);
        // A merged menu file takes effect through the name of the menu it adds to, so the root
        // name has to match.
        QVERIFY(menue.contains("<Name>Applications</Name>"));
        QVERIFY(menue.contains("<Category>X-kostenkrake-"));
        // A second CreateGroup of the same name changes nothing on disk.
        QVERIFY(d.Ausfuehren(QStringLiteral("[CreateGroup(\"Meine Tools\" ,1)]")));
        // The same two file names as before: a repeated command succeeds and leaves no second
        // pair.
        QCOMPARE(alleDateien(home_.path()), dateien);
    }

    void verweigerteNamen_data() {
        QTest::addColumn<QString>("befehl");
        QTest::newRow("nach oben") << "[CreateGroup(\"../x\" ,1)]";
        QTest::newRow("Wurzel") << "[CreateGroup(\"/\" ,1)]";
        QTest::newRow("Unterordner") << "[CreateGroup(\"a/../../b\" ,1)]";
        QTest::newRow("Punkte") << "[CreateGroup(\"..\" ,1)]";
        QTest::newRow("leer") << "[CreateGroup(\"\" ,1)]";
        // Refusal covers entry names too, not just group names: this one would leave its folder if
        // it were used as a path.
        QTest::newRow("Eintrag nach oben") << "[AddItem(\"/p/Krake\", \"../../x\", \"/p/Krake\")]";
        QTest::newRow("Eintrag ohne Programm") << "[AddItem(\"\", \"K\", \"\")]";
        QTest::newRow("unbekannte Gruppe") << "[ShowGroup(\"Gibt es nicht\" ,2)]";
        // The group exists, so the refusal is due to the command and not to the name.
        QTest::newRow("unbekannter Befehl") << "[DeleteGroup(\"Zubehör\")]";
        // The closing quotation mark is missing, so the text cannot be taken apart into arguments.
        QTest::newRow("unlesbar") << "[CreateGroup(\"x ,1)]";
    }
    void verweigerteNamen() {
        QFETCH(QString, befehl);
        ProgrammgruppenDienst d(orte());
        QVERIFY(!d.Ausfuehren(befehl));
        // Checked on the whole home, so that a file under some other name would be noticed as
        // well.
        QVERIFY(alleDateien(home_.path()).isEmpty());
        // A new service has no active group, and a refused command must not set one.
        QCOMPARE(d.AktiveGruppe(), QString());
    }

    void eintragGueltigUndLaeuft() {
        const QString pruefer = QStandardPaths::findExecutable("desktop-file-validate");
        // The test is skipped, not failed, where the tool is not installed.
        if (pruefer.isEmpty()) QSKIP("desktop-file-validate fehlt (desktop-file-utils)");
        // An installed "program" in a directory with a blank, a comma and a
        // quotation mark; it notes that it ran.
        const QString ziel = home_.path() + "/Meine Tools, \"neu\" $HOME";
        // The blank, quotation marks and dollar sign each need care in a command line. An
        // unprotected $HOME would be expanded by the shell and lead to a different path.
        QVERIFY(QDir().mkpath(ziel));
        const QString programm = ziel + "/Krake";
        const QString marke = home_.path() + "/gelaufen";
        {
            // The inner block closes the file before it is used. That writes out the buffered
            // text, and Linux refuses to execute a file that is still open for writing.
            QFile f(programm);
            QVERIFY(f.open(QIODevice::WriteOnly));
            // The script writes $0, the path it was started by, into the file named by MARKE. The
            // test can therefore compare the exact path and not just see that something ran.
            f.write("#!/bin/sh\necho \"$0\" > \"$MARKE\"\n");
        }
        QVERIFY(QFile::setPermissions(programm, QFile::permissions(programm) | QFile::ExeOwner));

        ProgrammgruppenDienst d(orte());
        DienstGespraech g(d);
        // Partner and topic must be set before the conversation is opened, and commands are sent
        // after that.
        g.VerbindungSetzen("PROGMAN", "PROGMAN");
        g.Oeffnen();
        // ShowGroup makes the group active and AddItem names none, so the order of the two
        // commands decides where the entry goes.
        g.Ausfuehren(QString::fromStdString(ShowGroupBefehl("Zubehör")));
        g.Ausfuehren(QString::fromStdString(AddItemBefehl(programm.toStdString(), "Kostenkrake")));

        QVERIFY(QFile::exists(desktopDatei()));
        QCOMPARE(schluessel(desktopDatei(), "Name"), QStringLiteral("Kostenkrake"));
        // The built-in group Zubehör is mapped to a standard category; groups made by the user get
        // one of their own.
        QCOMPARE(schluessel(desktopDatei(), "Categories"), QStringLiteral("Utility;"));
        QCOMPARE(schluessel(desktopDatei(), "Type"), QStringLiteral("Application"));
        const QString icon = schluessel(desktopDatei(), "Icon");
        // An absolute path to an icon that the service has written as well, so the entry does not
        // depend on an icon theme lookup.
        QCOMPARE(icon, home_.path() + "/share/icons/hicolor/scalable/apps/kostenkrake.svg");
        QVERIFY(lesen(icon).contains("<svg"));

        QProcess pruefung;
        pruefung.start(pruefer, {desktopDatei()});
        QVERIFY(pruefung.waitForFinished(20000));
        const QString meldungen = QString::fromLocal8Bit(pruefung.readAllStandardOutput() +
                                                         pruefung.readAllStandardError());
        // Warnings count as failures too: the exit code must be 0 and the tool must have printed
        // nothing.
        QVERIFY2(pruefung.exitCode() == 0 && meldungen.trimmed().isEmpty(), qPrintable(meldungen));

        // Exec is quoted by the Desktop Entry rules, which inside quotation
        // marks are those of the shell: undo the string escapes and the
        // doubled percent sign, then let sh run the command line.
        QString exec = schluessel(desktopDatei(), "Exec");
        QString zeile;
        for (qsizetype i = 0; i < exec.size(); ++i) {
            // Undoes one level of escapes. Stored as two backslashes and a quotation mark, the
            // text becomes one backslash and the mark, which sh reads as a plain mark inside
            // quotes. The sequence \s gives a blank, and an unknown character stands for itself.
            // The length check keeps a single backslash at the end from reading past the string.
            if (exec[i] == '\\' && i + 1 < exec.size()) {
                const QChar c = exec[++i];
                zeile += c == 's'   ? QChar(' ')
                         : c == 'n' ? QChar('\n')
                         : c == 't' ? QChar('\t')
                                    : c;
            } else {
                zeile += exec[i];
            }
        }
        // Comes after the escapes, since the percent sign belongs to the Exec rules and not to the
        // string rules.
        zeile.replace("%%", "%");
        QProcess start;
        auto env = QProcessEnvironment::systemEnvironment();
        // The path reaches the script through the environment and so stays out of the quoting
        // under test.
        env.insert("MARKE", marke);
        start.setProcessEnvironment(env);
        start.start("/bin/sh", {"-c", zeile});
        QVERIFY(start.waitForFinished(20000));
        QCOMPARE(start.exitCode(), 0);
        // echo adds a line end, hence trimmed. Equality shows that blank, comma, marks and $HOME
        // came through the quoting unchanged.
        QCOMPARE(lesen(marke).trimmed(), programm);
    }

    void eintragInEigenerGruppe() {
        const QString pruefer = QStandardPaths::findExecutable("desktop-file-validate");
        ProgrammgruppenDienst d(orte());
        QVERIFY(d.Ausfuehren(QString::fromStdString(CreateGroupBefehl("Test"))));
        // No ShowGroup is needed, because CreateGroup has just made "Test" active. The program
        // path is not created here, and the entry is written all the same.
        QVERIFY(d.Ausfuehren(QString::fromStdString(AddItemBefehl("/opt/k/Krake", "Kostenkrake"))));
        // The stem derived from the group name ties the files together: it names the .directory
        // file and, with "X-" in front, the category.
        const auto stamm = GruppenDateiname("Test");
        QCOMPARE(schluessel(desktopDatei(), "Categories"),
                 QStringLiteral("X-") + QString::fromStdString(*stamm) + ";");
        // Ends the test without a skip, because the category has been checked by now and just the
        // validation needs the tool.
        if (pruefer.isEmpty()) return;
        const QString verzeichnis = home_.path() + "/share/desktop-directories/" +
                                    QString::fromStdString(*stamm) + ".directory";
        for (const QString& datei : {desktopDatei(), verzeichnis}) {
            QProcess pruefung;
            pruefung.start(pruefer, {datei});
            QVERIFY(pruefung.waitForFinished(20000));
            QVERIFY2(pruefung.exitCode() == 0,
                     pruefung.readAllStandardOutput() + pruefung.readAllStandardError());
        }
    }

    void gespraechNurMitProgman() {
        ProgrammgruppenDienst d(orte());
        DienstGespraech g(d);
        g.VerbindungSetzen("ANDERS", "PROGMAN");
        g.Oeffnen();
        // Opening towards another partner gives no conversation: requests stay without an answer
        // and commands are dropped without a trace on disk.
        QVERIFY(!g.Anfordern("Groups"));
        g.Ausfuehren(QString::fromStdString(CreateGroupBefehl("Test")));
        QVERIFY(alleDateien(home_.path()).isEmpty());
        g.VerbindungSetzen("PROGMAN", "PROGMAN");
        g.Oeffnen();
        QVERIFY(g.Anfordern("Groups"));
        g.Schliessen();
        // Closing cuts the conversation off again, although the service itself lives on.
        QVERIFY(!g.Anfordern("Groups"));
    }

    // The window with the real service: a new group shows up in the list and
    // receives the entry once chosen.
    void fensterMitDienst() {
        kk::test::TestPlattform p;
        // Queued for the input box that Button1 opens.
        p.dialoge.antworten.push_back(QStringLiteral("Test"));
        ProgrammgruppenDienst d(orte());
        DienstGespraech g(d);
        TForm2 f(&g);
        QCOMPARE(f.ComboBox1->currentText(), QStringLiteral("Zubehör"));
        f.Button1->click();
        const int test = f.ComboBox1->findText(QStringLiteral("Test"));
        QVERIFY(test >= 0);
        // Needed because refilling the list leaves nothing selected; without it the entry would be
        // sent to a group with an empty name.
        f.ComboBox1->setCurrentIndex(test);
        // A global that the window reads when the button is clicked, so it has to be set before.
        Zielverzeichnis = home_.path() + "/ziel";
        f.BitBtn1->click();
        QCOMPARE(schluessel(desktopDatei(), "Categories"),
                 QStringLiteral("X-") + QString::fromStdString(*GruppenDateiname("Test")) + ";");
        // The path is put in quotation marks even when no character in it calls for them.
        QCOMPARE(schluessel(desktopDatei(), "Exec"), "\"" + home_.path() + "/ziel/Krake\"");
    }
};

// The window test needs a full QApplication, unlike the tests that do without widgets.
QTEST_MAIN(TestDienst)
#include "test_dienst.moc"
