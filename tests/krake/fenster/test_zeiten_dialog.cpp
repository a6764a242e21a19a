// The table of time bands: what it refuses, what it hands back, and how the
// tariff entry page stores it with the tariff.
#include "SettingsTestHilfe.h"
#include "ZeitenDialog.h"

#include <QCheckBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLocale>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>

using namespace kk;
using namespace kk::test;

namespace {

// Tests the table of time bands on its own, then as the tariff entry page uses it. The first class
// fills a dialog through Setzen, edits the cells as a user would, and presses OK: good input comes
// back from Ergebnis, bad input brings one message and leaves the old bands. The second class
// follows the bands onward: the page holds them until its own OK puts them into Tarifzeiten under
// the tariff's number, and AktuelleZeiten has them only after the tariff is chosen again. Both
// start from two bands or fewer and get fresh state before each test.
TarifZeiten zweiBaender() {
    TarifZeiten z;
    z.feiertageWieSonntag = true;
    // The first number is a set of weekdays, bit 0 being Monday: 0x1f sets bits 0 to 4, Monday to
    // Friday. The times are minutes since midnight, so 9 * 60 = 540 shows as 09:00.
    Zeitband tag{0x1f, 9 * 60, 18 * 60, 12.5, {}};
    // An extra key the table has no column for; it must survive the trip through the dialog.
    tag.weitere.insert(QStringLiteral("notiz"), QStringLiteral("von Hand"));
    // 0x60 sets bits 5 and 6, Saturday and Sunday. The hours cover those of the first band, but
    // the two share no day, so this is valid input. The end 24 * 60 = 1440 means the end of the
    // day.
    z.zeiten = {tag, Zeitband{0x60, 0, 24 * 60, 4, {}}};
    return z;
}

} // namespace

class ZeitenDialogTest : public QObject {
    Q_OBJECT
    std::unique_ptr<TestPlattform> p;

private slots:
    // Prices are typed and expected with a decimal comma, as in "12,5".
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }
    // A new platform for each test and each data row, so the list of shown messages starts empty
    // and can be counted.
    void init() { p = std::make_unique<TestPlattform>(); }
    void cleanup() { p.reset(); }

    void zeigtUndGibtZurueck() {
        TZeitenDialog d;
        d.Setzen(QStringLiteral("Ortstarif"), zweiBaender());
        QCOMPARE(d.windowTitle(), QStringLiteral("Tageszeiten - Ortstarif"));
        QTableWidget* t = d.ZeitenTabelle;
        QCOMPARE(t->rowCount(), 2);
        // Columns 0 to 6 are the weekdays. Column 4 is the last bit set in 0x1f, column 5 the
        // first one clear.
        QCOMPARE(t->item(0, 4)->checkState(), Qt::Checked);
        QCOMPARE(t->item(0, 5)->checkState(), Qt::Unchecked);
        QCOMPARE(t->item(0, TZeitenDialog::kSpalteVon)->text(), QStringLiteral("09:00"));
        QCOMPARE(t->item(1, TZeitenDialog::kSpalteBis)->text(), QStringLiteral("24:00"));
        QCOMPARE(t->item(0, TZeitenDialog::kSpaltePreis)->text(), QStringLiteral("12,5"));
        QVERIFY(d.FeiertageBox->isChecked());

        d.NeueZeileBtnClick();
        QCOMPARE(t->rowCount(), 3);
        QCOMPARE(t->item(2, TZeitenDialog::kSpalteVon)->text(), QStringLiteral("09:00"));
        // Deleting works on the current row, so the new row is made current first; otherwise one
        // of the two given bands could go.
        t->setCurrentCell(2, 0);
        d.ZeileLoeschenBtnClick();
        QCOMPARE(t->rowCount(), 2);
        t->item(0, TZeitenDialog::kSpaltePreis)->setText(QStringLiteral("11"));
        d.FeiertageBox->setChecked(false);
        d.OKBtnClick();
        QCOMPARE(d.result(), int(QDialog::Accepted));
        QVERIFY(p->dialoge.gezeigt.isEmpty());
        const TarifZeiten& e = d.Ergebnis();
        QCOMPARE(e.zeiten.size(), size_t(2));
        QCOMPARE(e.zeiten[0].preis, 11.0);
        // The price of this row was edited and a row was added and removed meanwhile, yet the
        // extra key is still with its band.
        QCOMPARE(e.zeiten[0].weitere.value(QStringLiteral("notiz")).toString(),
                 QStringLiteral("von Hand"));
        QVERIFY(!e.feiertageWieSonntag);
    }

    // Bad input: a German message, the cell marked, nothing taken.
    void weistZurueck_data() {
        QTest::addColumn<int>("zeile");
        QTest::addColumn<int>("spalte");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("meldung");
        // The row index counts from 0, the message from 1: index 0 is "Zeile 1".
        QTest::newRow("uhrzeit") << 0 << int(TZeitenDialog::kSpalteVon) << "9 Uhr"
                                 << "„9 Uhr“ bei „Von“ in Zeile 1 ist keine Uhrzeit";
        QTest::newRow("bis 25:00") << 1 << int(TZeitenDialog::kSpalteBis) << "25:00"
                                   << "„25:00“ bei „Bis“ in Zeile 2";
        QTest::newRow("preis") << 1 << int(TZeitenDialog::kSpaltePreis) << "vier"
                               << "Der Preis „vier“ in Zeile 2 ist keine Zahl";
        QTest::newRow("negativ") << 0 << int(TZeitenDialog::kSpaltePreis) << "-0,5"
                                 << "ist negativ";
        // The text equals what the cell already holds. The overlap comes from the Monday tick set
        // in the test: row 2 then runs from 0 to 1440 on Monday, across 540 to 1080 of row 1.
        QTest::newRow("ueberschneidung") << 1 << int(TZeitenDialog::kSpalteVon) << "00:00"
                                         << "Die Zeilen 1 und 2 überschneiden sich";
    }
    void weistZurueck() {
        QFETCH(int, zeile);
        QFETCH(int, spalte);
        QFETCH(QString, text);
        QFETCH(QString, meldung);
        TZeitenDialog d;
        d.Setzen(QStringLiteral("T"), zweiBaender());
        // The case is picked by its expected message, so a new wording of that message must be
        // changed here as well.
        if (meldung.contains(QStringLiteral("überschneiden")))
            d.ZeitenTabelle->item(1, 0)->setCheckState(Qt::Checked); // Monday in both rows
        d.ZeitenTabelle->item(zeile, spalte)->setText(text);
        d.OKBtnClick();
        // Rejected is also the result of a dialog nobody has closed; the single message checked
        // next shows that OK refused the input.
        QCOMPARE(d.result(), int(QDialog::Rejected));
        QCOMPARE(p->dialoge.gezeigt.size(), 1);
        QVERIFY2(p->dialoge.gezeigt[0].text.contains(meldung),
                 qPrintable(p->dialoge.gezeigt[0].text));
        // The cursor goes to the faulty row; for an overlap that is the later of the two.
        QCOMPARE(d.ZeitenTabelle->currentRow(), zeile);
        // The price from Setzen is still there, even in the case where the cell reads "vier".
        QCOMPARE(d.Ergebnis().zeiten[1].preis, 4.0);
    }

    void keinWochentag() {
        TZeitenDialog d;
        d.Setzen(QStringLiteral("T"), zweiBaender());
        // Saturday and Sunday are the only days of the second band, so clearing both leaves it
        // without any.
        d.ZeitenTabelle->item(1, 5)->setCheckState(Qt::Unchecked);
        d.ZeitenTabelle->item(1, 6)->setCheckState(Qt::Unchecked);
        d.OKBtnClick();
        QCOMPARE(d.result(), int(QDialog::Rejected));
        QCOMPARE(p->dialoge.texte(),
                 QStringList{QStringLiteral("In Zeile 2 ist kein Wochentag gewählt. Bitte "
                                            "wählen Sie mindestens einen Tag.")});
    }
};

// The entry page keeps the bands until its own OK stores them with the tariff.
class TarifSeiteZeitenTest : public QObject {
    Q_OBJECT
    std::unique_ptr<Einstellungen> e;
    // Borrowed from e, and valid only while e lives.
    TForm2* d = nullptr;

    // Opens the band dialog from the entry page; `tun` runs inside it.
    void zeitenBearbeiten(const std::function<void(TZeitenDialog&)>& tun) {
        // A failed QVERIFY inside the lambda leaves only the lambda. This flag stays false then,
        // and the check after the click ends the helper too.
        bool gelaufen = false;
        // Queued before the click, because the click does not return until the band dialog closes;
        // the timer fires in that dialog's own event loop.
        QTimer::singleShot(0, d, [&] {
            auto* z = d->findChild<TZeitenDialog*>();
            QVERIFY(z && z->isVisible());
            tun(*z);
            gelaufen = true;
            // If tun left the dialog open, say because OK was refused, it is closed here;
            // otherwise the click would never return.
            if (z->isVisible()) z->reject();
        });
        d->TageszeitenBtn->click();
        QVERIFY(gelaufen);
    }

private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }
    void init() {
        e = std::make_unique<Einstellungen>();
        // Number 2 stays unused, so list row 1 is tariff 3: rows and tariff numbers are not the
        // same.
        e->tarifAnlegen(1, "Ortstarif", 6);
        e->tarifAnlegen(3, "Fern", 20);
        e->benutzerAnlegen(1, "Standardbenutzer", 1);
        e->starten();
        d = e->dlg;
        e->oeffnen();
    }
    void cleanup() {
        e.reset();
        d = nullptr;
    }

    void okSpeichertAbbrechenVerwirft() {
        QCOMPARE(d->TageszeitenBtn->text(), QStringLiteral("Tageszeiten …"));
        d->TarifList->setCurrentRow(0);
        d->EditTarifClick();
        zeitenBearbeiten([](TZeitenDialog& z) {
            z.NeueZeileBtnClick();
            z.ZeitenTabelle->item(0, TZeitenDialog::kSpaltePreis)->setText(QStringLiteral("3,5"));
            z.OKBtnClick();
        });
        QVERIFY(!e->z.Tarifzeiten.zu(1).hatZeiten()); // not before the tariff's OK
        d->AbortBtnClick();
        QVERIFY(!e->z.Tarifzeiten.zu(1).hatZeiten());

        // No row is selected again: row 0 has to stay current after the abort.
        d->EditTarifClick();
        zeitenBearbeiten([](TZeitenDialog& z) {
            QCOMPARE(z.ZeitenTabelle->rowCount(), 0); // the dropped entry is gone
            z.NeueZeileBtnClick();
            z.ZeitenTabelle->item(0, TZeitenDialog::kSpaltePreis)->setText(QStringLiteral("3,5"));
            z.OKBtnClick();
        });
        d->EName->setText(QStringLiteral("Stadt")); // renaming keeps the bands
        d->OKBtnClick();
        QCOMPARE(e->z.Tarifzeiten.zu(1).zeiten.size(), size_t(1));
        QCOMPARE(e->z.Tarifzeiten.zu(1).zeiten[0].preis, 3.5);
        // Shown in the list; the line's text stays the name.
        QCOMPARE(zeilen(d->TarifList), (QStringList{"Stadt", "Fern"}));
        QVERIFY(!d->TarifList->item(0)->icon().isNull());
        QVERIFY(d->TarifList->item(1)->icon().isNull());
        // A rebuilt list must find the icon again from the stored bands.
        d->TarifListeAufbauen();
        QVERIFY(!d->TarifList->item(0)->icon().isNull());

        // Closing the dialog writes the file; the tariff in force takes the
        // bands when it is chosen again.
        QVERIFY(!e->z.AktuelleZeiten.hatZeiten());
        d->SelectTarifClick();
        QVERIFY(e->z.AktuelleZeiten.hatZeiten());
        d->close();
        const QJsonObject datei = QJsonDocument::fromJson(lesen(TarifzeitenPfad())).object();
        const QJsonObject eintrag = datei.value("tarife").toArray()[0].toObject();
        QCOMPARE(eintrag.value("nummer").toInt(), 1);
        QCOMPARE(eintrag.value("name").toString(), QStringLiteral("Stadt"));
    }

    // A new row starts with the price per minute that the tariff page shows
    // (typed there, not yet stored), so one Return makes no minute free.
    void neueZeileMitDemPreisDerSeite() {
        d->TarifList->setCurrentRow(0);
        d->EditTarifClick();
        d->EPreis->setText(QStringLiteral("7,5"));
        zeitenBearbeiten([](TZeitenDialog& z) {
            z.NeueZeileBtnClick();
            QCOMPARE(z.ZeitenTabelle->item(0, TZeitenDialog::kSpaltePreis)->text(),
                     QStringLiteral("7,5"));
            // Return goes to the table before OK is pressed; the 7.5 stored below shows that it
            // did not change the price.
            QTest::keyClick(z.ZeitenTabelle, Qt::Key_Return);
            z.OKBtnClick();
        });
        d->OKBtnClick();
        QCOMPARE(e->z.Tarifzeiten.zu(1).zeiten.size(), size_t(1));
        QCOMPARE(e->z.Tarifzeiten.zu(1).zeiten[0].preis, 7.5);
    }

    void loeschenNimmtDieZeitenMit() {
        e->z.Tarifzeiten.zu(1) = zweiBaender();
        e->z.Tarifzeiten.zu(3) = zweiBaender();
        d->TarifList->setCurrentRow(0);
        d->DeleteTarifClick();
        QVERIFY(!e->z.Tarifzeiten.zu(1).hatZeiten());
        QVERIFY(e->z.Tarifzeiten.zu(3).hatZeiten());
        // A new tariff in the freed slot starts without bands.
        d->NewTarifClick();
        d->EName->setText(QStringLiteral("Neu"));
        d->OKBtnClick();
        // Proves that the new tariff really took number 1, without which the next check would say
        // nothing about leftover bands.
        QCOMPARE(TarifName(e->z.Tarife.tarif(1)), QStringLiteral("Neu"));
        QVERIFY(!e->z.Tarifzeiten.zu(1).hatZeiten());

        // The answers must be laid down before the click, which asks for them while it runs.
        e->plattform.dialoge.antworten = {true, true};
        d->DeleteAllTarifsClick();
        QVERIFY(!e->z.Tarifzeiten.zu(3).hatZeiten());
    }
};

// Written out because QTEST_MAIN runs one class only. The results are joined with |=, so a failure
// in either class gives a non-zero exit code.
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    int fehler = 0;
    {
        ZeitenDialogTest t;
        fehler |= QTest::qExec(&t, argc, argv);
    }
    {
        TarifSeiteZeitenTest t;
        fehler |= QTest::qExec(&t, argc, argv);
    }
    return fehler;
}
#include "test_zeiten_dialog.moc"
