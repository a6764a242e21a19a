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

// Runs the program-group service on a temporary home and checks its answers, its refusal texts and
// the files it leaves. MenueOrte tells the service where data and configuration lie, so its files
// land below home_. Some tests send commands straight to ProgrammgruppenDienst; others go through
// DienstGespraech, which must be linked to PROGMAN and opened first, or through a TForm2 on top of
// that. Small helpers read a written file, pick one key out of it or list what exists. init
// empties the home before each test, and cleanup resets the setup's globals.
QString lesen(const QString& pfad) {
    QFile f(pfad);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(f.readAll());
}

// Gives the raw value of the first line that starts with the name and an equals sign, with escapes
// and quotation marks still in it. Group headers are not considered, and "Name" does not match a
// line such as "Name[de]=". A missing file or key gives an empty string.
QString schluessel(const QString& datei, const QString& name) {
    for (const QString& zeile : lesen(datei).split(QLatin1Char('\n')))
        if (zeile.startsWith(name + QLatin1Char('='))) return zeile.mid(name.size() + 1);
    return {};
}

// Lists files, not folders, with paths that start after the root: "/share/x" for a file x in the
// share folder. Hidden files are included so that leftovers show up too.
QStringList alleDateien(const QString& wurzel) {
    QStringList l;
    QDirIterator it(wurzel, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        l << it.next().mid(wurzel.size());
    // Directory iteration has no fixed order; sorting makes lists comparable and lets tests
    // address entries by index.
    l.sort();
    return l;
}

} // namespace

class TestDienst : public QObject {
    Q_OBJECT

    QTemporaryDir home_;
    // Neither folder exists after init, so the service has to create them itself.
    MenueOrte orte() const { return {home_.path() + "/share", home_.path() + "/config"}; }
    // The entry has the same file name whichever group it belongs to; the group shows in its
    // Categories key.
    QString desktopDatei() const {
        return home_.path() + "/share/applications/kostenkrake.desktop";
    }

private slots:
    void init() {
        // This check has to come first: the path of a temporary directory that could not be made
        // is empty, and an empty QDir means the current directory, which the next line would then
        // delete.
        QVERIFY(home_.isValid());
        QDir(home_.path()).removeRecursively();
        QDir().mkpath(home_.path());
    }
    // fensterMitDienst carries the setup to its end, while the window test after it expects
    // SetupBeendet to be false.
    void cleanup() { SetupZuruecksetzen(); }

    void standardgruppen() {
        ProgrammgruppenDienst d(orte());
        const auto antwort = d.Anfrage(QStringLiteral("Groups"));
        QVERIFY(antwort);
        QVERIFY(antwort->startsWith(QStringLiteral("Zubehör\r\nInternet\r\nBüro\r\n")));
        QVERIFY(antwort->endsWith(QStringLiteral("\r\n")));
        // The last group is followed by a line end as well, so eleven line ends mean eleven
        // groups.
        QCOMPARE(antwort->count(QStringLiteral("\r\n")), 11);
        // An unknown element gives no value at all, which differs from an empty list.
        QVERIFY(!d.Anfrage(QStringLiteral("Kaffee")));
    }

    void umgebung() {
        const QByteArray home = qgetenv("HOME"), daten = qgetenv("XDG_DATA_HOME"),
                         konfig = qgetenv("XDG_CONFIG_HOME");
        // A failing QCOMPARE returns from the function at once, so the environment is restored by
        // a guard and not by lines at the end.
        auto zurueck = qScopeGuard([&] {
            qputenv("HOME", home);
            // A null QByteArray means the variable was not set. It is then removed again, because
            // setting it to an empty value would not be the same state.
            daten.isNull() ? qunsetenv("XDG_DATA_HOME") : qputenv("XDG_DATA_HOME", daten);
            konfig.isNull() ? qunsetenv("XDG_CONFIG_HOME") : qputenv("XDG_CONFIG_HOME", konfig);
        });
        qputenv("HOME", "/home/h");
        qputenv("XDG_DATA_HOME", "/d");
        qunsetenv("XDG_CONFIG_HOME");
        auto o = MenueOrte::ausUmgebung();
        QCOMPARE(o.daten, QStringLiteral("/d"));
        QCOMPARE(o.konfig, QStringLiteral("/home/h/.config"));
        // A relative value is ignored, as the base directory rules say.
        qputenv("XDG_DATA_HOME", "relativ");
        QCOMPARE(MenueOrte::ausUmgebung().daten, QStringLiteral("/home/h/.local/share"));
    }

    void neueGruppeImNaechstenAbruf() {
        ProgrammgruppenDienst d(orte());
        QVERIFY(d.Ausfuehren(QStringLiteral("[CreateGroup(\"Meine Tools\" ,1)]")).ok());
        // Creating a group also makes it the active one, so an AddItem that follows goes into it
        // without a ShowGroup.
        QCOMPARE(d.AktiveGruppe(), QStringLiteral("Meine Tools"));
        // New groups are listed after the standard ones, of which "System" is the last.
        QVERIFY(d.Anfrage(QStringLiteral("Groups"))->endsWith("System\r\nMeine Tools\r\n"));
        const QStringList dateien = alleDateien(home_.path());
        // One file adds the group to the menu, the other describes it. In sorted order "/config"
        // comes before "/share", which the indexes below rely on.
        QCOMPARE(dateien.size(), 2);
        QVERIFY(dateien[0].startsWith("/config/menus/applications-merged/kostenkrake-"));
        QVERIFY(dateien[1].startsWith("/share/desktop-directories/kostenkrake-"));
        const QString menue = lesen(home_.path() + dateien[0]);
        // A merged menu file has to name the root menu, here Applications, for its submenu to be
        // joined to it.
        QVERIFY(menue.contains("<Name>Applications</Name>"));
        // The category ties entry and group together: the menu collects the entries that carry it,
        // and AddItem writes it into the entry.
        QVERIFY(menue.contains("<Category>X-kostenkrake-"));
        // A second CreateGroup of the same name changes nothing on disk.
        QVERIFY(d.Ausfuehren(QStringLiteral("[CreateGroup(\"Meine Tools\" ,1)]")).ok());
        QCOMPARE(alleDateien(home_.path()), dateien);
    }

    void verweigerteNamen_data() {
        QTest::addColumn<QString>("befehl");
        QTest::addColumn<QString>("grund");
        // Group names and entry names with a slash are refused with the same reason, so the rows
        // share this ending.
        const QString schraeg = "er darf keinen Schrägstrich \"/\" enthalten.";
        QTest::newRow("nach oben") << "[CreateGroup(\"../x\" ,1)]"
                                   << "Der Gruppenname \"../x\" ist nicht zulässig: " + schraeg;
        QTest::newRow("Wurzel") << "[CreateGroup(\"/\" ,1)]"
                                << "Der Gruppenname \"/\" ist nicht zulässig: " + schraeg;
        QTest::newRow("Unterordner")
            << "[CreateGroup(\"a/../../b\" ,1)]"
            << "Der Gruppenname \"a/../../b\" ist nicht zulässig: " + schraeg;
        // These names contain no slash and would pass that rule, but as a path component ".."
        // leads to the parent folder, so they have a rule of their own.
        QTest::newRow("Punkte") << "[CreateGroup(\"..\" ,1)]"
                                << "Der Gruppenname \"..\" ist nicht zulässig: \".\" und \"..\" "
                                   "sind keine Namen.";
        QTest::newRow("leer") << "[CreateGroup(\"\" ,1)]"
                              << "Der Gruppenname \"\" ist nicht zulässig: er ist leer.";
        QTest::newRow("Steuerzeichen") << "[CreateGroup(\"a\tb\" ,1)]"
                                       << "Der Gruppenname \"a\tb\" ist nicht zulässig: er darf "
                                          "keine Steuerzeichen enthalten.";
        // 101 letters x take 101 bytes, the first length above the limit of 100.
        QTest::newRow("zu lang") << "[CreateGroup(\"" + QString(101, 'x') + "\" ,1)]"
                                 << "Der Gruppenname \"" + QString(101, 'x') +
                                        "\" ist nicht zulässig: er ist länger als 100 Byte.";
        QTest::newRow("Eintrag nach oben")
            << "[AddItem(\"/p/Krake\", \"../../x\", \"/p/Krake\")]"
            << "Der Name des Menüeintrags \"../../x\" ist nicht zulässig: " + schraeg;
        QTest::newRow("Eintrag ohne Programm")
            << "[AddItem(\"\", \"K\", \"\")]"
            << "Es ist kein Programm für den Menüeintrag angegeben.";
        QTest::newRow("unbekannte Gruppe") << "[ShowGroup(\"Gibt es nicht\" ,2)]"
                                           << "Die Programmgruppe \"Gibt es nicht\" gibt es nicht.";
        QTest::newRow("keine Gruppe") << "[ShowGroup(\"\" ,2)]"
                                      << "Es ist keine Programmgruppe gewählt.";
        // This command can be read but is not known, so the message quotes just its name. In the
        // next row the closing quotation mark is missing, nothing can be taken apart, and the
        // message quotes the whole text.
        QTest::newRow("unbekannter Befehl")
            << "[DeleteGroup(\"Zubehör\")]"
            << "Der Befehl \"DeleteGroup\" ist unbekannt oder unvollständig.";
        QTest::newRow("unlesbar") << "[CreateGroup(\"x ,1)]"
                                  << "Der Befehl \"[CreateGroup(\"x ,1)]\" ist nicht lesbar.";
    }
    void verweigerteNamen() {
        QFETCH(QString, befehl);
        QFETCH(QString, grund);
        ProgrammgruppenDienst d(orte());
        const Ergebnis e = d.Ausfuehren(befehl);
        QVERIFY(!e.ok());
        QCOMPARE(e.grund(), grund);
        // A refused command must leave no trace: no file on disk, and no active group that a later
        // AddItem could use.
        QVERIFY(alleDateien(home_.path()).isEmpty());
        QCOMPARE(d.AktiveGruppe(), QString());
    }

    // Where the menu files cannot be written, the service says which file or
    // folder and why. Files and folders in each other's way stand for an
    // unwritable home (the tests may run as root, who may write anywhere).
    void schreibfehlerMitOrt_data() {
        QTest::addColumn<QString>("befehl");
        QTest::addColumn<QString>("imWeg"); // made a file, or a folder if it ends in '/'
        QTest::addColumn<QString>("grund"); // after the home folder
        const QString eintrag = QString::fromStdString(AddItemBefehl("/p/Krake", "Kostenkrake"));
        // The placeholder %1 stands for the home folder, whose path is known only when the test
        // runs.
        QTest::newRow("Daten-Ordner ist eine Datei")
            << eintrag << "/share"
            << "Der Ordner \"%1/share\" konnte nicht angelegt werden: Dort liegt eine Datei.";
        QTest::newRow("Anwendungsordner ist eine Datei")
            << eintrag << "/share/applications"
            << "Der Ordner \"%1/share/applications\" konnte nicht angelegt werden: Dort liegt "
               "eine Datei.";
        // The folder has a subfolder inside, so it cannot be removed like an empty one to make
        // room for the file.
        QTest::newRow("Eintrag ist ein Ordner")
            << eintrag << "/share/applications/kostenkrake.desktop/drin/"
            << "Die Datei \"%1/share/applications/kostenkrake.desktop\" konnte nicht "
               "geschrieben werden: Unter diesem Namen gibt es bereits einen Ordner.";
        // The configuration folder is needed for a new group, so this row sends CreateGroup
        // instead of AddItem.
        QTest::newRow("Menüordner ist eine Datei")
            << QString::fromStdString(CreateGroupBefehl("Test")) << "/config/menus"
            << "Der Ordner \"%1/config/menus\" konnte nicht angelegt werden: Dort liegt eine "
               "Datei.";
    }
    void schreibfehlerMitOrt() {
        QFETCH(QString, befehl);
        QFETCH(QString, imWeg);
        QFETCH(QString, grund);
        const QString pfad = home_.path() + imWeg;
        if (imWeg.endsWith('/')) {
            QVERIFY(QDir().mkpath(pfad));
        } else {
            // The folders above must exist, or the file that is to stand in the way could not be
            // written.
            QVERIFY(QDir().mkpath(QFileInfo(pfad).absolutePath()));
            kk::test::schreiben(pfad, "im Weg");
        }
        // Taken after the obstacle is in place, so the obstacle counts on both sides of the
        // comparison below.
        const QStringList vorher = alleDateien(home_.path());
        ProgrammgruppenDienst d(orte());
        DienstGespraech g(d);
        g.VerbindungSetzen("PROGMAN", "PROGMAN");
        g.Oeffnen();
        const Ergebnis e = g.Ausfuehren(befehl);
        QVERIFY(!e.ok());
        QCOMPARE(e.grund(), grund.arg(home_.path()));
        // No half-written entry is left behind.
        QCOMPARE(alleDateien(home_.path()).filter("/applications/"),
                 vorher.filter("/applications/"));
    }

    // Installed "programs" in folders whose names the Exec rules have to
    // carry; each entry validates, and both a shell reading Exec by the rules
    // and GLib's launcher start exactly that program.
    void eintragGueltigUndLaeuft_data() {
        QTest::addColumn<QString>("ordner");
        // Inside double quotes a shell still expands $HOME, so the dollar sign has to be escaped
        // as well as the quotation marks.
        QTest::newRow("Blank, Komma, Anführung, Dollar") << "Meine Tools, \"neu\" $HOME";
        QTest::newRow("Prozent, Blank, Anführung, Komma") << "100% \"neu\", alt";
        // In Exec, %f and %U are field codes that a launcher replaces. Each percent sign must be
        // doubled to be taken literally, so this folder appears as "%%f %%U %%%%".
        QTest::newRow("Feldcodes") << "%f %U %%";
        // A backslash is escaped twice, once for the quotation marks and once for the string
        // value, so a single one becomes four in the file.
        QTest::newRow("Rückstrich, Backtick, Apostroph") << "a\\b `c` d's";
        // A raw line break would end the Exec line in the middle of the path, so it has to be
        // written as an escape.
        QTest::newRow("Zeilenumbruch") << "zwei\nZeilen";
    }
    void eintragGueltigUndLaeuft() {
        QFETCH(QString, ordner);
        const QString pruefer = QStandardPaths::findExecutable("desktop-file-validate");
        if (pruefer.isEmpty()) QSKIP("desktop-file-validate fehlt (desktop-file-utils)");
        const QString gio = QStandardPaths::findExecutable("gio");
        if (gio.isEmpty()) QSKIP("gio fehlt (libglib2.0-bin)");
        const QString ziel = home_.path() + "/" + ordner;
        QVERIFY(QDir().mkpath(ziel));
        const QString programm = ziel + "/Krake";
        const QString marke = home_.path() + "/gelaufen";
        {
            // The block closes the file before it is run: the text must be on disk, and Linux
            // refuses to start a program that is still open for writing.
            QFile f(programm);
            QVERIFY(f.open(QIODevice::WriteOnly));
            // The script writes the path it was started by to the file named in MARKE. printf adds
            // no line end, so the content can be compared with the path exactly.
            f.write("#!/bin/sh\nprintf '%s' \"$0\" > \"$MARKE\"\n");
        }
        QVERIFY(QFile::setPermissions(programm, QFile::permissions(programm) | QFile::ExeOwner));

        ProgrammgruppenDienst d(orte());
        DienstGespraech g(d);
        g.VerbindungSetzen("PROGMAN", "PROGMAN");
        g.Oeffnen();
        QVERIFY(g.Ausfuehren(QString::fromStdString(ShowGroupBefehl("Zubehör"))).ok());
        QVERIFY(g.Ausfuehren(
                     QString::fromStdString(AddItemBefehl(programm.toStdString(), "Kostenkrake")))
                    .ok());

        QVERIFY(QFile::exists(desktopDatei()));
        QCOMPARE(schluessel(desktopDatei(), "Name"), QStringLiteral("Kostenkrake"));
        // The standard group "Zubehör" maps to the registered category Utility, so it needs no X-
        // category as a newly made group does.
        QCOMPARE(schluessel(desktopDatei(), "Categories"), QStringLiteral("Utility;"));
        QCOMPARE(schluessel(desktopDatei(), "Type"), QStringLiteral("Application"));
        const QString icon = schluessel(desktopDatei(), "Icon");
        QCOMPARE(icon, home_.path() + "/share/icons/hicolor/scalable/apps/kostenkrake.svg");
        QVERIFY(lesen(icon).contains("<svg"));

        QProcess pruefung;
        pruefung.start(pruefer, {desktopDatei()});
        QVERIFY(pruefung.waitForFinished(20000));
        const QString meldungen = QString::fromLocal8Bit(pruefung.readAllStandardOutput() +
                                                         pruefung.readAllStandardError());
        // The validator can print warnings and still exit with 0, so its output has to be empty as
        // well.
        QVERIFY2(pruefung.exitCode() == 0 && meldungen.trimmed().isEmpty(), qPrintable(meldungen));

        // Exec is quoted by the Desktop Entry rules, which inside quotation
        // marks are those of the shell: undo the string escapes and the
        // doubled percent sign, then let sh run the command line.
        QString exec = schluessel(desktopDatei(), "Exec");
        QString zeile;
        // Undoes one level of escaping from left to right: four backslashes become two, "\s"
        // becomes a blank, and an unknown escape gives the character itself. A backslash at the
        // very end has no partner and is kept.
        for (qsizetype i = 0; i < exec.size(); ++i) {
            if (exec[i] == '\\' && i + 1 < exec.size()) {
                // Advancing i here consumes the second character, so an escaped backslash is not
                // taken for the start of another escape.
                const QChar c = exec[++i];
                zeile += c == 's'   ? QChar(' ')
                         : c == 'n' ? QChar('\n')
                         : c == 't' ? QChar('\t')
                                    : c;
            } else {
                zeile += exec[i];
            }
        }
        // The replaced text is not searched again, so "%%%%" becomes "%%" and not a single sign.
        zeile.replace("%%", "%");
        auto env = QProcessEnvironment::systemEnvironment();
        env.insert("MARKE", marke);
        QProcess start;
        start.setProcessEnvironment(env);
        // The shell removes the quotation marks and the remaining backslashes, which were left in
        // on purpose.
        start.start("/bin/sh", {"-c", zeile});
        QVERIFY(start.waitForFinished(20000));
        QCOMPARE(start.exitCode(), 0);
        // Equality with the full path shows that the name arrived as one argument, with blanks,
        // quotation marks and line breaks intact.
        QCOMPARE(lesen(marke), programm);

        // GLib's launcher: it loads the entry and starts the program, which
        // runs on after gio has ended.
        QVERIFY(QFile::remove(marke));
        // The marker of the first run has been removed, so finding it again proves that this
        // launcher started the program.
        QProcess glib;
        glib.setProcessEnvironment(env);
        glib.start(gio, {"launch", desktopDatei()});
        QVERIFY(glib.waitForFinished(20000));
        QVERIFY2(glib.exitCode() == 0, glib.readAllStandardError().constData());
        QTRY_COMPARE_WITH_TIMEOUT(lesen(marke), programm, 20000);
    }

    void eintragInEigenerGruppe() {
        // Without the validator the test still checks the categories and returns before the
        // validation, instead of being skipped as a whole.
        const QString pruefer = QStandardPaths::findExecutable("desktop-file-validate");
        ProgrammgruppenDienst d(orte());
        QVERIFY(d.Ausfuehren(QString::fromStdString(CreateGroupBefehl("Test"))).ok());
        QVERIFY(d.Ausfuehren(QString::fromStdString(AddItemBefehl("/opt/k/Krake", "Kostenkrake")))
                    .ok());
        // The same stem appears in the entry's category and in the name of the .directory file, so
        // both can be worked out from the group name.
        const auto stamm = GruppenDateiname("Test");
        QCOMPARE(schluessel(desktopDatei(), "Categories"),
                 QStringLiteral("X-") + QString::fromStdString(*stamm) + ";");
        if (pruefer.isEmpty()) return;
        const QString verzeichnis = home_.path() + "/share/desktop-directories/" +
                                    QString::fromStdString(*stamm) + ".directory";
        for (const QString& datei : {desktopDatei(), verzeichnis}) {
            QProcess pruefung;
            pruefung.start(pruefer, {datei});
            QVERIFY(pruefung.waitForFinished(20000));
            // Only the exit code counts here; the output is merely shown on failure, whereas
            // eintragGueltigUndLaeuft also rejects warnings.
            QVERIFY2(pruefung.exitCode() == 0,
                     pruefung.readAllStandardOutput() + pruefung.readAllStandardError());
        }
    }

    void gespraechNurMitProgman() {
        ProgrammgruppenDienst d(orte());
        DienstGespraech g(d);
        g.VerbindungSetzen("ANDERS", "PROGMAN");
        // Oeffnen returns nothing, so a wrong service name shows up only in the calls that follow:
        // a request without a value and a command with a reason.
        g.Oeffnen();
        QVERIFY(!g.Anfordern("Groups"));
        const Ergebnis e = g.Ausfuehren(QString::fromStdString(CreateGroupBefehl("Test")));
        QVERIFY(!e.ok());
        QCOMPARE(e.grund(), QStringLiteral("Keine Verbindung zum Dienst für Programmgruppen."));
        QVERIFY(alleDateien(home_.path()).isEmpty());
        // The same conversation can be linked and opened again after the failed attempt.
        g.VerbindungSetzen("PROGMAN", "PROGMAN");
        g.Oeffnen();
        QVERIFY(g.Anfordern("Groups"));
        g.Schliessen();
        // Closing takes the connection away again, so the request that has just worked gives no
        // value.
        QVERIFY(!g.Anfordern("Groups"));
    }

    // The window with the real service: a new group shows up in the list and
    // receives the entry once chosen.
    void fensterMitDienst() {
        kk::test::TestPlattform p;
        // The answer must be queued before the click, because the window asks for the name during
        // the click.
        p.dialoge.antworten.push_back(QStringLiteral("Test"));
        ProgrammgruppenDienst d(orte());
        DienstGespraech g(d);
        TForm2 f(&g);
        QCOMPARE(f.ComboBox1->currentText(), QStringLiteral("Zubehör"));
        f.Button1->click();
        const int test = f.ComboBox1->findText(QStringLiteral("Test"));
        QVERIFY(test >= 0);
        // The test picks the new group itself and does not rely on the window having selected it.
        f.ComboBox1->setCurrentIndex(test);
        // Set after the window was built, so this passes only if "Weiter" reads the target at the
        // click. No program lies there, and the entry is made all the same.
        Zielverzeichnis = home_.path() + "/ziel";
        f.BitBtn1->click();
        QCOMPARE(schluessel(desktopDatei(), "Categories"),
                 QStringLiteral("X-") + QString::fromStdString(*GruppenDateiname("Test")) + ";");
        // The path is in quotation marks whether or not it contains special characters.
        QCOMPARE(schluessel(desktopDatei(), "Exec"), "\"" + home_.path() + "/ziel/Krake\"");
        QCOMPARE(p.dialoge.texte().last(), QStringLiteral("Installation beendet!"));
    }

    // A group name the service refuses is reported when the group is made;
    // the window stays for another name.
    void fensterNeueGruppeAbgelehnt() {
        kk::test::TestPlattform p;
        p.dialoge.antworten.push_back(QStringLiteral("Meine/Tools"));
        ProgrammgruppenDienst d(orte());
        DienstGespraech g(d);
        TForm2 f(&g);
        f.Button1->click();
        // The window puts its own sentence before the reason from the service, separated by a
        // blank line.
        QCOMPARE(p.dialoge.texte(),
                 (QStringList{"Bitte geben Sie einen Namen für die Gruppe ein",
                              "Die Programmgruppe \"Meine/Tools\" konnte nicht angelegt "
                              "werden.\n\nDer Gruppenname \"Meine/Tools\" ist nicht zulässig: er "
                              "darf keinen Schrägstrich \"/\" enthalten."}));
        QCOMPARE(f.ComboBox1->findText(QStringLiteral("Meine/Tools")), -1);
        QVERIFY(!SetupBeendet);
        QVERIFY(alleDateien(home_.path()).isEmpty());
    }

    // No menu entry, no "Installation beendet!": the message says what failed
    // and where, and that the program itself is installed.
    void fensterOhneMenueeintrag() {
        kk::test::TestPlattform p;
        // A file in the place of the data folder keeps the service from creating anything below
        // it.
        kk::test::schreiben(home_.path() + "/share", "keine Ordner");
        ProgrammgruppenDienst d(orte());
        DienstGespraech g(d);
        TForm2 f(&g);
        Zielverzeichnis = home_.path() + "/ziel";
        f.BitBtn1->click();
        QCOMPARE(p.dialoge.gezeigt.size(), 1);
        const QString text = p.dialoge.gezeigt[0].text;
        QVERIFY2(text.startsWith("Der Menüeintrag für Kostenkrake konnte nicht angelegt werden.\n\n"
                                 "Der Ordner \"" +
                                 home_.path() +
                                 "/share\" konnte nicht angelegt werden: Dort "
                                 "liegt eine Datei."),
                 qPrintable(text));
        QVERIFY2(text.contains("Kostenkrake ist in \"" + Zielverzeichnis + "\" installiert"),
                 qPrintable(text));
        // The setup must not count as finished, so that the user can put the cause right and try
        // again in the same window.
        QVERIFY(!SetupBeendet);
        QVERIFY(!QFile::exists(desktopDatei()));

        // Put right, "Weiter" finishes the setup.
        QVERIFY(QFile::remove(home_.path() + "/share"));
        // The second click uses the same window, conversation and service, so the failed attempt
        // must not have left a state that blocks them.
        f.BitBtn1->click();
        QVERIFY(QFile::exists(desktopDatei()));
        QCOMPARE(p.dialoge.texte().last(), QStringLiteral("Installation beendet!"));
        QVERIFY(SetupBeendet);
    }
};

// TForm2 is a window, so the generated main function has to create a full QApplication before the
// tests run.
QTEST_MAIN(TestDienst)
#include "test_dienst.moc"
