// The group list walk, the thinning, and the command texts with their parser.
#include "Gruppenbefehle.h"
#include "Gruppenliste.h"

#include <QtTest>

using namespace kk::setup;

// Checks the text functions behind the program-group window, mostly with tables of input and
// expected result. One group splits the service's reply into names and thins out repeats; another
// writes the bracketed commands and reads them back with BefehleLesen(); the last turns names into
// file names. hinUndZurueck() ties writer and parser together: what AddItemBefehl() quotes,
// BefehleLesen() must return unchanged. No window or conversation is involved.
Q_DECLARE_METATYPE(std::vector<std::string>)

class TestGruppenbefehle : public QObject {
    Q_OBJECT
private slots:
    void zerlegen_data() {
        QTest::addColumn<QString>("antwort");
        QTest::addColumn<QStringList>("namen");
        QTest::newRow("zwei") << "A\r\nB\r\n" << QStringList{"A", "B"};
        // The last name counts even when no line break closes it.
        QTest::newRow("ohne CR am Ende") << "A\r\nBeta" << QStringList{"A", "Beta"};
        // The text before the first line break is an empty name, and an empty name ends the walk,
        // so "A" is not reached.
        QTest::newRow("beginnt mit CR") << "\r\nA\r\n" << QStringList{};
        QTest::newRow("leerer Name beendet") << "A\r\n\r\nB\r\n" << QStringList{"A"};
        QTest::newRow("leer") << "" << QStringList{};
        QTest::newRow("Umlaut und Blank") << "Zubehör\r\nMeine Gruppe\r\n"
                                          << QStringList{"Zubehör", "Meine Gruppe"};
    }
    void zerlegen() {
        QFETCH(QString, antwort);
        QFETCH(QStringList, namen);
        QCOMPARE(GruppenZerlegen(antwort), namen);
    }

    void ohneWiederholungen_data() {
        QTest::addColumn<QStringList>("vorher");
        QTest::addColumn<QStringList>("nachher");
        QTest::newRow("A B A B") << QStringList{"A", "B", "A", "B"} << QStringList{"A", "B"};
        QTest::newRow("A B C bleibt") << QStringList{"A", "B", "C"} << QStringList{"A", "B", "C"};
        QTest::newRow("einer") << QStringList{"A"} << QStringList{"A"};
        // The first occurrence keeps its place and later ones drop out: C A C B A becomes C A B.
        // The result is not sorted.
        QTest::newRow("Reihenfolge")
            << QStringList{"C", "A", "C", "B", "A"} << QStringList{"C", "A", "B"};
        QTest::newRow("Gross und klein verschieden")
            << QStringList{"a", "A"} << QStringList{"a", "A"};
    }
    void ohneWiederholungen() {
        QFETCH(QStringList, vorher);
        QFETCH(QStringList, nachher);
        QCOMPARE(OhneWiederholungen(vorher), nachher);
    }

    // Compared to the character, including the blank before the comma in the group commands and
    // the line break that only AddItem carries.
    void befehlstexte() {
        QCOMPARE(CreateGroupBefehl("Test"), std::string("[CreateGroup(\"Test\" ,1)]"));
        QCOMPARE(ShowGroupBefehl("Zubehör"), std::string("[ShowGroup(\"Zubehör\" ,2)]"));
        QCOMPARE(ShowGroupBefehl(""), std::string("[ShowGroup(\"\" ,2)]"));
        QCOMPARE(AddItemBefehl("/a b,c/Krake", "Kostenkrake"),
                 std::string("[AddItem(\"/a b,c/Krake\", \"Kostenkrake\", \"/a b,c/Krake\")]\r\n"));
        // A quote inside a name is doubled. The three quotes after Hallo are the doubled one from
        // the name and the one that closes the argument.
        QCOMPARE(CreateGroupBefehl("Sag \"Hallo\""),
                 std::string("[CreateGroup(\"Sag \"\"Hallo\"\"\" ,1)]"));
    }

    void lesen_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("argumente");
        QTest::newRow("CreateGroup") << R"([CreateGroup("Test" ,1)])"
                                     << "CreateGroup" << QStringList{"Test", "1"};
        // Without quotes the blanks around an argument are dropped; the line break after the
        // closing bracket is allowed.
        QTest::newRow("ungequotet")
            << "[AddItem( /a/Krake , Kostenkrake,/a/Krake)]\r\n"
            << "AddItem" << QStringList{"/a/Krake", "Kostenkrake", "/a/Krake"};
        // Inside quotes commas and blanks belong to the value, so this still makes three arguments
        // and not five.
        QTest::newRow("Komma und Blank gequotet")
            << R"([AddItem("/x y,z/Krake", "K", "/x y,z/Krake")])"
            << "AddItem" << QStringList{"/x y,z/Krake", "K", "/x y,z/Krake"};
        QTest::newRow("verdoppeltes Anfuehrungszeichen") << R"([ShowGroup("a""b" ,2)])"
                                                         << "ShowGroup" << QStringList{"a\"b", "2"};
        QTest::newRow("leeres Argument") << "[ShowGroup(\"\" ,2)]"
                                         << "ShowGroup" << QStringList{"", "2"};
        // An omitted argument keeps its position as an empty one. Otherwise "i" would move up from
        // third to second place.
        QTest::newRow("ausgelassenes Argument") << "[AddItem(p,,i)]"
                                                << "AddItem" << QStringList{"p", "", "i"};
        QTest::newRow("ohne Klammern") << "[Reload]"
                                       << "Reload" << QStringList{};
        // Empty parentheses mean no arguments, not one empty argument, the same as no parentheses
        // at all.
        QTest::newRow("Klammern leer") << "[Reload( )]"
                                       << "Reload" << QStringList{};
        // The length is given because the text would otherwise end before the null byte: 8
        // characters for "[Reload]" plus the null make 9. The parser has to accept that closing
        // null.
        QTest::newRow("mit Nullbyte")
            << QString::fromLatin1("[Reload]\0", 9) << "Reload" << QStringList{};
    }
    void lesen() {
        QFETCH(QString, text);
        QFETCH(QString, name);
        QFETCH(QStringList, argumente);
        const auto b = BefehleLesen(text.toStdString());
        // The result may hold nothing, so it is tested before it is dereferenced.
        QVERIFY(b);
        QCOMPARE(b->size(), size_t(1));
        QCOMPARE(QString::fromStdString(b->front().name), name);
        QStringList args;
        for (const auto& a : b->front().argumente)
            args << QString::fromStdString(a);
        QCOMPARE(args, argumente);
    }

    // One text may carry several commands, with line breaks and blanks between them. They come
    // back in the order written.
    void mehrereBefehle() {
        const auto b =
            BefehleLesen("[ShowGroup(\"A\" ,2)]\r\n [AddItem(\"/p\", \"K\", \"/p\")]\r\n");
        QVERIFY(b);
        QCOMPARE(b->size(), size_t(2));
        QCOMPARE((*b)[0].name, std::string("ShowGroup"));
        QCOMPARE((*b)[1].argumente.at(0), std::string("/p"));
    }

    // Unreadable text gives no result at all, not the part read so far: "[Reload] x" does not
    // yield Reload. Text without any command counts as unreadable too, rather than as an empty
    // list.
    void unlesbar_data() {
        QTest::addColumn<QString>("text");
        QTest::newRow("leer") << "";
        QTest::newRow("nur Blanks") << " \r\n";
        QTest::newRow("ohne Klammer zu") << "[CreateGroup(\"A\" ,1]";
        // The open quote takes in the rest of the text, so the closing parenthesis and bracket are
        // not seen as such.
        QTest::newRow("Anfuehrung offen") << "[CreateGroup(\"A ,1)]";
        QTest::newRow("ohne eckige Klammer") << "CreateGroup(\"A\")";
        QTest::newRow("Rest danach") << "[Reload] x";
        // Blanks may follow a closing quote, as they do in the commands written here, but other
        // text may not.
        QTest::newRow("Text nach Anfuehrung") << "[CreateGroup(\"A\"x ,1)]";
        QTest::newRow("ohne Namen") << "[(1)]";
    }
    void unlesbar() {
        QFETCH(QString, text);
        QVERIFY(!BefehleLesen(text.toStdString()));
    }

    void hinUndZurueck_data() {
        QTest::addColumn<QString>("wert");
        QTest::newRow("Blank und Komma") << "/home/x/Kosten krake, neu/Krake";
        QTest::newRow("Anfuehrungszeichen") << "/tmp/\"x\"/Krake";
        // A ")]" inside quotes must not end the command, nor may a "[(" start a new one.
        QTest::newRow("Klammern") << "/tmp/a)]b[(/Krake";
        QTest::newRow("leer") << "";
    }
    void hinUndZurueck() {
        QFETCH(QString, wert);
        const auto b = BefehleLesen(AddItemBefehl(wert.toStdString(), "Kostenkrake"));
        QVERIFY(b);
        // The path is passed once but stands in the command twice, as first and third argument, so
        // both copies are compared.
        QCOMPARE(b->front().argumente,
                 (std::vector<std::string>{wert.toStdString(), "Kostenkrake", wert.toStdString()}));
    }

    void namen_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("zulaessig");
        QTest::newRow("normal") << "Kostenkrake" << true;
        QTest::newRow("Umlaut") << "Zubehör" << true;
        // Dots are allowed within a name; only "." and ".." as the whole name are refused, since
        // they stand for directories.
        QTest::newRow("Punkte im Namen") << "v1.2" << true;
        QTest::newRow("nach oben") << "../x" << false;
        QTest::newRow("Wurzel") << "/" << false;
        QTest::newRow("Schraegstrich") << "a/b" << false;
        QTest::newRow("Punkt") << "." << false;
        QTest::newRow("zwei Punkte") << ".." << false;
        QTest::newRow("leer") << "" << false;
        QTest::newRow("Zeilenumbruch") << "a\r\nb" << false;
        // Shows that 101 characters are too many; the exact limit is not pinned down here.
        QTest::newRow("zu lang") << QString(101, QLatin1Char('x')) << false;
    }
    // NameZulaessig() and the two file name functions have to agree: a refused name yields no file
    // name, an accepted one yields both.
    void namen() {
        QFETCH(QString, name);
        QFETCH(bool, zulaessig);
        QCOMPARE(NameZulaessig(name.toStdString()), zulaessig);
        const auto gruppe = GruppenDateiname(name.toStdString());
        const auto eintrag = EintragDateiname(name.toStdString());
        QCOMPARE(gruppe.has_value(), zulaessig);
        QCOMPARE(eintrag.has_value(), zulaessig);
        // For a refused name both results are empty, and dereferencing them below would be
        // undefined.
        if (!zulaessig) return;
        // Whatever the name, the result must be a plain file name that cannot lead into another
        // directory.
        for (const auto& datei : {*gruppe, *eintrag}) {
            QVERIFY(datei.find('/') == std::string::npos);
            QVERIFY(datei != "." && datei != "..");
        }
    }

    void dateinamen() {
        QCOMPARE(EintragDateiname("Kostenkrake"), std::optional<std::string>("kostenkrake"));
        QCOMPARE(GruppenDateiname("A/"), std::nullopt);
        // The file name carries the character codes in hexadecimal: "A" is 41 and "b" is 62,
        // giving 4162. Upper and lower case thus stay apart, whereas EintragDateiname() writes
        // Kostenkrake in small letters.
        QCOMPARE(GruppenDateiname("Ab"), std::optional<std::string>("kostenkrake-4162"));
        // Different names, different files.
        QVERIFY(GruppenDateiname("a b") != GruppenDateiname("a-b"));
    }
};

// No application object is created, as the functions tested here work on plain text and need no
// event loop.
QTEST_APPLESS_MAIN(TestGruppenbefehle)
#include "test_gruppenbefehle.moc"
