// The settings dialog's frame: opening, navigation, closing and saving, the
// Programm page and the Update page.
#include "Arbeitsumgebung.h"
#include "Autostart.h"
#include "SettingsTestHilfe.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTemporaryDir>

using namespace kk;
using namespace kk::test;

// Every test gets its own Einstellungen from init(). A test first puts users, tariffs or options
// into e->z, then calls starten(), after which e->dlg can be used, then oeffnen() to show the
// dialog. knoten(n) selects a node of the tree: 0 is Tarife, 1 is Programm, 2 is Benutzer. Closing
// the dialog saves, so checks against datenDatei() come after a close.
class SettingsTest : public QObject {
    Q_OBJECT

    std::unique_ptr<Einstellungen> e;
    // A member of the test object and not of one test, so the directory exists until all tests
    // have run; its destructor then removes it.
    QTemporaryDir konfig_;

private slots:
    void initTestCase() {
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        // The Programm page reads the autostart folder: never the real one.
        QVERIFY(konfig_.isValid());
        // The variable holds for the whole process, so setting it once before the first test
        // covers every dialog made later, including the autostart test, which writes and removes
        // an entry.
        qputenv("XDG_CONFIG_HOME", konfig_.path().toUtf8());
    }
    void init() { e = std::make_unique<Einstellungen>(); }
    void cleanup() { e.reset(); }

    void ersteOeffnungZeigtNurTarife() {
        e->starten();
        TForm2* d = e->dlg;
        QCOMPARE(d->objectName(), QStringLiteral("TForm2"));
        QStringList knoten;
        for (int i = 0; i < d->TreeView1->topLevelItemCount(); ++i)
            knoten << d->TreeView1->topLevelItem(i)->text(0);
        QCOMPARE(knoten, (QStringList{"Tarife", "Programm", "Benutzer"}));
        QStringList reiter;
        for (int i = 0; i < d->PageControl1->count(); ++i)
            reiter << d->PageControl1->tabText(i);
        // Tab order and tree order differ: Programm is node 1 but tab 4, and Benutzer is node 2
        // but tab 3. An index of one must not be used for the other.
        QCOMPARE(reiter, (QStringList{"Tarife", "Neuer Tarif", "Update", "Benutzer", "Programm"}));
        // As the form defines it, before the first opening.
        QCOMPARE(sichtbareReiter(d->PageControl1).size(), 5);
        // Before the first opening all five tabs show and Programm is in front. oeffnen() has to
        // hide all but the page of the first node and select that node, which the next checks look
        // at.
        QCOMPARE(d->PageControl1->currentWidget(), d->TabProgramm);

        e->oeffnen();
        QCOMPARE(sichtbareReiter(d->PageControl1), QStringList{"TabTarife"});
        QCOMPARE(d->PageControl1->currentWidget(), d->TabTarife);
        QCOMPARE(d->TreeView1->currentItem(), d->TreeView1->topLevelItem(0));
        QCOMPARE(d->windowTitle(), QStringLiteral("Einstellungen - Standardbenutzer"));

        // A later opening shows the page shown last.
        e->knoten(2);
        // The dialog is closed with node 2 selected. The next opening must keep it and not fall
        // back to Tarife as the first opening did.
        d->close();
        e->oeffnen();
        QCOMPARE(sichtbareReiter(d->PageControl1), QStringList{"TabBenutzer"});
    }

    void navigation_data() {
        QTest::addColumn<int>("knoten");
        QTest::addColumn<QString>("seite");
        QTest::newRow("Tarife") << 0 << "TabTarife";
        QTest::newRow("Programm") << 1 << "TabProgramm";
        QTest::newRow("Benutzer") << 2 << "TabBenutzer";
    }
    void navigation() {
        QFETCH(int, knoten);
        QFETCH(QString, seite);
        e->starten();
        e->oeffnen();
        e->dlg->NewTarifClick(); // the entry tab is open beside the list
        // Goes to another node first, so that selecting the tested one is a real change: row
        // Tarife goes by way of node 1, the other rows by way of node 0. Otherwise node 0 would
        // already be current from the opening.
        e->knoten(knoten == 0 ? 1 : 0);
        e->knoten(knoten);
        // Compares the complete list of visible tabs, so the entry tab opened above has to be gone
        // as well.
        QCOMPARE(sichtbareReiter(e->dlg->PageControl1), QStringList{seite});
        QCOMPARE(e->dlg->PageControl1->currentWidget()->objectName(), seite);
    }

    // Ctrl+Tab and Ctrl+Shift+Tab never reach a hidden page: the page shown
    // always matches the tree.
    void strgTabBleibtAufSichtbarenSeiten() {
        e->starten();
        e->oeffnen();
        for (int knoten : {0, 1, 2}) {
            e->knoten(knoten);
            const QString seite = e->dlg->PageControl1->currentWidget()->objectName();
            for (Qt::KeyboardModifiers mod : {Qt::KeyboardModifiers(Qt::ControlModifier),
                                              Qt::ControlModifier | Qt::ShiftModifier}) {
                for (int i = 0; i < 5; ++i)
                    QTest::keyClick(e->dlg->TreeView1, Qt::Key_Tab, mod);
                QCOMPARE(e->dlg->PageControl1->currentWidget()->objectName(), seite);
            }
        }
    }

    void knotenVerwirftTarifeingabe() {
        e->starten();
        e->oeffnen();
        TForm2* d = e->dlg;
        d->NewTarifClick();
        QCOMPARE(sichtbareReiter(d->PageControl1), (QStringList{"TabTarife", "TabNewTarif"}));
        // The name is typed but never saved. Selecting another node drops the entry page, and
        // returning to Tarife brings back the list alone.
        d->EName->setText("Halb");
        e->knoten(1);
        QCOMPARE(sichtbareReiter(d->PageControl1), QStringList{"TabProgramm"});
        e->knoten(0);
        QCOMPARE(sichtbareReiter(d->PageControl1), QStringList{"TabTarife"});
        // Slot 1 is still the first free one, so the abandoned entry took no place in the tariff
        // table.
        QCOMPARE(FreierTarif(e->z.Tarife), 1);
        QCOMPARE(d->TarifList->count(), 0);
    }

    void schliessenSpeichertDaten_data() {
        QTest::addColumn<QString>("weg");
        for (const char* weg :
             {"Fensterknopf", "SchliessenBtn1", "SchliessenBtn2", "SchliessenBtn3", "Escape"})
            QTest::newRow(weg) << weg;
    }
    void schliessenSpeichertDaten() {
        QFETCH(QString, weg);
        e->benutzerAnlegen(1, "Standardbenutzer", 3);
        e->tarifAnlegen(3, "Abend");
        e->starten();
        e->oeffnen();
        // Changed directly in memory after the opening, so the value can reach the file only if
        // the way of closing under test saves.
        e->z.Daten.MinimiertStarten = 1;
        if (weg == "Fensterknopf")
            e->dlg->close();
        else if (weg == "Escape")
            QTest::keyClick(e->dlg, Qt::Key_Escape);
        else {
            // A button is reached on its own page.
            e->knoten(weg == "SchliessenBtn2" ? 2 : weg == "SchliessenBtn3" ? 1 : 0);
            // The button is looked up by object name, so the row names above must stay equal to
            // the names in the form; for an unknown name findChild returns null.
            e->dlg->findChild<QPushButton*>(weg)->click();
        }
        QVERIFY(!e->dlg->isVisible());
        const auto datei = datenDatei();
        // The result is optional. It is tested before it is dereferenced, so a missing file fails
        // the test instead of crashing it.
        QVERIFY(datei);
        QCOMPARE(int(datei->MinimiertStarten), 1);
        // Every file the dialog touches is on disk, the tariffs too.
        QCOMPARE(dateiGroesse(TarifePfad()), qint64(kTarifeGroesse));
        QVERIFY(e->texte().isEmpty());
    }

    void vordergrundSofortUndGespeichert() {
        e->starten();
        e->haupt->show();
        e->oeffnen();
        e->knoten(1);
        TForm2* d = e->dlg;
        QVERIFY(!d->CheckBox1->isChecked());
        QCOMPARE(d->CheckBox1->text(), QStringLiteral("Immer im Vordergrund"));
        QCOMPARE(d->CheckBox1->toolTip(),
                 QStringLiteral("Kostenkrake vor allen anderen Programmen anzeigen"));

        // One click must act three times: on the record, on the main window at once, and, after
        // closing, on the file. The option is stored as 3 for on and 0 for off, not as 1 and 0.
        d->CheckBox1->click();
        QCOMPARE(int(e->z.Daten.ImVordergrund), 3);
        QVERIFY(e->haupt->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        // Qt hides a window when its flags are changed, so the main window has to be shown again
        // after the flag is set.
        QVERIFY(e->haupt->isVisible());
        d->close();
        QCOMPARE(int(datenDatei()->ImVordergrund), 3);

        // Minimising and restoring keeps the style.
        e->haupt->showMinimized();
        e->haupt->hide();
        e->haupt->showNormal();
        QVERIFY(e->haupt->windowFlags().testFlag(Qt::WindowStaysOnTopHint));

        e->oeffnen();
        e->knoten(1);
        QVERIFY(d->CheckBox1->isChecked());
        d->CheckBox1->click();
        QCOMPARE(int(e->z.Daten.ImVordergrund), 0);
        QVERIFY(!e->haupt->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        d->close();
        QCOMPARE(int(datenDatei()->ImVordergrund), 0);
    }

    // Where the desktop keeps no window on top, the option is shown as stored
    // but cannot be changed, and its tooltip says why.
    void vordergrundNichtMoeglich() {
        // ArbeitsumgebungLesen is a replaceable function. The real one is kept here and put back
        // right after starten(), before the first check: a failing QCOMPARE leaves the test at
        // once and would otherwise leave the replacement in place for the tests that follow. The
        // later checks also show that what starten() read still holds when the dialog opens.
        const auto echt = ArbeitsumgebungLesen;
        Arbeitsumgebung wayland;
        wayland.obenHalten = false;
        ArbeitsumgebungLesen = [wayland] { return wayland; };
        e->z.Daten.ImVordergrund = 3;
        e->starten();
        ArbeitsumgebungLesen = echt;
        e->oeffnen();
        e->knoten(1);
        QCheckBox* box = e->dlg->CheckBox1;
        QVERIFY(box->isChecked());
        QVERIFY(!box->isEnabled());
        QCOMPARE(box->toolTip(), QStringLiteral("Diese Arbeitsumgebung erlaubt es nicht, ein "
                                                "Fenster immer im Vordergrund zu halten."));
        // The stored 3 must survive a click on the disabled box, so the user's choice is not lost
        // on a desktop that cannot honour it.
        QTest::mouseClick(box, Qt::LeftButton);
        QCOMPARE(int(e->z.Daten.ImVordergrund), 3);
    }

    void optionenAusDenDaten() {
        e->z.Daten.ImVordergrund = 3;
        e->z.Daten.MinimiertStarten = 1;
        e->starten();
        e->oeffnen();
        e->knoten(1);
        QVERIFY(e->dlg->CheckBox1->isChecked());
        QVERIFY(e->dlg->MiniStartBox->isChecked());
        e->dlg->MiniStartBox->click();
        QCOMPARE(int(e->z.Daten.MinimiertStarten), 0);
        QVERIFY(!e->haupt->isMinimized()); // acts at the next start only
    }

    // The box shows the entry as it is on disk; a stale entry shows half
    // ticked, and a click replaces it; unticking removes it.
    void autostart() {
        // An entry counts as current only if it names this path. The same file naming another
        // program is the stale case below.
        const QString programm = QCoreApplication::applicationFilePath();
        e->starten();
        e->oeffnen();
        e->knoten(1);
        QCheckBox* box = e->dlg->AutostartBox;
        QCOMPARE(box->checkState(), Qt::Unchecked);
        box->click();
        QCOMPARE(AutostartLesen(programm), Autostart::Aktuell);

        QVERIFY(AutostartSetzen(QStringLiteral("/woanders/Krake"), true).ok());
        // The entry was changed behind the dialog's back. Leaving the Programm page and coming
        // back makes the box read the disk again.
        e->knoten(0);
        e->knoten(1);
        QCOMPARE(box->checkState(), Qt::PartiallyChecked);
        QVERIFY(box->toolTip().contains(QStringLiteral("/woanders/Krake")));
        box->click();
        QCOMPARE(box->checkState(), Qt::Checked);
        QCOMPARE(AutostartLesen(programm), Autostart::Aktuell);

        box->click();
        QCOMPARE(box->checkState(), Qt::Unchecked);
        // Unticking deletes the file itself; an entry that is merely switched off would not pass.
        QVERIFY(!QFileInfo::exists(AutostartPfad()));
        QVERIFY(e->texte().isEmpty());
    }

    void startbenutzerKnoepfe() {
        e->benutzerAnlegen(2, "Bea");
        e->z.Daten.Startbenutzer = 3; // names a user not in use
        e->starten();
        e->oeffnen();
        e->knoten(1);
        TForm2* d = e->dlg;
        const QList<QRadioButton*> knoepfe = {d->RadioButton1, d->RadioButton2, d->RadioButton3,
                                              d->RadioButton4};
        QStringList sichtbar;
        // Users 1 and 2 exist, so two of the four buttons show. None may be checked, because the
        // stored start user 3 matches neither of them.
        for (QRadioButton* k : knoepfe)
            if (k->isVisible()) {
                sichtbar << k->text();
                QVERIFY2(!k->isChecked(), qPrintable(k->objectName()));
            }
        QCOMPARE(sichtbar, (QStringList{"Standardbenutzer", "Bea"}));
        QCOMPARE(d->Label8->text(), QStringLiteral("Starten mit:"));

        // The number in the button's name is the user number: RadioButton2 stores 2.
        d->RadioButton2->click();
        QCOMPARE(int(e->z.Daten.Startbenutzer), 2);
        QCOMPARE(int(e->z.AktiverBenutzer), 1); // acts at the next start only
        QVERIFY(d->RadioButton2->isChecked());
        QVERIFY(!d->RadioButton1->isChecked());

        d->RadioButton1->click();
        QCOMPARE(int(e->z.Daten.Startbenutzer), 1);
        d->close();
        QCOMPARE(int(datenDatei()->Startbenutzer), 1);
    }

    void reiterKlickZeigtStartbenutzer() {
        e->starten();
        e->oeffnen();
        TForm2* d = e->dlg;
        d->NewTarifClick();
        // User and start user change while the entry page is in front, so the radio buttons are
        // out of date until the click on the tab refreshes them.
        e->benutzerAnlegen(2, "Bea");
        e->z.Daten.Startbenutzer = 2;
        // The user picks the Tarife tab beside the open entry page.
        QTabBar* leiste = d->PageControl1->tabBar();
        QTest::mouseClick(leiste, Qt::LeftButton, {}, leiste->tabRect(0).center());
        QCOMPARE(d->PageControl1->currentWidget(), d->TabTarife);
        // The buttons sit on the Programm page, which is not shown here. The refresh therefore
        // belongs to the change of tab and not to opening that page.
        QCOMPARE(d->RadioButton2->text(), QStringLiteral("Bea"));
        QVERIFY(d->RadioButton2->isChecked());
    }

    void erzeugungSetztTarifInKraft() {
        e->tarifAnlegen(4, "Mond", 2.5, 6, 15);
        e->benutzerAnlegen(1, "Standardbenutzer", 4);
        // The dialog is created but not opened. That alone must put the tariff of the signed-in
        // user in force: user 1 has tariff 4, so "Mond" at 2.5 becomes current.
        e->starten();
        QCOMPARE(TarifName(e->z.AktuellerTarif), QStringLiteral("Mond"));
        QCOMPARE(e->z.AktuellerTarif.Preis, 2.5);
        QCOMPARE(zeilen(e->dlg->BenutzerList), QStringList{"Standardbenutzer"});
        // The user list is already filled at this point, but no line is marked.
        QCOMPARE(markiert(e->dlg->BenutzerList), -1);
    }

    void aktivierungBautTarifListeNeu() {
        e->tarifAnlegen(5, "Fuenf");
        e->benutzerAnlegen(1, "Standardbenutzer", 5);
        e->starten();
        e->oeffnen();
        QCOMPARE(zeilen(e->dlg->TarifList), QStringList{"Fuenf"});
        // The list follows the table each time the dialog gets the activation
        // back from another window.
        e->tarifAnlegen(2, "Zwei");
        {
            // The inner block destroys this window at its end, so that the dialog can take the
            // activation back afterwards.
            QWidget anderes;
            anderes.show();
            anderes.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&anderes));
            // Losing the activation rebuilds nothing: the list still lacks "Zwei", although the
            // table has it.
            QCOMPARE(zeilen(e->dlg->TarifList), QStringList{"Fuenf"});
        }
        e->dlg->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(e->dlg));
        QCOMPARE(zeilen(e->dlg->TarifList), (QStringList{"Zwei", "Fuenf"}));
        QCOMPARE(markiert(e->dlg->TarifList), 1);
    }

    void updateLinksSindAus() {
        e->starten();
        TForm2* d = e->dlg;
        QCOMPARE(d->URLLabel1->text(), QStringLiteral("Programm-Update"));
        QCOMPARE(d->URLLabel2->text(), QStringLiteral("Tarif-Update"));
        QCOMPARE(d->URLLabel1->toolTip(),
                 QStringLiteral("Sucht nach einer neueren Programmversion"));
        QCOMPARE(d->URLLabel2->toolTip(), QStringLiteral("Sucht nach neuen Tarifen"));
        QVERIFY(!d->URLLabel1->isEnabled());
        QVERIFY(!d->URLLabel2->isEnabled());
        // Disabled links do not look clickable: no blue, no hand.
        d->show();
        // The tree has no node for the Update page, so the test brings it to the front directly.
        d->PageControl1->setCurrentWidget(d->TabUpdate);
        const QImage bild = d->URLLabel1->grab().toImage();
        for (int y = 0; y < bild.height(); ++y)
            for (int x = 0; x < bild.width(); ++x) {
                const QColor c = bild.pixelColor(x, y);
                // A pixel counts as link blue if blue is above 150 while red and green are below
                // 100. Pure blue (0, 0, 255) fails the test, a grey of (160, 160, 160) passes.
                QVERIFY2(!(c.blue() > 150 && c.red() < 100 && c.green() < 100), "blauer Link");
            }
        QVERIFY(d->URLLabel1->cursor().shape() != Qt::PointingHandCursor);
        d->PageControl1->setCurrentWidget(d->TabUpdate);
        QTest::mouseClick(d->URLLabel1, Qt::LeftButton);
        QVERIFY(e->plattform.oeffner.geoeffnet.isEmpty());
        // Calling the handler directly goes round the disabled label. It shows that the mouse
        // click was stopped by the label's state and not by a handler without effect.
        d->URLLabel2Click(); // were it enabled, the caption goes to the shell
        QCOMPARE(e->plattform.oeffner.geoeffnet, QStringList{"Tarif-Update"});
    }
};

// The class with Q_OBJECT is defined in a .cpp file, so the moc file has to be included after it;
// without that include its meta-object code is missing at link time.
QTEST_MAIN(SettingsTest)
#include "test_settings.moc"
