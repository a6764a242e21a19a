// The autostart entry: where it lies, how the program's path is written into
// it, and whether it is there, current or stale; ticking replaces a stale one
// (also a link, without touching what it leads to), unticking removes it.
#include "Autostart.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

using namespace kk;

namespace {

// A missing file and an empty one both give an empty array, so a test that must tell them apart
// asks for the file's existence itself, as zustaende does after unticking.
QByteArray lesen(const QString& pfad) {
    QFile f(pfad);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Makes the missing folders first and truncates, so a longer earlier entry leaves no tail. A
// failed QVERIFY here returns from this helper only; the calling test runs on with the failure
// recorded.
void schreiben(const QString& pfad, const QByteArray& inhalt) {
    QDir().mkpath(QFileInfo(pfad).absolutePath());
    QFile f(pfad);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(inhalt);
}

} // namespace

// The tests share one temporary folder that lives as long as the test object. Only the konfig
// folder in it is emptied between them.
class TestAutostart : public QObject {
    Q_OBJECT

    QTemporaryDir tmp_;
    QString konfig_;

private slots:
    // Qt Test calls this before each test and each data row. The environment must be set again
    // each time because ordner changes XDG_CONFIG_HOME; HOME points into the temporary folder too,
    // so the fallback path never reaches the real home.
    void init() {
        QVERIFY(tmp_.isValid());
        konfig_ = tmp_.path() + QStringLiteral("/konfig");
        // Removed but not made again: zustaende needs the folder absent to show that
        // AutostartSetzen creates it.
        QDir(konfig_).removeRecursively();
        qputenv("XDG_CONFIG_HOME", konfig_.toUtf8());
        qputenv("HOME", tmp_.path().toUtf8());
    }

    void ordner_data() {
        QTest::addColumn<QString>("xdg");
        QTest::addColumn<QString>("erwartet");
        QTest::newRow("XDG_CONFIG_HOME") << "/k/onfig"
                                         << "/k/onfig/autostart";
        QTest::newRow("leer") << ""
                              << "HOME/.config/autostart";
        // A relative value is expected to count as unset, with the same result as the empty one.
        QTest::newRow("relativ zählt nicht") << "konfig"
                                             << "HOME/.config/autostart";
    }
    void ordner() {
        QFETCH(QString, xdg);
        QFETCH(QString, erwartet);
        qputenv("XDG_CONFIG_HOME", xdg.toUtf8());
        // The temporary path is known only at run time, so the rows write HOME for it. The row
        // with an absolute path lacks that word and stays as it is.
        erwartet.replace(QStringLiteral("HOME"), tmp_.path());
        QCOMPARE(AutostartOrdner(), erwartet);
        QCOMPARE(AutostartPfad(), erwartet + QStringLiteral("/de.kostenkrake.Kostenkrake.desktop"));
    }

    // As the Exec value stands in the file: arguments with a reserved
    // character quoted, then backslashes doubled by the string escapes.
    void befehl_data() {
        QTest::addColumn<QString>("programm");
        QTest::addColumn<QString>("exec");
        // Only this exact path shortens to the bare command; the two rows after it end alike but
        // keep their full path.
        QTest::newRow("Paket") << "/usr/lib/kostenkrake/Krake"
                               << "kostenkrake";
        QTest::newRow("eigener Ort") << "/home/anna/.local/lib/kostenkrake/Krake"
                                     << "/home/anna/.local/lib/kostenkrake/Krake";
        QTest::newRow("anderes Präfix") << "/usr/local/lib/kostenkrake/Krake"
                                        << "/usr/local/lib/kostenkrake/Krake";
        QTest::newRow("Leerzeichen") << "/home/anna/Meine Programme/Krake"
                                     << "\"/home/anna/Meine Programme/Krake\"";
        QTest::newRow("Prozent") << "/opt/100%/Krake"
                                 << "/opt/100%%/Krake";
        // Quoting turns $ into \$, the string escapes make that \\$, and the C++ literal doubles
        // it once more to four backslashes.
        QTest::newRow("Dollar") << "/opt/$k/Krake"
                                << "\"/opt/\\\\$k/Krake\"";
        QTest::newRow("Anführungszeichen") << "/opt/a\"b/Krake"
                                           << "\"/opt/a\\\\\"b/Krake\"";
        // One backslash becomes two by quoting and four by the string escapes, hence eight in the
        // literal.
        QTest::newRow("Backslash") << "/opt/a\\b/Krake"
                                   << "\"/opt/a\\\\\\\\b/Krake\"";
        QTest::newRow("Backtick und Klammer") << "/opt/`x`(1)/Krake"
                                              << "\"/opt/\\\\`x\\\\`(1)/Krake\"";
        QTest::newRow("Tilde") << "/opt/~a/Krake"
                               << "\"/opt/~a/Krake\"";
    }
    void befehl() {
        QFETCH(QString, programm);
        QFETCH(QString, exec);
        QCOMPARE(AutostartBefehl(programm), exec);
        // The line breaks on both sides pin a whole line, so neither a key that merely ends in
        // Exec nor a longer command would pass.
        QVERIFY(AutostartInhalt(programm).contains(("\nExec=" + exec + "\n").toUtf8()));
    }

    // Absent, written, stale, replaced, hidden, removed.
    void zustaende() {
        const QString programm = QStringLiteral("/home/anna/bin/Krake");
        const QString pfad = AutostartPfad();
        QCOMPARE(AutostartLesen(programm), Autostart::Fehlt);
        QVERIFY(AutostartSetzen(programm, false).ok()); // nothing to remove

        QVERIFY(AutostartSetzen(programm, true).ok()); // the folder is made
        QCOMPARE(AutostartLesen(programm), Autostart::Aktuell);
        const QByteArray inhalt = lesen(pfad);
        QVERIFY(inhalt.startsWith("[Desktop Entry]\nType=Application\n"));
        QVERIFY(!(QFileInfo(pfad).permissions() & QFileDevice::WriteOther));

        QString befehl;
        // The file names anna's program, while the packaged one would need the bare command, so
        // the entry is stale and the stored command comes back through the pointer.
        QCOMPARE(AutostartLesen(QStringLiteral("/usr/lib/kostenkrake/Krake"), &befehl),
                 Autostart::Veraltet);
        QCOMPARE(befehl, programm);
        // Exec of another group does not count.
        schreiben(pfad, "[Desktop Entry]\nExec=/alt/Krake\n[Desktop Action x]\nExec=" +
                            programm.toUtf8() + "\n");
        QCOMPARE(AutostartLesen(programm), Autostart::Veraltet);
        QVERIFY(AutostartSetzen(programm, true).ok());
        // Byte for byte the first entry again: the foreign group is gone, not merged.
        QCOMPARE(lesen(pfad), inhalt);

        schreiben(pfad, inhalt + "Hidden=true\n");
        QCOMPARE(AutostartLesen(programm), Autostart::Fehlt);

        // Reported as absent, the hidden entry still lies on disk, and unticking must delete it.
        QVERIFY(AutostartSetzen(programm, false).ok());
        QVERIFY(!QFileInfo::exists(pfad));
        QCOMPARE(AutostartLesen(programm), Autostart::Fehlt);
    }

    // A link in the folder is replaced by an entry; the menu entry it led to
    // stays as it was.
    void linkErsetzt() {
        const QString programm = QStringLiteral("/home/anna/bin/Krake");
        const QString menue = tmp_.path() + QStringLiteral("/menue.desktop");
        schreiben(menue, "[Desktop Entry]\nExec=kostenkrake\n");
        QDir().mkpath(AutostartOrdner());
        QVERIFY(QFile::link(menue, AutostartPfad()));
        QCOMPARE(AutostartLesen(programm), Autostart::Veraltet);
        QVERIFY(AutostartSetzen(programm, true).ok());
        QVERIFY(!QFileInfo(AutostartPfad()).isSymLink());
        QCOMPARE(AutostartLesen(programm), Autostart::Aktuell);
        // Writing through the link would have changed this file.
        QCOMPARE(lesen(menue), QByteArray("[Desktop Entry]\nExec=kostenkrake\n"));
        QVERIFY(AutostartSetzen(programm, false).ok());
        QVERIFY(QFileInfo::exists(menue));
    }

    // A folder where the entry belongs: refused with a reason, nothing lost.
    void ordnerStattEintrag() {
        // Makes a directory at the entry's own path, so both ticking and unticking must fail.
        QDir().mkpath(AutostartPfad());
        const Ergebnis g = AutostartSetzen(QStringLiteral("/x/Krake"), true);
        QVERIFY(!g.ok());
        QVERIFY(!g.grund().isEmpty());
        QVERIFY(!AutostartSetzen(QStringLiteral("/x/Krake"), false).ok());
        QVERIFY(QFileInfo(AutostartPfad()).isDir());
    }
};

QTEST_GUILESS_MAIN(TestAutostart)
#include "test_autostart.moc"
