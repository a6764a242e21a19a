// The program-group window against a recording conversation.
#include "Haupt2.h"
#include "SetupTestHilfe.h"
#include "TestPlattform.h"

#include <QComboBox>
#include <QPushButton>
#include <QtTest>

using namespace kk;
using namespace kk::setup;
using namespace kk::setup::pruefung;

// TForm2 talks to an AufzeichnendesGespraech, which notes each step in protokoll and each command
// in befehle and answers a request with the text in gruppen. The tests click the buttons and
// compare those records, so no program-group service is involved.
class TestHaupt2 : public QObject {
    Q_OBJECT
private slots:
    void init() { QApplication::setApplicationName(QStringLiteral("Setup - Kostenkrake")); }
    void cleanup() { SetupZuruecksetzen(); }

    void erstellen() {
        kk::test::TestPlattform p;
        AufzeichnendesGespraech g;
        // Has to be set before the window is made, because the constructor already asks for the
        // groups.
        g.gruppen = QStringLiteral("A\r\nB\r\n");
        // The window keeps using the pointer, so the conversation is declared first and is
        // destroyed after the window.
        TForm2 f(&g);
        QCOMPARE(f.windowTitle(), QStringLiteral("Setup - Verknüpfung"));
        QCOMPARE(f.findChild<QComboBox*>(QStringLiteral("ComboBox1")), f.ComboBox1);
        // The complete record in order: link, open, request. The conversation is not closed by the
        // constructor.
        QCOMPARE(g.protokoll, (QStringList{"link PROGMAN PROGMAN", "open", "request Groups"}));
        QVERIFY(g.befehle.isEmpty());
    }

    void ausduennen_data() {
        QTest::addColumn<QVariant>("antwort"); // invalid: no answer
        QTest::addColumn<QStringList>("liste");
        QTest::addColumn<int>("gewaehlt");
        // Repeated names are dropped and the first occurrence keeps its place, so A B A B becomes
        // A B with the first entry selected.
        QTest::newRow("A B A B") << QVariant("A\r\nB\r\nA\r\nB\r\n") << QStringList{"A", "B"} << 0;
        QTest::newRow("A B C") << QVariant("A\r\nB\r\nC\r\n") << QStringList{"A", "B", "C"} << 0;
        QTest::newRow("einer") << QVariant("A\r\n") << QStringList{"A"} << 0;
        QTest::newRow("leer") << QVariant("") << QStringList{} << -1;
        // No answer and an empty answer look the same in the window: an empty list with index -1.
        QTest::newRow("keine Antwort") << QVariant() << QStringList{} << -1;
    }
    void ausduennen() {
        QFETCH(QVariant, antwort);
        QFETCH(QStringList, liste);
        QFETCH(int, gewaehlt);
        kk::test::TestPlattform p;
        AufzeichnendesGespraech g;
        // When left unset, the conversation gives no answer to the request.
        if (antwort.isValid()) g.gruppen = antwort.toString();
        TForm2 f(&g);
        QStringList ist;
        for (int i = 0; i < f.ComboBox1->count(); ++i)
            ist << f.ComboBox1->itemText(i);
        QCOMPARE(ist, liste);
        QCOMPARE(f.ComboBox1->currentIndex(), gewaehlt);
    }

    void weiterSendetBefehle() {
        kk::test::TestPlattform p;
        AufzeichnendesGespraech g;
        g.gruppen = QStringLiteral("Internet\r\nZubehör\r\n");
        TForm2 f(&g);
        // The second group is chosen, so that sending the preselected first one would be noticed.
        f.ComboBox1->setCurrentIndex(1);
        // Typed text names no group.
        f.ComboBox1->setEditText(QStringLiteral("Getippt"));
        Zielverzeichnis = QStringLiteral("/home/x/Tools/Kostenkrake");
        f.BitBtn1->click();
        // The group comes from the selected entry, not from the text "Getippt" in the edit field.
        // The program path appears twice in AddItem, and just that command ends with a line end.
        QCOMPARE(g.befehle,
                 (QStringList{"[ShowGroup(\"Zubehör\" ,2)]",
                              "[AddItem(\"/home/x/Tools/Kostenkrake/Krake\", \"Kostenkrake\", "
                              "\"/home/x/Tools/Kostenkrake/Krake\")]\r\n"}));
        QCOMPARE(p.dialoge.texte(), QStringList{"Installation beendet!"});
        QVERIFY(SetupBeendet);
    }

    void neueGruppe_data() {
        QTest::addColumn<QVariant>("eingabe"); // invalid: Abbrechen
        QTest::addColumn<QString>("befehl");
        QTest::newRow("Test") << QVariant("Test") << "[CreateGroup(\"Test\" ,1)]";
        // Cancelling still creates a group, under the suggested name.
        QTest::newRow("abgebrochen") << QVariant() << "[CreateGroup(\"Kostenkrake\" ,1)]";
        // An empty name that was confirmed is sent as it is and not replaced by the suggestion;
        // refusing it is left to the other side.
        QTest::newRow("leer") << QVariant("") << "[CreateGroup(\"\" ,1)]";
    }
    void neueGruppe() {
        QFETCH(QVariant, eingabe);
        QFETCH(QString, befehl);
        kk::test::TestPlattform p;
        p.dialoge.antworten.push_back(eingabe);
        AufzeichnendesGespraech g;
        // Repeated names that the constructor thins to one. They come back in the next answer, so
        // the count shows whether the refill thins them as well.
        g.gruppen = QStringLiteral("A\r\nA\r\n");
        TForm2 f(&g);
        // Changed after construction: the click makes the window ask again, and the list must
        // follow the new answer.
        g.gruppen = QStringLiteral("A\r\nA\r\nTest\r\n");
        f.Button1->click();
        QCOMPARE(p.dialoge.gezeigt.size(), 1);
        const auto& box = p.dialoge.gezeigt.front();
        QCOMPARE(box.art, QStringLiteral("eingabe"));
        QCOMPARE(box.titel, QStringLiteral("Neue Gruppe"));
        QCOMPARE(box.text, QStringLiteral("Bitte geben Sie einen Namen für die Gruppe ein"));
        QCOMPARE(box.vorschlag, QStringLiteral("Kostenkrake"));
        QCOMPARE(g.befehle, QStringList{befehl});
        // Refilled as sent, not thinned, nothing selected.
        QCOMPARE(f.ComboBox1->count(), 3);
        QCOMPARE(f.ComboBox1->currentIndex(), -1);

        // "Weiter" without choosing shows the empty name.
        Zielverzeichnis = QStringLiteral("/z");
        f.BitBtn1->click();
        // Index 1, since CreateGroup was the first command. With no selection the group name is
        // empty and the command is sent all the same.
        QCOMPARE(g.befehle.at(1), QStringLiteral("[ShowGroup(\"\" ,2)]"));
    }

    void abbrechen() {
        kk::test::TestPlattform p;
        AufzeichnendesGespraech g;
        g.gruppen = QStringLiteral("A\r\n");
        TForm2 f(&g);
        f.BitBtn2->click();
        // Cancelling shows its message and ends Setup without sending a command.
        QVERIFY(g.befehle.isEmpty());
        QCOMPARE(p.dialoge.texte(), QStringList{"Abbruch durch den Benutzter. Setup wird beendet"});
        QVERIFY(SetupBeendet);
    }

    void schliessenBeendet() {
        kk::test::TestPlattform p;
        AufzeichnendesGespraech g;
        TForm2 f(&g);
        f.show();
        // close() is meant for a window that is really on screen, so the test waits for it to
        // appear.
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        f.close();
        QVERIFY(SetupBeendet);
        // Closing the window also ends the conversation, as the last step on record. Unlike the
        // cancel button it shows no message.
        QCOMPARE(g.protokoll.last(), QStringLiteral("close"));
        QVERIFY(g.befehle.isEmpty());
        QVERIFY(p.dialoge.gezeigt.isEmpty());
    }
};

QTEST_MAIN(TestHaupt2)
#include "test_haupt2.moc"
