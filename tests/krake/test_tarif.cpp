// Tariff table operations without a window.
#include "TarifVerwaltung.h"

#include <QLocale>
#include <QTest>

#include <memory>

using namespace kk;

// Checks the tariff functions directly on a TTarife table with slots 1 to 99, where a slot counts
// as used once it has a name. One group of tests covers the way between slots, list rows and
// names; another feeds typed texts to the value and name checks and compares the exact messages;
// the last covers storing and deleting. The table is new for each test and each data row, so no
// test depends on another.
class TarifTest : public QObject {
    Q_OBJECT

    std::unique_ptr<TTarife> tarife;

    // Sets the name alone, which is enough to make the slot used; the prices keep their initial
    // values.
    void anlegen(int slot, const char* name) { tarife->tarif(slot).Name.setzeText(name); }

private slots:
    // Runs once before all tests. With German as the default locale the comma is the decimal mark,
    // which the price texts below count on.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }
    // QTest calls this before each data row as well, so namenPruefen can fill the same slots again
    // for every row.
    void init() { tarife = std::make_unique<TTarife>(); }

    void listeInSlotOrdnungMitLuecken() {
        anlegen(9, "C");
        anlegen(2, "A");
        anlegen(5, "B");
        tarife->tarif(7).Preis = 3; // a free slot whatever its values hold
        // Rows follow the slot number, not the order of creation: slots 9, 2 and 5 were filled in
        // that order, but the list reads 2, 5, 9, which gives rows 0, 1 and 2.
        QCOMPARE(TarifNamen(*tarife), (QStringList{"A", "B", "C"}));
        QCOMPARE(TarifZeile(*tarife, 2), 0);
        QCOMPARE(TarifZeile(*tarife, 5), 1);
        QCOMPARE(TarifZeile(*tarife, 9), 2);
        // 0 and 100 lie outside the table, while 1, 7 and 99 are free slots; both cases answer -1.
        for (int frei : {0, 1, 7, 99, 100})
            QCOMPARE(TarifZeile(*tarife, frei), -1);
    }

    void gleicheNamenStehenFuerDenUnterenSlot() {
        anlegen(4, "Tele");
        anlegen(2, "Tele");
        anlegen(3, "tele");
        // The lowest slot wins, although slot 4 got the name first. The comparison is exact:
        // "tele" is another tariff, and a trailing space finds nothing, which is reported as 0.
        QCOMPARE(TarifVonZeile(*tarife, "Tele"), 2);
        QCOMPARE(TarifVonZeile(*tarife, "tele"), 3);
        QCOMPARE(TarifVonZeile(*tarife, "Tele "), 0);
    }

    void freierSlotIstDerNiedrigste() {
        QCOMPARE(FreierTarif(*tarife), 1);
        for (int i = 1; i <= 99; ++i)
            anlegen(i, "x");
        // With all 99 slots used the answer is 0, which is not a valid slot, so callers have to
        // check for it before writing.
        QCOMPARE(FreierTarif(*tarife), 0);
        // Freeing 42 and 77 leaves two gaps; the lower one must be found.
        tarife->tarif(42).leeren();
        tarife->tarif(77).leeren();
        QCOMPARE(FreierTarif(*tarife), 42);
    }

    void werteLesen_data() {
        QTest::addColumn<QString>("preis");
        QTest::addColumn<QString>("einwahl");
        QTest::addColumn<QString>("grund");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<double>("erwartet"); // Preis when ok
        // The text of the field that failed, exactly as typed; empty when all three are accepted.
        QTest::addColumn<QString>("fehlerhaft");
        QTest::newRow("Komma") << "7,5"
                               << "6"
                               << "15" << true << 7.5 << "";
        // "-0" counts as zero, not as a negative amount.
        QTest::newRow("null") << "0"
                              << "-0"
                              << "0,0" << true << 0.0 << "";
        // The limits themselves are still allowed: 100000 for the first two fields, 1000000 for
        // the third. "1e5" shows that exponent notation is read and equals 100000.
        QTest::newRow("an den Grenzen") << "100000"
                                        << "1e5"
                                        << "1000000" << true << 100000.0 << "";
        // In German numbers the point groups thousands, so "7.5" must be refused rather than read
        // as 75 or as seven and a half.
        QTest::newRow("Punkt ist keine Zahl") << "7.5"
                                              << "6"
                                              << "15" << false << 0.0 << "7.5";
        // An empty field does not stand for 0. The text reported is empty too, so ok is what marks
        // this row as a failure.
        QTest::newRow("leeres Feld") << "1"
                                     << ""
                                     << "15" << false << 0.0 << "";
        // The second and third fields are both wrong; the one further left is reported.
        QTest::newRow("erstes Fehlerfeld zaehlt") << "1"
                                                  << "x"
                                                  << "y" << false << 0.0 << "x";
        QTest::newRow("drittes Feld") << "1"
                                      << "2"
                                      << "15 DM" << false << 0.0 << "15 DM";
    }
    void werteLesen() {
        QFETCH(QString, preis);
        QFETCH(QString, einwahl);
        QFETCH(QString, grund);
        QFETCH(bool, ok);
        QFETCH(double, erwartet);
        QFETCH(QString, fehlerhaft);
        TarifFeldFehler fehler;
        // A marker text: when the values are accepted, the error object must be left untouched.
        fehler.text = QStringLiteral("unberührt");
        const auto werte = TarifWerteLesen({preis, einwahl, grund}, &fehler);
        QCOMPARE(werte.has_value(), ok);
        if (ok) {
            QCOMPARE(werte->preis, erwartet);
            QCOMPARE(fehler.text, QStringLiteral("unberührt"));
        } else {
            QCOMPARE(fehler.art, TarifFeldFehler::Art::KeineZahl);
            QCOMPARE(fehler.text, fehlerhaft);
            QCOMPARE(fehler.meldung, KeinFliesskommawert(fehlerhaft));
        }
        // The loop of rows compares the message with this same function, so its literal wording is
        // pinned here once.
        QCOMPARE(KeinFliesskommawert("7.5"),
                 QStringLiteral("'7.5' ist kein gültiger Fließkommawert"));
    }

    // Values that would charge nonsense: refused with a message
    // naming field and value, and nothing is returned.
    void werteAusserhalb_data() {
        QTest::addColumn<QStringList>("felder"); // Preis, Einwahl, Grundgebuehr
        QTest::addColumn<TarifFeldFehler::Art>("art");
        // Index of the refused field, 0 to 2, in the order of felder.
        QTest::addColumn<int>("feld");
        QTest::addColumn<QString>("meldung");
        using A = TarifFeldFehler::Art;
        // Shared message endings. + binds tighter than <<, so in the rows below the ending is
        // joined to the text before the column value is passed on.
        const QString keineZahl =
            QStringLiteral(" ist keine Zahl. Bitte geben Sie einen Betrag ein.");
        const QString negativ =
            QStringLiteral(" ist negativ. Bitte geben Sie einen Betrag von 0 oder mehr ein.");
        QTest::newRow("nan") << QStringList{"nan", "0", "0"} << A::NichtEndlich << 0
                             << "Der Wert 'nan' bei \"Preis / Minute\"" + keineZahl;
        QTest::newRow("NaN mit Vorzeichen") << QStringList{"0", "-NaN", "0"} << A::NichtEndlich << 1
                                            << "Der Wert '-NaN' bei \"Einwahlkosten\"" + keineZahl;
        // The message shows the value without the surrounding spaces, while fehler.text keeps
        // them, as the comparison with felder[feld] requires.
        QTest::newRow("inf") << QStringList{"0", "0", " +inf "} << A::NichtEndlich << 2
                             << "Der Wert '+inf' bei \"Grundgebühr / Monat\"" + keineZahl;
        QTest::newRow("Infinity") << QStringList{"INFINITY", "0", "0"} << A::NichtEndlich << 0
                                  << "Der Wert 'INFINITY' bei \"Preis / Minute\"" + keineZahl;
        // Negative amounts are refused however small they are; there is no rounding to 0 first.
        QTest::newRow("negativer Preis") << QStringList{"-0,01", "0", "0"} << A::Negativ << 0
                                         << "Der Wert '-0,01' bei \"Preis / Minute\"" + negativ;
        QTest::newRow("negative Einwahl") << QStringList{"1", "-6", "0"} << A::Negativ << 1
                                          << "Der Wert '-6' bei \"Einwahlkosten\"" + negativ;
        QTest::newRow("negative Grundgebuehr")
            << QStringList{"1", "6", "-1e2"} << A::Negativ << 2
            << "Der Wert '-1e2' bei \"Grundgebühr / Monat\"" + negativ;
        // One hundredth above the limit is already too much.
        QTest::newRow("Preis zu gross")
            << QStringList{"100000,01", "0", "0"} << A::ZuGross << 0
            << "Der Wert '100000,01' bei \"Preis / Minute\" ist zu groß. Erlaubt sind höchstens "
               "100000 Pf.";
        // 1e300 is huge but finite, so it must be reported as too large and not as "keine Zahl".
        QTest::newRow("Einwahl zu gross")
            << QStringList{"1", "1e300", "0"} << A::ZuGross << 1
            << "Der Wert '1e300' bei \"Einwahlkosten\" ist zu groß. Erlaubt sind höchstens "
               "100000 Pf.";
        // The third field has its own limit and its own unit: 1000000 DM instead of 100000 Pf.
        QTest::newRow("Grundgebuehr zu gross")
            << QStringList{"1", "6", "1000000,5"} << A::ZuGross << 2
            << "Der Wert '1000000,5' bei \"Grundgebühr / Monat\" ist zu groß. Erlaubt sind "
               "höchstens 1000000 DM.";
        // Fields are checked one after the other, with all rules for one before the next. A first
        // pass that only looked for unreadable texts would report "x" here instead of "inf".
        QTest::newRow("erstes Fehlerfeld zaehlt")
            << QStringList{"inf", "x", "-1"} << A::NichtEndlich << 0
            << "Der Wert 'inf' bei \"Preis / Minute\"" + keineZahl;
    }
    void werteAusserhalb() {
        QFETCH(QStringList, felder);
        QFETCH(TarifFeldFehler::Art, art);
        QFETCH(int, feld);
        QFETCH(QString, meldung);
        TarifFeldFehler fehler;
        QVERIFY(!TarifWerteLesen({felder[0], felder[1], felder[2]}, &fehler));
        QCOMPARE(fehler.art, art);
        QCOMPARE(fehler.feld, feld);
        // The text is the raw input, so it can be compared with the field directly, spaces
        // included.
        QCOMPARE(fehler.text, felder[feld]);
        QCOMPARE(fehler.meldung, meldung);
    }

    void namenPruefen_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("slot"); // 0: new tariff, else the slot being edited
        QTest::addColumn<QString>("meldung");
        const QString leer =
            QStringLiteral("Der Tarif braucht einen Namen. Bitte geben Sie einen Namen ein.");
        // 50 characters, the longest name a slot keeps; slot 9 is filled with it in namenPruefen.
        const QString lang = QString(50, QLatin1Char('L'));
        QTest::newRow("neu") << "Nacht" << 0 << "";
        QTest::newRow("neu Umlaute und Euro") << "Grüße € 2" << 0 << "";
        QTest::newRow("neu leer") << "" << 0 << leer;
        // Spaces alone count as no name.
        QTest::newRow("neu nur Leerzeichen") << "   " << 0 << leer;
        QTest::newRow("neu schon vergeben")
            << "Tag" << 0
            << "Es gibt schon einen Tarif mit dem Namen \"Tag\". Bitte wählen Sie einen anderen "
               "Namen.";
        // Names that differ only in case are different tariffs, in line with the search by name.
        QTest::newRow("andere Schreibweise") << "tag" << 0 << "";
        // The typed name has 53 characters. The check must use the 50 that would be stored,
        // because these equal slot 9; the message shows the shortened name as well.
        QTest::newRow("gleich nach dem Kuerzen")
            << lang + "xyz" << 0
            << "Es gibt schon einen Tarif mit dem Namen \"" + lang +
                   "\". Bitte wählen Sie einen anderen Namen.";
        // The emoji occurs twice but is listed once. It takes two UTF-16 units in a QString, yet
        // has to appear as the single code point U+1F600.
        QTest::newRow("Emoji und Chinesisch, jedes einmal")
            << "Tag 😀 电话 😀" << 0
            << "Der Name \"Tag 😀 电话 😀\" enthält Zeichen, die nicht gespeichert werden können: "
               "\"😀\" (U+1F600), \"电\" (U+7535), \"话\" (U+8BDD). Bitte wählen Sie einen "
               "anderen Namen.";
        // A slot does not collide with itself, so slot 2 may keep "Tag".
        QTest::newRow("bearbeiten behaelt Namen") << "Tag" << 2 << "";
        QTest::newRow("bearbeiten umbenannt") << "Mittag" << 2 << "";
        QTest::newRow("bearbeiten auf fremden Namen")
            << "Abend" << 2
            << "Es gibt schon einen Tarif mit dem Namen \"Abend\". Bitte wählen Sie einen anderen "
               "Namen.";
        QTest::newRow("bearbeiten leer") << "" << 2 << leer;
        // Slots 6 and 7 already share this name. Editing slot 7 without renaming it must still be
        // possible, although slot 6 has the same name; from slot 2 the name is refused.
        QTest::newRow("Doppel aus der Datei behaelt Namen") << "Doppel" << 7 << "";
        QTest::newRow("Doppel aus der Datei, anderer Slot")
            << "Doppel" << 2
            << "Es gibt schon einen Tarif mit dem Namen \"Doppel\". Bitte wählen Sie einen "
               "anderen Namen.";
    }
    void namenPruefen() {
        QFETCH(QString, name);
        QFETCH(int, slot);
        QFETCH(QString, meldung);
        anlegen(2, "Tag");
        anlegen(5, "Abend");
        anlegen(6, "Doppel");
        anlegen(7, "Doppel");
        anlegen(9, qPrintable(QString(50, QLatin1Char('L'))));
        // An empty result means that the name is accepted.
        QCOMPARE(TarifNameFehler(*tarife, name, slot), meldung);
    }

    void schreibenKuerztNamen() {
        const QString lang = QString(60, QLatin1Char('n'));
        TarifSchreiben(tarife->tarif(3), lang, {2.9, 6, 15});
        // The name is cut to its first 50 characters, while the three values are stored unchanged.
        QCOMPARE(TarifName(tarife->tarif(3)), lang.left(50));
        QCOMPARE(tarife->tarif(3).Preis, 2.9);
        QCOMPARE(tarife->tarif(3).Einwahl, 6.0);
        QCOMPARE(tarife->tarif(3).Grundgebuehr, 15.0);
        TarifSchreiben(tarife->tarif(4), QStringLiteral("Grüße"), {});
        // Slots 3 and 4 are used, so row 1 is slot 4. Going from the list text back to the slot
        // shows that umlauts survive storing and reading.
        QCOMPARE(TarifVonZeile(*tarife, TarifNamen(*tarife).at(1)), 4);
    }

    void alleLoeschenGibtJedenSlotFrei() {
        for (int i = 1; i <= 99; ++i)
            TarifSchreiben(tarife->tarif(i), "t", {1, 2, 3});
        AlleTarifeLoeschen(*tarife);
        for (const TTarif& t : tarife->Tarife) {
            QVERIFY(t.frei());
            // The values before were 1, 2 and 3. Clearing the name alone would free the slot but
            // leave a sum of 6.
            QCOMPARE(t.Preis + t.Einwahl + t.Grundgebuehr, 0.0);
        }
    }
};

// Runs with a QCoreApplication, so the tests need no display.
QTEST_GUILESS_MAIN(TarifTest)
#include "test_tarif.moc"
