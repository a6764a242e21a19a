// The command line, read before any window: what ends at once (help,
// version, a wrong option, no display) and what Qt's own options are.
#include "Befehlszeile.h"

#include <QTest>

using namespace kk;

// Lets the enum be used as a column type in the data tables. The macro has to stand outside any
// namespace, hence the full name.
Q_DECLARE_METATYPE(kk::Befehlszeile::Art)

namespace {

// Starts from an empty environment and adds the given names, so the variables of the machine
// running the tests have no influence.
QProcessEnvironment umgebung(const QStringList& gesetzt) {
    QProcessEnvironment u;
    // QT_QPA_PLATFORM takes the name of a platform plugin; the others take the name of a display.
    for (const QString& v : gesetzt)
        u.insert(v, v == QLatin1String("QT_QPA_PLATFORM") ? QStringLiteral("offscreen")
                                                          : QStringLiteral(":0"));
    return u;
}

// Puts the program path in front, as in a real argument list. DISPLAY is set by default so that
// tests of the arguments do not end with KeineAnzeige; pass an empty list to test without a
// display.
Befehlszeile lesen(const QStringList& argumente, const QStringList& gesetzt = {"DISPLAY"}) {
    return BefehlszeileLesen(QStringList{QStringLiteral("/usr/bin/kostenkrake")} + argumente,
                             umgebung(gesetzt), QStringLiteral("1.3.4"));
}

} // namespace

// Checks BefehlszeileLesen, which works from the arguments, environment and version handed to it,
// so every case can be tried without starting the program. The result says what to do (art), the
// exit code (ende) and the text to print (ausgabe). The tests cover the choice between starting,
// help, version and refusal, then the texts, then the search for a display.
class BefehlszeileTest : public QObject {
    Q_OBJECT
private slots:
    // Which arguments start the program, end it at once or are refused.
    void art_data() {
        QTest::addColumn<QStringList>("argumente");
        QTest::addColumn<Befehlszeile::Art>("art");
        QTest::addColumn<int>("ende");
        using A = Befehlszeile::Art;
        // Builds one data row; the first text is just the name shown in the test output.
        const auto zeile = [](const char* name, QStringList a, A art, int ende) {
            QTest::newRow(name) << a << art << ende;
        };
        zeile("nichts", {}, A::Starten, 0);
        zeile("--help", {"--help"}, A::Hilfe, 0);
        zeile("-h", {"-h"}, A::Hilfe, 0);
        zeile("--version", {"--version"}, A::Version, 0);
        zeile("-v", {"-v"}, A::Version, 0);
        // Help wins over version even when it comes second, so the result cannot be fixed by the
        // first match.
        zeile("Hilfe vor Version", {"--version", "--help"}, A::Hilfe, 0);
        // "Fusion" belongs to -style and must be skipped as its value; otherwise it would be
        // refused as a stray argument.
        zeile("Hilfe mit Qt-Option", {"-style", "Fusion", "--help"}, A::Hilfe, 0);
        // Qt's own, with and without value, one or two dashes.
        zeile("-platform", {"-platform", "offscreen"}, A::Starten, 0);
        zeile("--platform", {"--platform", "xcb"}, A::Starten, 0);
        zeile("-style", {"-style", "Fusion"}, A::Starten, 0);
        // The value may also follow an equals sign within the same argument.
        zeile("-style=", {"-style=Fusion"}, A::Starten, 0);
        zeile("-session", {"-session", "10abc_123"}, A::Starten, 0);
        zeile("-display", {"-display", ":1"}, A::Starten, 0);
        // A flag without a value: it must not swallow the argument after it.
        zeile("-reverse", {"-reverse"}, A::Starten, 0);
        zeile("-stylesheet", {"-stylesheet", "a.qss"}, A::Starten, 0);
        zeile("-platformtheme", {"-platformtheme", "gtk3"}, A::Starten, 0);
        zeile("-qwindowgeometry", {"-qwindowgeometry", "100x100+0+0"}, A::Starten, 0);
        zeile("-geometry", {"-geometry", "100x100"}, A::Starten, 0);
        zeile("-title", {"-title", "X"}, A::Starten, 0);
        zeile("-icon", {"-icon", "x.png"}, A::Starten, 0);
        zeile("-name", {"-name", "krake"}, A::Starten, 0);
        zeile("-plugin", {"-plugin", "evdevmouse"}, A::Starten, 0);
        zeile("-qmljsdebugger=", {"-qmljsdebugger=port:1234"}, A::Starten, 0);
        zeile("-nograb", {"-nograb"}, A::Starten, 0);
        // Ours or Qt's, or refused.
        zeile("unbekannt", {"--gibtsnicht"}, A::Fehler, 2);
        zeile("unbekannt kurz", {"-x"}, A::Fehler, 2);
        // The wrong option wins although help stands before it, so all arguments have to be read
        // before help is answered. Refusals end with code 2.
        zeile("unbekannt nach Hilfe", {"--help", "--gibtsnicht"}, A::Fehler, 2);
        // A flag that takes no value refuses one instead of ignoring it.
        zeile("Wert an Option ohne Wert", {"-reverse=1"}, A::Fehler, 2);
        zeile("Wert an Hilfe", {"--help=1"}, A::Fehler, 2);
        // The option is known, but the list ends before its value.
        zeile("Wert fehlt", {"-platform"}, A::Fehler, 2);
        zeile("Argument", {"datei.kkd"}, A::Fehler, 2);
        // A lone dash is refused too; it does not stand for standard input here.
        zeile("einzelner Strich", {"-"}, A::Fehler, 2);
        // The argument after -title is taken as its value whatever it looks like, so this sets a
        // title and does not ask for help.
        zeile("Wert ist kein Argument", {"-title", "--help"}, A::Starten, 0);
    }
    void art() {
        QFETCH(QStringList, argumente);
        QFETCH(Befehlszeile::Art, art);
        QFETCH(int, ende);
        const Befehlszeile b = lesen(argumente);
        QCOMPARE(b.art, art);
        QCOMPARE(b.ende, ende);
        // There is text to print exactly when the program does not start.
        QCOMPARE(b.ausgabe.isEmpty(), art == Befehlszeile::Art::Starten);
    }

    void texte() {
        const Befehlszeile hilfe = lesen({"--help"});
        QVERIFY(hilfe.ausgabe.startsWith(QStringLiteral("Aufruf: kostenkrake [Optionen]\n")));
        QVERIFY(hilfe.ausgabe.contains(QStringLiteral("--version")));
        QVERIFY(hilfe.ausgabe.contains(QStringLiteral("Wählverbindung")));
        // The number comes from the version passed in by lesen(), not from the build.
        QCOMPARE(lesen({"--version"}).ausgabe, QStringLiteral("Kostenkrake 1.3.4\n"));
        const Befehlszeile falsch = lesen({"--gibtsnicht"});
        // Compared in full, including the quotation marks, the hint on the second line and the
        // closing line break.
        QCOMPARE(falsch.ausgabe, QStringLiteral("kostenkrake: unbekannte Option „--gibtsnicht“\n"
                                                "Mehr mit: kostenkrake --help\n"));
        QVERIFY(lesen({"-platform"}).ausgabe.contains(QStringLiteral("braucht einen Wert")));
        QVERIFY(lesen({"a"}).ausgabe.contains(QStringLiteral("unerwartetes Argument „a“")));
        // The second empty list replaces the default DISPLAY, so nothing names a display.
        QVERIFY(lesen({}, {}).ausgabe.contains(QStringLiteral("grafische Oberfläche")));
    }

    // A display is there when any of the variables names one, or the command
    // line chooses a platform or an X display; help and version need none.
    void anzeige_data() {
        QTest::addColumn<QStringList>("argumente");
        QTest::addColumn<QStringList>("gesetzt");
        QTest::addColumn<Befehlszeile::Art>("art");
        using A = Befehlszeile::Art;
        QTest::newRow("keine") << QStringList{} << QStringList{} << A::KeineAnzeige;
        QTest::newRow("DISPLAY") << QStringList{} << QStringList{"DISPLAY"} << A::Starten;
        QTest::newRow("WAYLAND_DISPLAY")
            << QStringList{} << QStringList{"WAYLAND_DISPLAY"} << A::Starten;
        QTest::newRow("QT_QPA_PLATFORM")
            << QStringList{} << QStringList{"QT_QPA_PLATFORM"} << A::Starten;
        // Nothing is set in the environment here; the choice on the command line is enough by
        // itself.
        QTest::newRow("-platform")
            << QStringList{"-platform", "offscreen"} << QStringList{} << A::Starten;
        QTest::newRow("-display") << QStringList{"-display", ":3"} << QStringList{} << A::Starten;
        // Not every Qt option counts as choosing a display: -style leaves the question open, so
        // the start is refused.
        QTest::newRow("-style ohne Anzeige")
            << QStringList{"-style", "Fusion"} << QStringList{} << A::KeineAnzeige;
        QTest::newRow("Hilfe ohne Anzeige") << QStringList{"--help"} << QStringList{} << A::Hilfe;
        QTest::newRow("Version ohne Anzeige")
            << QStringList{"--version"} << QStringList{} << A::Version;
        // Wrong options are reported before the display is looked for; otherwise this row would
        // give KeineAnzeige.
        QTest::newRow("Fehler vor Anzeige") << QStringList{"--x"} << QStringList{} << A::Fehler;
    }
    void anzeige() {
        QFETCH(QStringList, argumente);
        QFETCH(QStringList, gesetzt);
        QFETCH(Befehlszeile::Art, art);
        const Befehlszeile b = lesen(argumente, gesetzt);
        QCOMPARE(b.art, art);
        // A missing display ends with 1, apart from the 2 for wrong arguments, so a calling script
        // can tell the two cases apart.
        if (art == Befehlszeile::Art::KeineAnzeige) QCOMPARE(b.ende, 1);
    }

    // An empty variable names no display.
    void leereVariable() {
        // Built by hand because umgebung() gives each variable a value. DISPLAY exists here but is
        // empty, so testing for its presence alone would wrongly start the program.
        QProcessEnvironment u;
        u.insert(QStringLiteral("DISPLAY"), QString());
        QCOMPARE(BefehlszeileLesen({QStringLiteral("Krake")}, u, QStringLiteral("1")).art,
                 Befehlszeile::Art::KeineAnzeige);
    }
};

// Needs no display itself, since the cases are decided from the environment objects built above.
QTEST_GUILESS_MAIN(BefehlszeileTest)
#include "test_befehlszeile.moc"
