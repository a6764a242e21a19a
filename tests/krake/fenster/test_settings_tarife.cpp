// The tariff pages of the settings dialog, driven through the dialogs seam.
#include "SettingsTestHilfe.h"

#include <QAccessible>
#include <QLabel>
#include <QLocale>
#include <QPushButton>

using namespace kk;
using namespace kk::test;

namespace {

// Drives the tariff list and the entry page of the settings dialog and checks the tariff table,
// the list rows, the user's slot number and the messages after each action. A test first plants
// tariffs and users, then calls starten(), which starts the program and opens the dialog. Three
// things are kept apart throughout: the table with its numbered slots, the slot number stored for
// the user, and AktuellerTarif, a copy that changes when a tariff is chosen and not when its slot
// is edited or deleted. Messages are collected in plattform.dialoge instead of waiting for a
// click.
const QString kKeinTarif = QStringLiteral("Kein Tarif vorhanden");
// The -1 is the current row of a list without a selection; keineMarkierung() expects this text
// from all three buttons that need a row.
const QString kIndex = QStringLiteral("Der Index der Liste überschreitet das Maximum (-1)");

// Everything of the table that an operation could change.
QList<QVariantList> tabelle(const TTarife& tarife) {
    QList<QVariantList> l;
    // Slots go in by position, so two snapshots are equal only if every tariff kept its place as
    // well as its name and amounts.
    for (const TTarif& t : tarife.Tarife)
        l << QVariantList{TarifName(t), t.Preis, t.Einwahl, t.Grundgebuehr};
    return l;
}

} // namespace

class SettingsTarifeTest : public QObject {
    Q_OBJECT

    std::unique_ptr<Einstellungen> e;
    // Borrowed from e: set in starten() and valid until cleanup(), so a test must not touch it
    // before it has called starten().
    TForm2* d = nullptr;

    // Tariffs and users have to be planted before this call, since opening the dialog fills the
    // list and marks the user's row from them.
    void starten() {
        e->starten();
        d = e->dlg;
        e->oeffnen();
    }
    void eingeben(const QString& name, const QString& preis, const QString& einwahl,
                  const QString& grund) {
        d->EName->setText(name);
        d->EPreis->setText(preis);
        d->EEinwahl->setText(einwahl);
        d->EGrundpreis->setText(grund);
    }
    // The caption of the second tab tells whether the entry page was opened for a new tariff or
    // for an edit.
    QString modus() const { return d->PageControl1->tabText(1); }

private slots:
    // The tests type and expect amounts with a decimal comma, such as 2,5; a default-constructed
    // QLocale now follows German rules whatever the machine is set to.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }
    void init() { e = std::make_unique<Einstellungen>(); }
    void cleanup() {
        // A fresh Einstellungen for each data row keeps tables, messages and stored choices of one
        // case out of the next.
        e.reset();
        d = nullptr;
    }

    void listeUndMarkierung_data() {
        QTest::addColumn<int>("tarif");
        QTest::addColumn<int>("zeile");
        // Slots 2, 5 and 9 are in use and fill rows 0, 1 and 2. Slot 9 is therefore row 2, while 0
        // (no tariff) and the empty slot 4 mark nothing and give -1.
        QTest::newRow("freie Slots darunter") << 9 << 2;
        QTest::newRow("erster") << 2 << 0;
        QTest::newRow("keiner gewaehlt") << 0 << -1;
        QTest::newRow("freigegebener Slot") << 4 << -1;
    }
    void listeUndMarkierung() {
        QFETCH(int, tarif);
        QFETCH(int, zeile);
        // Planted out of order on purpose: the list has to come out by slot number, Tag (2), Abend
        // (5), Nacht (9), not in the order of creation.
        e->tarifAnlegen(9, "Nacht");
        e->tarifAnlegen(2, "Tag");
        e->tarifAnlegen(5, "Abend");
        e->benutzerAnlegen(1, "Standardbenutzer", tarif);
        starten();
        QCOMPARE(zeilen(d->TarifList), (QStringList{"Tag", "Abend", "Nacht"}));
        QCOMPARE(markiert(d->TarifList), zeile);
        QCOMPARE(d->SelectTarif->text(), QStringLiteral("Tarif wählen"));
        QCOMPARE(d->DeleteAllTarifs->text(), QStringLiteral("Alle löschen"));
    }

    void volleTabelle() {
        // Fills slots 1 to 99, the whole capacity named in the message below.
        for (int i = 1; i <= 99; ++i)
            e->tarifAnlegen(i, qPrintable(QStringLiteral("T%1").arg(i)));
        starten();
        const auto vorher = tabelle(e->z.Tarife);
        const auto liste = zeilen(d->TarifList);
        // The entry page opens even though the table is full; the refusal comes with OK.
        d->NewTarifClick();
        QCOMPARE(modus(), QStringLiteral("Neuer Tarif"));
        QCOMPARE(d->PageControl1->currentWidget(), d->TabNewTarif);
        QCOMPARE(d->EName->text(), QString());
        QCOMPARE(d->EPreis->text(), QStringLiteral("0"));
        eingeben("Hundert", "1", "2", "3");
        d->OKBtn->click();
        QCOMPARE(e->texte(),
                 QStringList{"Es gibt schon 99 Tarife! Sie können keinen weiteren hinzufügen!"});
        // The refused entry must not replace an existing tariff, and the dialog goes back to the
        // list instead of keeping the page open as it does for a wrong amount.
        QVERIFY(tabelle(e->z.Tarife) == vorher);
        QCOMPARE(zeilen(d->TarifList), liste);
        QCOMPARE(sichtbareReiter(d->PageControl1), QStringList{"TabTarife"});
    }

    // Return in any field of the entry page stores like OK, once.
    void returnSpeichert_data() {
        QTest::addColumn<int>("feld");
        // f is the index into the array felder in returnSpeichert(), in the order name, price,
        // dial-up fee, base fee.
        for (int f = 0; f < 4; ++f)
            QTest::addRow("Feld %d", f) << f;
    }
    void returnSpeichert() {
        QFETCH(int, feld);
        starten();
        d->NewTarif->click();
        eingeben("Mond", "2,9", "6", "15");
        QLineEdit* felder[] = {d->EName, d->EPreis, d->EEinwahl, d->EGrundpreis};
        QTest::keyClick(felder[feld], Qt::Key_Return);
        QCOMPARE(zeilen(d->TarifList), QStringList{"Mond"});
        QCOMPARE(e->z.Tarife.tarif(1).Preis, 2.9);
        // Slot 2 still being free shows that one key press stored once. If both the field and a
        // default button had acted on the same Return, a second copy could have landed here.
        QVERIFY(e->z.Tarife.tarif(2).frei());
        QVERIFY(e->plattform.dialoge.gezeigt.isEmpty());
    }

    void geloeschterSlotWirdWiederBelegt() {
        // Each price equals its slot number, so a mix-up of slots would show in the amounts too.
        for (int i = 1; i <= 5; ++i)
            e->tarifAnlegen(i, qPrintable(QStringLiteral("T%1").arg(i)), i);
        e->benutzerAnlegen(1, "Standardbenutzer", 3);
        starten();
        // A copy by value, so it still holds the old amounts after slot 3 has been emptied and
        // filled again.
        const TTarif inKraft = e->z.AktuellerTarif;
        QCOMPARE(TarifName(inKraft), QStringLiteral("T3"));
        QCOMPARE(markiert(d->TarifList), 2);

        d->DeleteTarif->click();
        QVERIFY(e->z.Tarife.tarif(3).frei());
        QCOMPARE(e->z.Tarife.tarif(3).Preis, 0.0);
        for (int i : {1, 2, 4, 5})
            QCOMPARE(TarifName(e->z.Tarife.tarif(i)), QStringLiteral("T%1").arg(i));
        QCOMPARE(zeilen(d->TarifList), (QStringList{"T1", "T2", "T4", "T5"}));
        // Deleting empties the slot but leaves the user's number at 3, which now points to a free
        // slot.
        QCOMPARE(int(e->z.Angemeldeter().Tarif), 3);
        QCOMPARE(TarifName(e->z.AktuellerTarif),
                 QStringLiteral("T3")); // untouched until chosen again

        d->NewTarif->click();
        eingeben("Neu", "2,9", "6", "15");
        d->OKBtn->click();
        // Slot 3 is the lowest free one, so the new tariff goes there and not to slot 6.
        QCOMPARE(TarifName(e->z.Tarife.tarif(3)), QStringLiteral("Neu"));
        QCOMPARE(e->z.Tarife.tarif(3).Preis, 2.9);
        QCOMPARE(e->z.Tarife.tarif(3).Einwahl, 6.0);
        QCOMPARE(e->z.Tarife.tarif(3).Grundgebuehr, 15.0);
        // Right after storing, the new name stands at the end of the list although it sits in slot
        // 3. Row order and slot order differ until the list is rebuilt.
        QCOMPARE(zeilen(d->TarifList), (QStringList{"T1", "T2", "T4", "T5", "Neu"}));
        QCOMPARE(sichtbareReiter(d->PageControl1), QStringList{"TabTarife"});
        QCOMPARE(e->z.AktuellerTarif.Preis, inKraft.Preis);

        // Activating the form rebuilds the list by slot number, which moves Neu from row 4 to row
        // 2.
        d->FormActivate();
        QCOMPARE(zeilen(d->TarifList), (QStringList{"T1", "T2", "Neu", "T4", "T5"}));
        QCOMPARE(markiert(d->TarifList), 2); // the user's slot 3 holds the new tariff now
        QVERIFY(e->texte().isEmpty());
    }

    void langerNameWirdGekuerzt() {
        starten();
        const QString lang =
            QStringLiteral("Sechzig Zeichen lang ist dieser Tarifname, ganz genau so la.");
        // Guards the test data itself: the name has to be longer than the 50 characters that are
        // kept, or the cut below would prove nothing.
        QCOMPARE(lang.size(), 60);
        d->NewTarifClick();
        eingeben(lang, "1", "0", "0");
        d->OKBtnClick();
        QCOMPARE(TarifName(e->z.Tarife.tarif(1)), lang.left(50));
        // The list shows the shortened name, the same text that the slot holds, and not what was
        // typed.
        QCOMPARE(zeilen(d->TarifList), QStringList{lang.left(50)});
    }

    void gleicheNamenWirkenAufDenUnteren() {
        // Both tariffs have the same name and differ in price, 1 in slot 2 and 4 in slot 4, so the
        // price tells which one was hit.
        e->tarifAnlegen(2, "Tele", 1);
        e->tarifAnlegen(4, "Tele", 4);
        starten();
        QCOMPARE(zeilen(d->TarifList), (QStringList{"Tele", "Tele"}));

        // Row 1 belongs to slot 4, yet choosing, editing and deleting all act on slot 2, the
        // lowest slot with that name. Code that maps a row to a slot has to keep this in mind.
        d->TarifList->setCurrentRow(1);
        d->SelectTarif->click();
        QCOMPARE(int(e->z.Angemeldeter().Tarif), 2);
        QCOMPARE(e->z.AktuellerTarif.Preis, 1.0);

        d->TarifList->setCurrentRow(1);
        d->EditTarif->click();
        QCOMPARE(d->EPreis->text(), QStringLiteral("1"));
        d->EPreis->setText("1,25");
        d->OKBtn->click();
        QCOMPARE(e->z.Tarife.tarif(2).Preis, 1.25);
        QCOMPARE(e->z.Tarife.tarif(4).Preis, 4.0);

        // The row is set anew before each action, so the test does not depend on what storing did
        // to the selection.
        d->TarifList->setCurrentRow(1);
        d->DeleteTarif->click();
        QVERIFY(e->z.Tarife.tarif(2).frei());
        // Slot 4 outlives the deletion, although its row was the marked one.
        QCOMPARE(TarifName(e->z.Tarife.tarif(4)), QStringLiteral("Tele"));
    }

    // After an edit is stored, the entry page is gone: Ctrl+Tab, Return and
    // the accessibility interface find only the list, also when the dialog
    // is opened again, and no tariff is overwritten.
    void verborgeneEingabeUnerreichbar() {
        e->tarifAnlegen(3, "Ortstarif Köln", 2.5, 6, 15);
        e->benutzerAnlegen(1, "Standardbenutzer", 3);
        starten();
        d->show();
        d->EditTarif->click();
        d->EName->setFocus();
        QTest::keyClick(d->EName, Qt::Key_Return);
        QCOMPARE(sichtbareReiter(d->PageControl1), QStringList{"TabTarife"});
        // Checked after each press and not just at the end: with two tabs left, an even number of
        // presses would come back to the list and hide the mistake.
        for (int i = 0; i < 3; ++i) {
            QTest::keyClick(d->PageControl1, Qt::Key_Tab, Qt::ControlModifier);
            QCOMPARE(d->PageControl1->currentWidget(), d->TabTarife);
        }
        // Puts a different name into the hidden field. If Return on the dialog still reached the
        // OK button, slot 3 would now become Bonn.
        d->EName->setText(QStringLiteral("Ortstarif Bonn"));
        QTest::keyClick(d, Qt::Key_Return);
        QCOMPARE(TarifName(e->z.Tarife.tarif(3)), QStringLiteral("Ortstarif Köln"));

        d->close();
        e->oeffnen();
        d->show();
        QCOMPARE(sichtbareReiter(d->PageControl1), QStringList{"TabTarife"});
        QAccessibleInterface* reiter = QAccessible::queryAccessibleInterface(d->PageControl1);
        QVERIFY(reiter);
        QStringList namen;
        // A std::function and not a plain lambda, because the walk calls itself for the children
        // of each element.
        std::function<void(QAccessibleInterface*)> sammeln = [&](QAccessibleInterface* i) {
            for (int k = 0; k < i->childCount(); ++k) {
                QAccessibleInterface* kind = i->child(k);
                // Collects the tabs as a screen reader would find them; a tab that is merely out
                // of sight but still exposed would add a second name.
                if (kind->role() == QAccessible::PageTab) namen << kind->text(QAccessible::Name);
                sammeln(kind);
            }
        };
        sammeln(reiter);
        QCOMPARE(namen, QStringList{"Tarife"});
    }

    void bearbeitenBehaeltSlot() {
        e->tarifAnlegen(3, "Alt", 2.5, 6, 15);
        e->tarifAnlegen(7, "Sieben");
        // The user's tariff decides which row is marked on opening, and so which tariff the edit
        // button takes.
        e->benutzerAnlegen(1, "Standardbenutzer", 3);
        starten();
        d->EditTarif->click();
        QCOMPARE(modus(), QStringLiteral("Tarif bearbeiten"));
        QCOMPARE(d->PageControl1->currentWidget(), d->TabNewTarif);
        QCOMPARE(sichtbareReiter(d->PageControl1), (QStringList{"TabTarife", "TabNewTarif"}));
        QCOMPARE(d->EName->text(), QStringLiteral("Alt"));
        // The stored 2.5 comes back with a decimal comma, in the form the field accepts when it is
        // stored again.
        QCOMPARE(d->EPreis->text(), QStringLiteral("2,5"));
        QCOMPARE(d->EEinwahl->text(), QStringLiteral("6"));
        QCOMPARE(d->EGrundpreis->text(), QStringLiteral("15"));

        eingeben("Zeta", "3,75", "0", "12,5");
        d->OKBtn->click();
        QCOMPARE(TarifName(e->z.Tarife.tarif(3)), QStringLiteral("Zeta"));
        QCOMPARE(e->z.Tarife.tarif(3).Preis, 3.75);
        QCOMPARE(e->z.Tarife.tarif(3).Grundgebuehr, 12.5);
        QCOMPARE(int(e->z.Angemeldeter().Tarif), 3);
        // The edited name takes the place of the old one in row 0; no further row appears and the
        // mark stays.
        QCOMPARE(zeilen(d->TarifList), (QStringList{"Zeta", "Sieben"}));
        QCOMPARE(markiert(d->TarifList), 0);
        // The running charge keeps the tariff as it was chosen.
        QCOMPARE(TarifName(e->z.AktuellerTarif), QStringLiteral("Alt"));
        QCOMPARE(e->z.AktuellerTarif.Preis, 2.5);
        // Choosing the tariff again copies the edited slot into AktuellerTarif, which raises the
        // price in force from 2.5 to 3.75.
        d->SelectTarif->click();
        QCOMPARE(e->z.AktuellerTarif.Preis, 3.75);
        // The main window's month line takes the new base fee at once.
        QCOMPARE(e->haupt->Label1->text(), QStringLiteral("Diesen Monat: 12,5 DM"));
    }

    void zahlenfelder_data() {
        QTest::addColumn<bool>("neu");
        QTest::addColumn<QString>("preis");
        QTest::addColumn<QString>("grund");
        // "ausnahme" is expected for text that is not a number in German notation, "nachricht" for
        // input that is refused for its value: NaN, negative or too large.
        QTest::addColumn<QString>("box");    // how the refusal is shown
        QTest::addColumn<QString>("fehler"); // empty: stored
        QTest::newRow("neu Komma") << true << "7,5"
                                   << "0"
                                   << ""
                                   << "";
        QTest::newRow("neu Punkt") << true << "7.5"
                                   << "0"
                                   << "ausnahme"
                                   << "'7.5' ist kein gültiger Fließkommawert";
        // The bad value sits in the last field while name and price are fine. It catches code that
        // writes field by field and stops halfway, leaving half a tariff behind.
        QTest::newRow("neu letztes Feld") << true << "7,5"
                                          << "x"
                                          << "ausnahme"
                                          << "'x' ist kein gültiger Fließkommawert";
        QTest::newRow("bearbeiten Komma") << false << "7,5"
                                          << "12,5"
                                          << ""
                                          << "";
        QTest::newRow("bearbeiten Punkt") << false << "7.5"
                                          << "0"
                                          << "ausnahme"
                                          << "'7.5' ist kein gültiger Fließkommawert";
        // Kept apart from the 'x' case: NaN gets a message that names the field, not the
        // conversion error.
        QTest::newRow("neu nan") << true << "NaN"
                                 << "0"
                                 << "nachricht"
                                 << "Der Wert 'NaN' bei \"Preis / Minute\" ist keine Zahl. Bitte "
                                    "geben Sie einen Betrag ein.";
        QTest::newRow("bearbeiten negativ")
            << false << "7,5"
            << "-1"
            << "nachricht"
            << "Der Wert '-1' bei \"Grundgebühr / Monat\" ist negativ. Bitte geben Sie einen "
               "Betrag von 0 oder mehr ein.";
        // 250000 lies above the limit of 100000 that the message states.
        QTest::newRow("neu zu gross") << true << "250000"
                                      << "0"
                                      << "nachricht"
                                      << "Der Wert '250000' bei \"Preis / Minute\" ist zu groß. "
                                         "Erlaubt sind höchstens 100000 Pf.";
    }
    void zahlenfelder() {
        QFETCH(bool, neu);
        QFETCH(QString, preis);
        QFETCH(QString, grund);
        QFETCH(QString, box);
        QFETCH(QString, fehler);
        // Slot 1 is taken, so a new tariff belongs in slot 2, while an edit stays in slot 1.
        e->tarifAnlegen(1, "Da", 1, 2, 3);
        // Marks row 0 on opening; without a marked row EditTarifClick() would end in the index
        // error that keineMarkierung() checks.
        e->benutzerAnlegen(1, "Standardbenutzer", 1);
        starten();
        const auto vorher = tabelle(e->z.Tarife);
        if (neu)
            d->NewTarifClick();
        else
            d->EditTarifClick();
        eingeben("Eingabe", preis, "6", grund);
        d->OKBtnClick();
        if (fehler.isEmpty()) {
            const int slot = neu ? 2 : 1;
            QCOMPARE(TarifName(e->z.Tarife.tarif(slot)), QStringLiteral("Eingabe"));
            QCOMPARE(e->z.Tarife.tarif(slot).Preis, 7.5);
            QCOMPARE(e->z.Tarife.tarif(slot).Einwahl, 6.0);
            QCOMPARE(e->texte(), QStringList());
            // The accepted rows end here; everything below concerns refused input.
            return;
        }
        QCOMPARE(e->plattform.dialoge.gezeigt.size(), 1);
        QCOMPARE(e->plattform.dialoge.gezeigt[0].art, box);
        QCOMPARE(e->texte(), QStringList{fehler});
        // Nothing at all is stored, the page stays open with the texts as typed,
        // and a second OK cannot leave a second copy behind.
        QVERIFY(tabelle(e->z.Tarife) == vorher);
        QCOMPARE(zeilen(d->TarifList), QStringList{"Da"});
        QCOMPARE(d->PageControl1->currentWidget(), d->TabNewTarif);
        // The text stays as typed, so the user can correct it instead of entering it again.
        QCOMPARE(d->EPreis->text(), preis);
        d->OKBtnClick();
        QVERIFY(tabelle(e->z.Tarife) == vorher);
        // Corrects both amounts, whichever of them was wrong, so this last OK has to succeed.
        d->EPreis->setText("7,5");
        d->EGrundpreis->setText("0");
        d->OKBtnClick();
        // Three clicks on OK, two refused and one accepted, leave exactly one entry of that name,
        // for a new tariff as well as for an edit.
        QCOMPARE(TarifNamen(e->z.Tarife).count(QStringLiteral("Eingabe")), 1);
        QCOMPARE(sichtbareReiter(d->PageControl1), QStringList{"TabTarife"});
    }

    // A name that would be lost (empty), could not be told apart in the list
    // or stored as typed: a message, nothing stored, the page stays to fix it.
    void namenImEintrag_data() {
        QTest::addColumn<bool>("neu");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("meldung");
        const QString leer =
            QStringLiteral("Der Tarif braucht einen Namen. Bitte geben Sie einen Namen ein.");
        const QString vergeben = QStringLiteral("Es gibt schon einen Tarif mit dem Namen \"Dort\". "
                                                "Bitte wählen Sie einen anderen Namen.");
        // Every bad name runs through both ways of entry, which makes eight rows out of four
        // names.
        for (const bool neu : {true, false}) {
            const char* modus = neu ? "neu " : "bearbeiten ";
            QTest::addRow("%sleer", modus) << neu << "" << leer;
            // A single space counts as no name and gets the same message as the empty field.
            QTest::addRow("%snur Leerzeichen", modus) << neu << " " << leer;
            // Dort is the name in slot 2, while the edit works on slot 1, so the clash is with
            // another tariff and not with the edited one itself.
            QTest::addRow("%svergeben", modus) << neu << "Dort" << vergeben;
            // The message lists each character that cannot be stored with its code point. The moon
            // lies above U+FFFF and takes two QChar units in a QString, but has to appear as one
            // character, U+1F319.
            QTest::addRow("%sEmoji und Chinesisch", modus)
                << neu << "Mond 🌙 电话"
                << "Der Name \"Mond 🌙 电话\" enthält Zeichen, die nicht gespeichert werden "
                   "können: \"🌙\" (U+1F319), \"电\" (U+7535), \"话\" (U+8BDD). Bitte wählen "
                   "Sie einen anderen Namen.";
        }
    }
    void namenImEintrag() {
        QFETCH(bool, neu);
        QFETCH(QString, name);
        QFETCH(QString, meldung);
        e->tarifAnlegen(1, "Da", 1, 2, 3);
        e->tarifAnlegen(2, "Dort", 4, 5, 6);
        e->benutzerAnlegen(1, "Standardbenutzer", 1);
        starten();
        const auto vorher = tabelle(e->z.Tarife);
        if (neu)
            d->NewTarifClick();
        else
            d->EditTarifClick();
        eingeben(name, "7,5", "6", "0");
        d->OKBtn->click();
        QCOMPARE(e->plattform.dialoge.gezeigt.size(), 1);
        QCOMPARE(e->plattform.dialoge.gezeigt[0].art, QStringLiteral("nachricht"));
        QCOMPARE(e->texte(), QStringList{meldung});
        QVERIFY(tabelle(e->z.Tarife) == vorher);
        QCOMPARE(zeilen(d->TarifList), (QStringList{"Da", "Dort"}));
        QCOMPARE(d->PageControl1->currentWidget(), d->TabNewTarif);
        // The refused name stays in the field, even where it cannot be stored.
        QCOMPARE(d->EName->text(), name);

        d->EName->setText("Mond");
        d->OKBtn->click();
        // With slots 1 and 2 taken, a new tariff goes to slot 3 and an edit back to slot 1; slot 2
        // must be unchanged in both cases.
        QCOMPARE(TarifName(e->z.Tarife.tarif(neu ? 3 : 1)), QStringLiteral("Mond"));
        QCOMPARE(e->z.Tarife.tarif(neu ? 3 : 1).Preis, 7.5);
        QCOMPARE(TarifName(e->z.Tarife.tarif(2)), QStringLiteral("Dort"));
        QCOMPARE(sichtbareReiter(d->PageControl1), QStringList{"TabTarife"});
    }

    void abbrechenSpeichertNichts() {
        e->tarifAnlegen(1, "Da");
        e->benutzerAnlegen(1, "Standardbenutzer", 1);
        starten();
        const auto vorher = tabelle(e->z.Tarife);
        // Runs the same cancel through both entry points by pointer to member; the second round
        // also shows that the first one left the dialog usable.
        for (auto oeffnen : {&TForm2::NewTarifClick, &TForm2::EditTarifClick}) {
            (d->*oeffnen)();
            eingeben("Anders", "9", "9", "9");
            d->AbortBtn->click();
            QVERIFY(tabelle(e->z.Tarife) == vorher);
            QCOMPARE(sichtbareReiter(d->PageControl1), QStringList{"TabTarife"});
        }
    }

    void alleLoeschen_data() {
        // antworten holds the replies in the order of the questions, fragen the number of
        // questions that must have been asked by then. A No to the first question means that the
        // second is not asked.
        QTest::addColumn<QVariantList>("antworten");
        QTest::addColumn<int>("fragen");
        QTest::addColumn<bool>("geloescht");
        QTest::newRow("Nein") << QVariantList{false} << 1 << false;
        QTest::newRow("Ja dann Nein") << QVariantList{true, false} << 2 << false;
        QTest::newRow("Ja und Ja") << QVariantList{true, true} << 2 << true;
    }
    void alleLoeschen() {
        QFETCH(QVariantList, antworten);
        QFETCH(int, fragen);
        QFETCH(bool, geloescht);
        e->tarifAnlegen(1, "Eins");
        // Slot 50 leaves a wide gap after slot 1, so deleting has to go through the table and not
        // stop at the first free slot.
        e->tarifAnlegen(50, "Fuenfzig");
        e->benutzerAnlegen(1, "Standardbenutzer", 50);
        starten();
        const auto vorher = tabelle(e->z.Tarife);
        // The replies are queued before the click, because click() returns only after the whole
        // exchange of questions is over.
        for (const QVariant& a : antworten)
            e->plattform.dialoge.antworten.push_back(a);
        d->DeleteAllTarifs->click();

        const auto& gezeigt = e->plattform.dialoge.gezeigt;
        QCOMPARE(gezeigt[0].art, QStringLiteral("bestaetigung"));
        QCOMPARE(gezeigt[0].text, QStringLiteral("Wollen Sie alle Tarife löschen? Dieser Schritt "
                                                 "kann nicht rückgängig gemacht werden!"));
        // The second question has its own kind, a warning instead of a confirmation, so the two
        // cannot be swapped unnoticed.
        if (fragen == 2) {
            QCOMPARE(gezeigt[1].art, QStringLiteral("warnung"));
            QCOMPARE(gezeigt[1].text, QStringLiteral("ACHTUNG! Sollen alle Tarifangaben "
                                                     "unwiederruflich gelöscht werden?"));
        }
        if (!geloescht) {
            QCOMPARE(gezeigt.size(), fragen);
            QVERIFY(tabelle(e->z.Tarife) == vorher);
            QCOMPARE(d->TarifList->count(), 2);
            return;
        }
        // Two questions and the closing notice make three entries.
        QCOMPARE(gezeigt.size(), 3);
        QCOMPARE(gezeigt[2].text, QStringLiteral("Es wurden alle Tarife gelöscht"));
        QCOMPARE(FreierTarif(e->z.Tarife), 1);
        QVERIFY(TarifNamen(e->z.Tarife).isEmpty());
        QCOMPARE(d->TarifList->count(), 0);
        // As with a single deletion, the user's number and the tariff in force survive; only the
        // table is emptied.
        QCOMPARE(int(e->z.Angemeldeter().Tarif), 50);
        QCOMPARE(TarifName(e->z.AktuellerTarif), QStringLiteral("Fuenfzig"));
    }

    void leereListe_data() {
        QTest::addColumn<QString>("knopf");
        // These are the object names of the buttons, which leereListe() hands to findChild();
        // renaming a button means changing them here too.
        for (const char* k : {"EditTarif", "DeleteTarif", "SelectTarif"})
            QTest::newRow(k) << k;
    }
    void leereListe() {
        QFETCH(QString, knopf);
        starten();
        d->findChild<QPushButton*>(knopf)->click();
        // An empty list gets its own message, unlike a filled list without a marked row, which
        // gives the index error in keineMarkierung().
        QCOMPARE(e->texte(), QStringList{kKeinTarif});
        QCOMPARE(sichtbareReiter(d->PageControl1), QStringList{"TabTarife"});
        QCOMPARE(int(e->z.Angemeldeter().Tarif), 0);
    }

    // Same three buttons, but now with tariffs in the list and none marked.
    void keineMarkierung_data() { leereListe_data(); }
    void keineMarkierung() {
        QFETCH(QString, knopf);
        e->tarifAnlegen(1, "Eins");
        e->tarifAnlegen(2, "Zwei");
        starten();
        QCOMPARE(markiert(d->TarifList), -1);
        const auto vorher = tabelle(e->z.Tarife);
        d->findChild<QPushButton*>(knopf)->click();
        QCOMPARE(e->plattform.dialoge.gezeigt.size(), 1);
        QCOMPARE(e->plattform.dialoge.gezeigt[0].art, QStringLiteral("ausnahme"));
        QCOMPARE(e->texte(), QStringList{kIndex});
        QVERIFY(tabelle(e->z.Tarife) == vorher);
        QCOMPARE(int(e->z.Angemeldeter().Tarif), 0);
        // The tariff in force stays empty too, so the failed choice has not changed half of the
        // state.
        QVERIFY(e->z.AktuellerTarif.Name.leer());
        // The entry page does not open on fields that belong to no slot.
        QCOMPARE(sichtbareReiter(d->PageControl1), QStringList{"TabTarife"});
    }

    void waehlenUndSchliessen() {
        for (int i = 1; i <= 8; ++i)
            e->tarifAnlegen(i, qPrintable(QStringLiteral("T%1").arg(i)), i);
        starten();
        // Slots 1 to 8 are filled without gaps, so row 6 is slot 7, whose price is 7.
        d->TarifList->setCurrentRow(6);
        d->SelectTarif->click();
        QCOMPARE(int(e->z.Angemeldeter().Tarif), 7);
        QCOMPARE(TarifName(e->z.AktuellerTarif), QStringLiteral("T7"));
        QCOMPARE(e->z.AktuellerTarif.Preis, 7.0);
        QVERIFY(e->texte().isEmpty());
        QVERIFY(!datenDatei()); // reaches the file when the dialog closes

        d->SchliessenBtn1->click();
        QVERIFY(e->texte().isEmpty());
        QVERIFY(!d->isVisible());
        // The choice made in memory has now reached the data file, written by closing the dialog.
        QCOMPARE(int(datenDatei()->benutzer(1).Tarif), 7);
        QCOMPARE(dateiGroesse(TarifePfad()), qint64(kTarifeGroesse));

        // Closing the main window afterwards must leave the tariff file at its full size as well.
        e->haupt->FormClose();
        QCOMPARE(dateiGroesse(TarifePfad()), qint64(kTarifeGroesse));
    }

    void erinnerungBeimSchliessen_data() {
        QTest::addColumn<QString>("knopf");
        QTest::addColumn<int>("tarif");
        QTest::addColumn<bool>("erinnert");
        // The reminder depends on two things: the close button of the Tarife page and a user
        // without a tariff number.
        QTest::newRow("Tarife ohne Tarif") << "SchliessenBtn1" << 0 << true;
        // Slot 9 is empty in this test, but the number is not 0, and that is enough to keep the
        // reminder away.
        QTest::newRow("Tarife mit freiem Slot") << "SchliessenBtn1" << 9 << false;
        QTest::newRow("Benutzer ohne Tarif") << "SchliessenBtn2" << 0 << false;
        QTest::newRow("Programm ohne Tarif") << "SchliessenBtn3" << 0 << false;
    }
    void erinnerungBeimSchliessen() {
        QFETCH(QString, knopf);
        QFETCH(int, tarif);
        QFETCH(bool, erinnert);
        e->benutzerAnlegen(1, "Standardbenutzer", tarif);
        starten();
        // A button is reached on its own page.
        e->knoten(knopf == "SchliessenBtn2" ? 2 : knopf == "SchliessenBtn3" ? 1 : 0);
        d->findChild<QPushButton*>(knopf)->click();
        QCOMPARE(e->texte(),
                 erinnert ? QStringList{"Es ist kein Tarif aktiviert! Bitte wählen Sie einen mit "
                                        "dem Button \"Tarif wählen\""}
                          : QStringList{});
        // The reminder informs but does not hold the dialog back: it closes and the data file is
        // written in all four cases.
        QVERIFY(!d->isVisible());
        QVERIFY(datenDatei());
    }

    void klickInFeldMarkiertAlles() {
        e->tarifAnlegen(1, "Eins", 2.5);
        e->benutzerAnlegen(1, "Standardbenutzer", 1);
        starten();
        d->EditTarifClick();
        for (QLineEdit* feld : {d->EName, d->EPreis, d->EEinwahl, d->EGrundpreis}) {
            // The click lands two pixels from the left edge. A plain click there would just place
            // the cursor, so a full selection shows that the field marks its text itself.
            QTest::mouseClick(feld, Qt::LeftButton, {}, QPoint(2, feld->height() / 2));
            QCOMPARE(feld->selectedText(), feld->text());
        }
        QCOMPARE(d->TarifNameLabel->text(), QStringLiteral("Name des Tarifs:"));
        QCOMPARE(d->Label3->text(), QStringLiteral("Grundgebühr / Monat:"));
    }
};

QTEST_MAIN(SettingsTarifeTest)
#include "test_settings_tarife.moc"
