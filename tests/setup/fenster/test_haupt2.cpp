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

// Runs TForm2 against AufzeichnendesGespraech, a conversation that answers the group request from
// g.gruppen, refuses the commands named in g.abgelehnt and records what it is sent. The window
// asks for the groups while it is being built, so replies are set before TForm2 is constructed;
// refusals and Zielverzeichnis only have to stand before the click. The checks then compare the
// recorded commands, the combo box, the dialogs and SetupBeendet.
class TestHaupt2 : public QObject {
    Q_OBJECT
private slots:
    void init() { QApplication::setApplicationName(QStringLiteral("Setup - Kostenkrake")); }
    // SetupBeendet and Zielverzeichnis outlive the window, and several tests check that
    // SetupBeendet is still false, so they are put back after each test.
    void cleanup() { SetupZuruecksetzen(); }

    void erstellen() {
        kk::test::TestPlattform p;
        AufzeichnendesGespraech g;
        g.gruppen = QStringLiteral("A\r\nB\r\n");
        TForm2 f(&g);
        QCOMPARE(f.windowTitle(), QStringLiteral("Setup - Verknüpfung"));
        QCOMPARE(f.findChild<QComboBox*>(QStringLiteral("ComboBox1")), f.ComboBox1);
        // The whole record is compared, so the order counts and an extra call fails the test.
        // There is no "close" yet, as the window is still open.
        QCOMPARE(g.protokoll, (QStringList{"link PROGMAN PROGMAN", "open", "request Groups"}));
        // Building the window only reads; commands are sent by the buttons.
        QVERIFY(g.befehle.isEmpty());
    }

    // The first group is selected when there is one, otherwise the index is -1. "A B A B" is
    // thinned to two entries with "A" selected.
    void ausduennen_data() {
        QTest::addColumn<QVariant>("antwort"); // invalid: no answer
        QTest::addColumn<QStringList>("liste");
        QTest::addColumn<int>("gewaehlt");
        QTest::newRow("A B A B") << QVariant("A\r\nB\r\nA\r\nB\r\n") << QStringList{"A", "B"} << 0;
        QTest::newRow("A B C") << QVariant("A\r\nB\r\nC\r\n") << QStringList{"A", "B", "C"} << 0;
        QTest::newRow("einer") << QVariant("A\r\n") << QStringList{"A"} << 0;
        QTest::newRow("leer") << QVariant("") << QStringList{} << -1;
        QTest::newRow("keine Antwort") << QVariant() << QStringList{} << -1;
    }
    void ausduennen() {
        QFETCH(QVariant, antwort);
        QFETCH(QStringList, liste);
        QFETCH(int, gewaehlt);
        kk::test::TestPlattform p;
        AufzeichnendesGespraech g;
        // Without an answer g.gruppen keeps its initial state, which differs from an answer that
        // is empty. The combo box has to end up empty in both cases.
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
        // The order matters: index 1 picks "Zubehör", then the edit text is overwritten while the
        // index stays. The command must therefore take its name from the chosen entry.
        f.ComboBox1->setCurrentIndex(1);
        // Typed text names no group.
        f.ComboBox1->setEditText(QStringLiteral("Getippt"));
        // Set by hand in place of the directory window. The program path in the command is this
        // value plus "/Krake".
        Zielverzeichnis = QStringLiteral("/home/x/Tools/Kostenkrake");
        f.BitBtn1->click();
        // The group is opened before the entry is added, since the entry goes into the open group.
        // Only the second command ends in a line break.
        QCOMPARE(g.befehle,
                 (QStringList{"[ShowGroup(\"Zubehör\" ,2)]",
                              "[AddItem(\"/home/x/Tools/Kostenkrake/Krake\", \"Kostenkrake\", "
                              "\"/home/x/Tools/Kostenkrake/Krake\")]\r\n"}));
        QCOMPARE(p.dialoge.texte(), QStringList{"Installation beendet!"});
        QVERIFY(SetupBeendet);
    }

    // A command the service refuses is reported with its reason and the place
    // of the installed program; the window stays, and once the service
    // accepts, "Weiter" finishes.
    void weiterAbgelehnt_data() {
        QTest::addColumn<QString>("abgelehnt");
        QTest::addColumn<QString>("grund");
        // Counts the refused command too. A refused AddItem comes after an accepted ShowGroup,
        // which makes 2; a refused ShowGroup stops the sequence at 1.
        QTest::addColumn<int>("gesendet");
        QTest::addColumn<QString>("meldung");
        QTest::newRow("Eintrag")
            << "[AddItem"
            << "Die Datei \"/h/k.desktop\" konnte nicht geschrieben werden: keine "
               "Schreibberechtigung."
            << 2 << "Der Menüeintrag für Kostenkrake konnte nicht angelegt werden.";
        // The entry would land in another group than the chosen one.
        QTest::newRow("Gruppe") << "[ShowGroup"
                                << "Die Programmgruppe \"Zubehör\" gibt es nicht." << 1
                                << "Die Programmgruppe \"Zubehör\" konnte nicht geöffnet werden.";
    }
    void weiterAbgelehnt() {
        QFETCH(QString, abgelehnt);
        QFETCH(QString, grund);
        QFETCH(int, gesendet);
        QFETCH(QString, meldung);
        kk::test::TestPlattform p;
        AufzeichnendesGespraech g;
        g.gruppen = QStringLiteral("Zubehör\r\n");
        g.abgelehnt = QStringList{abgelehnt};
        g.grund = grund;
        TForm2 f(&g);
        Zielverzeichnis = QStringLiteral("/opt/kk");
        f.BitBtn1->click();
        QCOMPARE(g.befehle.size(), gesendet);
        QCOMPARE(p.dialoge.gezeigt.size(), 1);
        const QString text = p.dialoge.gezeigt[0].text;
        // The message is built from what failed, a blank line and the reason given by the service;
        // the place of the installed program comes after that.
        QVERIFY2(text.startsWith(meldung + "\n\n" + g.grund), qPrintable(text));
        QVERIFY2(text.contains("Kostenkrake ist in \"/opt/kk\" installiert"), qPrintable(text));
        QVERIFY(!SetupBeendet);

        // The same window is used again without being rebuilt, which shows that a failure leaves
        // it ready for another attempt.
        g.abgelehnt.clear();
        f.BitBtn1->click();
        QCOMPARE(p.dialoge.texte().last(), QStringLiteral("Installation beendet!"));
        QVERIFY(SetupBeendet);
    }

    // With no group chosen the entry goes where the service puts it; a refused
    // empty ShowGroup is no failure.
    void weiterOhneGruppe() {
        kk::test::TestPlattform p;
        AufzeichnendesGespraech g;
        // Only a ShowGroup with an empty name is refused. g.gruppen is not set, so no group is
        // selected and exactly that command is sent.
        g.abgelehnt = QStringList{QStringLiteral("[ShowGroup(\"\"")};
        TForm2 f(&g);
        Zielverzeichnis = QStringLiteral("/z");
        f.BitBtn1->click();
        // Both commands went out: AddItem follows although ShowGroup was refused. With a chosen
        // group the refusal would have stopped at 1.
        QCOMPARE(g.befehle.size(), 2);
        QCOMPARE(p.dialoge.texte(), QStringList{"Installation beendet!"});
    }

    void neueGruppeAbgelehnt() {
        kk::test::TestPlattform p;
        p.dialoge.antworten.push_back(QStringLiteral("a/b"));
        AufzeichnendesGespraech g;
        g.gruppen = QStringLiteral("A\r\n");
        g.abgelehnt = QStringList{QStringLiteral("[CreateGroup")};
        g.grund = QStringLiteral("Der Gruppenname ist nicht zulässig.");
        TForm2 f(&g);
        f.Button1->click();
        // The question for the name is recorded first, so the error is the last text.
        QCOMPARE(p.dialoge.texte().last(),
                 QStringLiteral("Die Programmgruppe \"a/b\" konnte nicht angelegt werden.\n\n"
                                "Der Gruppenname ist nicht zulässig."));
        // A refused group leaves the list as it was, with its single "A".
        QCOMPARE(f.ComboBox1->count(), 1);
        QVERIFY(!SetupBeendet);
    }

    void neueGruppe_data() {
        QTest::addColumn<QVariant>("eingabe"); // invalid: Abbrechen
        QTest::addColumn<QString>("befehl");
        QTest::newRow("Test") << QVariant("Test") << "[CreateGroup(\"Test\" ,1)]";
        // Cancelling still creates a group, under the suggested name, while an empty input is sent
        // on as an empty name.
        QTest::newRow("abgebrochen") << QVariant() << "[CreateGroup(\"Kostenkrake\" ,1)]";
        QTest::newRow("leer") << QVariant("") << "[CreateGroup(\"\" ,1)]";
    }
    void neueGruppe() {
        QFETCH(QVariant, eingabe);
        QFETCH(QString, befehl);
        kk::test::TestPlattform p;
        p.dialoge.antworten.push_back(eingabe);
        AufzeichnendesGespraech g;
        g.gruppen = QStringLiteral("A\r\nA\r\n");
        TForm2 f(&g);
        // Changed after the window has read its first reply. The 3 entries found later can
        // therefore only come from a second request made after CreateGroup.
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
        // Entry 0 is the CreateGroup from the first click, so "Weiter" starts at entry 1.
        QCOMPARE(g.befehle.at(1), QStringLiteral("[ShowGroup(\"\" ,2)]"));
    }

    void abbrechen() {
        kk::test::TestPlattform p;
        AufzeichnendesGespraech g;
        g.gruppen = QStringLiteral("A\r\n");
        TForm2 f(&g);
        f.BitBtn2->click();
        // Cancelling sends nothing, so the service's groups stay untouched.
        QVERIFY(g.befehle.isEmpty());
        QCOMPARE(p.dialoge.texte(), QStringList{"Abbruch durch den Benutzter. Setup wird beendet"});
        QVERIFY(SetupBeendet);
    }

    void schliessenBeendet() {
        kk::test::TestPlattform p;
        AufzeichnendesGespraech g;
        TForm2 f(&g);
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        f.close();
        QVERIFY(SetupBeendet);
        // Checked while the window object still exists, so it is closing the window that ends the
        // conversation, not the destructor.
        QCOMPARE(g.protokoll.last(), QStringLiteral("close"));
        QVERIFY(g.befehle.isEmpty());
        QVERIFY(p.dialoge.gezeigt.isEmpty());
    }
};

QTEST_MAIN(TestHaupt2)
#include "test_haupt2.moc"
