// Tarifzeiten.json: its shape, what belongs to which tariff, and the safety
// rules it shares with the data files.
#include "DateiTestHilfe.h"
#include "TarifzeitenDatei.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

using namespace kk;
using namespace kk::test;

namespace {

// Checks how the price bands of the tariffs are kept in a JSON file, first as text and then on
// disk. Decoding checks the text against the tariff list and yields the bands by tariff number,
// and encoding writes them back with the current tariff names. The file tests go through load and
// save on a fresh directory and look at three things: the state in memory, the bytes on disk and
// the messages shown. Most cases start from this sample, and the tariff has to be created before
// the sample is read, because an entry belongs to a tariff by number and name.
const QByteArray kBeispiel = R"({
  "format": 1,
  "tarife": [
    {
      "nummer": 3,
      "name": "Ortstarif",
      "feiertageWieSonntag": true,
      "zeiten": [
        { "tage": ["Mo", "Di", "Mi", "Do", "Fr"], "von": "09:00", "bis": "18:00", "preis": 12.5 },
        { "tage": ["Sa", "So"], "von": "00:00", "bis": "24:00", "preis": 4 }
      ]
    }
  ]
})";

} // namespace

// QObject must be the first base class, as moc requires. The second base provides z, the program
// state, and p, which holds the test directory and the recorded dialogs.
class TarifzeitenDateiTest : public QObject, FrischeDateien {
    Q_OBJECT

    void tarifAnlegen(int nr, const char* name, double preis = 6) {
        // The name is what marks the slot as used. Without it, entries for this number would not
        // be taken over.
        z->Tarife.tarif(nr).Name.setzeText(name);
        z->Tarife.tarif(nr).Preis = preis;
    }

    QString pfad() const { return TarifzeitenPfad(); }

private slots:
    // Runs before each test, with cleanup after it, so files, tariffs and recorded dialogs do not
    // carry over from one test to the next.
    void init() { anfangen(); }
    void cleanup() { aufhoeren(); }

    void beispielWirdGelesen() {
        tarifAnlegen(3, "Ortstarif");
        QString grund;
        const auto t = TarifzeitenDekodieren(kBeispiel, z->Tarife, &grund);
        QVERIFY2(t, qPrintable(grund));
        // From here on z is the band table of tariff 3 and hides the program state of the same
        // name.
        const TarifZeiten& z = t->zu(3);
        QVERIFY(z.feiertageWieSonntag);
        QCOMPARE(z.zeiten.size(), size_t(2));
        // The day names become bits, Monday lowest: Mo to Fr give 0x1f, Sa and So give 0x60.
        QCOMPARE(z.zeiten[0].tage, uint8_t(0x1f));
        QCOMPARE(z.zeiten[0].von, 9 * 60);
        QCOMPARE(z.zeiten[0].bis, 18 * 60);
        QCOMPARE(z.zeiten[0].preis, 12.5);
        QCOMPARE(z.zeiten[1].tage, uint8_t(0x60));
        QCOMPARE(z.zeiten[1].bis, 24 * 60);
        QCOMPARE(z.zeiten[1].preis, 4.0);
    }

    // Entries count only for a used slot of the same name; the others are
    // dropped when the file is written again, and unknown keys stay.
    void zugehoerigkeitUndUnbekannteSchluessel() {
        tarifAnlegen(3, "Ortstarif");
        tarifAnlegen(4, "Umbenannt");
        QJsonObject wurzel = alsObjekt(kBeispiel);
        wurzel.insert("kommentar", "von Hand");
        QJsonArray tarife = wurzel.value("tarife").toArray();
        QJsonObject erster = tarife[0].toObject();
        erster.insert("farbe", "blau");
        QJsonArray zeiten = erster.value("zeiten").toArray();
        QJsonObject band = zeiten[0].toObject();
        band.insert("notiz", QJsonArray{1, 2});
        // Qt's JSON containers hand out copies, so a changed band must be put back into its list,
        // the list into the tariff and the tariff into the document. The unknown keys now sit on
        // all three levels.
        zeiten[0] = band;
        erster.insert("zeiten", zeiten);
        tarife[0] = erster;
        // A full copy of the first entry, bands included, so the number is the single difference
        // and the only possible reason to reject it.
        QJsonObject fremd = erster;
        fremd.insert("nummer", 4); // slot 4 has another name
        tarife.append(fremd);
        fremd.insert("nummer", 5); // slot 5 is free
        tarife.append(fremd);
        wurzel.insert("tarife", tarife);

        const auto t = TarifzeitenDekodieren(QJsonDocument(wurzel).toJson(), z->Tarife, nullptr);
        QVERIFY(t);
        QVERIFY(t->zu(3).hatZeiten());
        QVERIFY(!t->zu(4).hatZeiten());
        QVERIFY(!t->zu(5).hatZeiten());

        const QJsonObject neu = alsObjekt(TarifzeitenKodieren(*t, z->Tarife));
        QCOMPARE(neu.value("format").toInt(), 1);
        QCOMPARE(neu.value("kommentar").toString(), QStringLiteral("von Hand"));
        const QJsonArray neueTarife = neu.value("tarife").toArray();
        // Of the three entries, the ones for slots 4 and 5 are gone. Neither made decoding fail.
        QCOMPARE(neueTarife.size(), 1);
        const QJsonObject eintrag = neueTarife[0].toObject();
        QCOMPARE(eintrag.value("nummer").toInt(), 3);
        QCOMPARE(eintrag.value("name").toString(), QStringLiteral("Ortstarif"));
        QCOMPARE(eintrag.value("farbe").toString(), QStringLiteral("blau"));
        QCOMPARE(eintrag.value("feiertageWieSonntag").toBool(), true);
        const QJsonObject neuesBand = eintrag.value("zeiten").toArray()[0].toObject();
        QCOMPARE(neuesBand.value("notiz").toArray(), (QJsonArray{1, 2}));
        QCOMPARE(neuesBand.value("tage").toArray(), (QJsonArray{"Mo", "Di", "Mi", "Do", "Fr"}));
        QCOMPARE(neuesBand.value("von").toString(), QStringLiteral("09:00"));
        QCOMPARE(neuesBand.value("bis").toString(), QStringLiteral("18:00"));
        QCOMPARE(neuesBand.value("preis").toDouble(), 12.5);
        // Written and read again, the table is the same.
        const auto nochmal =
            TarifzeitenDekodieren(TarifzeitenKodieren(*t, z->Tarife), z->Tarife, nullptr);
        QVERIFY(nochmal);
        // The encoded bytes are compared, which covers the unknown keys as well as the bands.
        QCOMPARE(TarifzeitenKodieren(*nochmal, z->Tarife), TarifzeitenKodieren(*t, z->Tarife));
    }

    void falscheForm_data() {
        QTest::addColumn<QByteArray>("text");
        // Replaces part of a copy of the sample. A pattern that matches nothing leaves the sample
        // valid, and its case then fails, so the patterns must follow each change to the sample,
        // blanks included.
        auto ersetzt = [](const char* alt, const char* neu) {
            QByteArray t = kBeispiel;
            return t.replace(alt, neu);
        };
        QTest::newRow("kein json") << QByteArray("{ \"format\": 1, ");
        QTest::newRow("liste") << QByteArray("[]");
        QTest::newRow("format 2") << ersetzt("\"format\": 1", "\"format\": 2");
        QTest::newRow("format text") << ersetzt("\"format\": 1", "\"format\": \"1\"");
        QTest::newRow("ohne tarife") << QByteArray("{\"format\": 1}");
        // The number must be whole and within the range of slots; 0 and 100 lie just outside.
        QTest::newRow("nummer 0") << ersetzt("\"nummer\": 3", "\"nummer\": 0");
        QTest::newRow("nummer 100") << ersetzt("\"nummer\": 3", "\"nummer\": 100");
        QTest::newRow("nummer krumm") << ersetzt("\"nummer\": 3", "\"nummer\": 3.5");
        QTest::newRow("name zahl") << ersetzt("\"Ortstarif\"", "7");
        QTest::newRow("feiertage text") << ersetzt("true", "\"ja\"");
        QTest::newRow("tage leer") << ersetzt("[\"Sa\", \"So\"]", "[]");
        QTest::newRow("tag unbekannt") << ersetzt("\"Sa\"", "\"Sb\"");
        QTest::newRow("von einstellig") << ersetzt("\"09:00\"", "\"9:00\"");
        QTest::newRow("von 24:00") << ersetzt("\"09:00\"", "\"24:00\"");
        QTest::newRow("preis negativ") << ersetzt("12.5", "-1");
        QTest::newRow("preis text") << ersetzt("12.5", "\"12,5\"");
        QTest::newRow("zeiten fehlen") << ersetzt("\"zeiten\"", "\"zeit\"");
    }
    void falscheForm() {
        QFETCH(QByteArray, text);
        tarifAnlegen(3, "Ortstarif");
        QString grund;
        // One wrong field refuses the whole text, not just its entry, and a reason must be given.
        // The tariff exists, so the form alone is at fault.
        QVERIFY(!TarifzeitenDekodieren(text, z->Tarife, &grund));
        QVERIFY(!grund.isEmpty());
    }

    void fehlendeDateiHeisstKeineZeiten() {
        tarifAnlegen(3, "Ortstarif");
        // A missing file is the normal state before any band is entered, so loading it shows no
        // message.
        TarifzeitenLaden(*z);
        QVERIFY(!z->Tarifzeiten.zu(3).hatZeiten());
        QVERIFY(TarifzeitenSpeichern(*z).ok());
        QVERIFY(!QFile::exists(pfad())); // nothing to hold, nothing created
        QVERIFY(p->dialoge.gezeigt.isEmpty());
    }

    void speichernUndLadenMitAktivierung() {
        tarifAnlegen(3, "Ortstarif");
        schreiben(pfad(), kBeispiel);
        TarifzeitenLaden(*z);
        QVERIFY(z->Tarifzeiten.zu(3).hatZeiten());
        z->TarifAktivieren(3);
        // Activating a tariff also sets the bands in force. Tariff 0 has none, so the two bands of
        // tariff 3 must not linger.
        QCOMPARE(z->AktuelleZeiten.zeiten.size(), size_t(2));
        z->TarifAktivieren(0);
        QVERIFY(!z->AktuelleZeiten.hatZeiten());

        // Renamed, the tariff keeps its bands; deleted, the entry goes.
        z->Tarife.tarif(3).Name.setzeText("Stadt");
        // Saving writes the new name next to the number. Without this save the file would still
        // say "Ortstarif", and the load would treat the entry as foreign.
        QVERIFY(TarifzeitenSpeichern(*z).ok());
        TarifzeitenLaden(*z);
        QVERIFY(z->Tarifzeiten.zu(3).hatZeiten());
        z->Tarife.tarif(3).leeren();
        QVERIFY(TarifzeitenSpeichern(*z).ok());
        // The file remains, with an empty list. An entry left behind could attach itself to a
        // later tariff with the same number and name.
        QVERIFY(alsObjekt(lesen(pfad())).value("tarife").toArray().isEmpty());
        QVERIFY(p->dialoge.gezeigt.isEmpty());
    }

    // Files that disagree (an older program, a hand edit): the entry of a
    // renamed tariff is kept in a copy and told, never dropped silently.
    void unpassendeEintraegeWerdenAufbewahrt() {
        // The number matches but the name does not, so the prices might belong to another tariff
        // and are not applied.
        tarifAnlegen(3, "Ortstarif Bonn");
        schreiben(pfad(), kBeispiel);
        TarifzeitenLaden(*z);
        QVERIFY(!z->Tarifzeiten.zu(3).hatZeiten());
        QCOMPARE(p->dialoge.gezeigt.size(), 1);
        const QString text = p->dialoge.gezeigt[0].text;
        QVERIFY2(text.contains(QStringLiteral("Tarif 3 „Ortstarif“")), qPrintable(text));
        QVERIFY(text.contains(pfad() + ".gesichert"));
        // The copy holds the whole file byte for byte, not just the entry that did not fit.
        QCOMPARE(lesen(pfad() + ".gesichert"), kBeispiel);
    }

    // Damaged: kept as a copy, told once, flat prices; the next save writes
    // a good file and never touches the copy.
    void beschaedigteDateiWirdAufbewahrt() {
        tarifAnlegen(3, "Ortstarif");
        // The text stays valid JSON with a price of the wrong type, so this damage is found when
        // the fields are checked and not by the JSON parser.
        const QByteArray kaputt = QByteArray(kBeispiel).replace("12.5", "\"viel\"");
        schreiben(pfad(), kaputt);
        TarifzeitenLaden(*z);
        QVERIFY(!z->Tarifzeiten.zu(3).hatZeiten());
        QCOMPARE(p->dialoge.gezeigt.size(), 1);
        const QString kopie = pfad() + QStringLiteral(".gesichert");
        QVERIFY(p->dialoge.gezeigt[0].text.contains(kopie));
        QCOMPARE(lesen(kopie), kaputt);

        // Monday from 00:00 to 01:00 at 1 Pf, the smallest table that gives the save something to
        // write.
        z->Tarifzeiten.zu(3).zeiten.push_back(Zeitband{0x01, 0, 60, 1, {}});
        QVERIFY(TarifzeitenSpeichern(*z).ok());
        QCOMPARE(lesen(kopie), kaputt);
        TarifzeitenLaden(*z);
        QCOMPARE(z->Tarifzeiten.zu(3).zeiten.size(), size_t(1));
        // The count is still 1: the save and the second load added no message, because the file is
        // valid again.
        QCOMPARE(p->dialoge.gezeigt.size(), 1);
    }

    // What cannot be read or copied (here a folder in the file's place) is
    // never replaced; the failed save is told once.
    void unlesbaresBleibtUnberuehrt() {
        tarifAnlegen(3, "Ortstarif");
        QVERIFY(QDir(p->verzeichnis.pfad()).mkdir(QStringLiteral("Tarifzeiten.json")));
        // With a file in it the folder is not empty, so it can be neither replaced by a rename nor
        // removed in one step. That file is also the proof at the end that nothing was touched.
        schreiben(pfad() + QStringLiteral("/drin"), "x");
        TarifzeitenLaden(*z);
        QVERIFY(!z->Tarifzeiten.zu(3).hatZeiten());
        QCOMPARE(p->dialoge.gezeigt.size(), 1);
        QVERIFY(p->dialoge.gezeigt[0].text.contains(QStringLiteral("nicht überschrieben")));
        z->Tarifzeiten.zu(3).zeiten.push_back(Zeitband{0x01, 0, 60, 1, {}});
        QVERIFY(!TarifzeitenSpeichern(*z).ok());
        QVERIFY(!TarifzeitenSpeichern(*z).ok());
        // One message comes from loading and one from the first failed save. The second save fails
        // as well but stays silent, so repeated saving does not flood the user.
        QCOMPARE(p->dialoge.gezeigt.size(), 2);
        QCOMPARE(lesen(pfad() + QStringLiteral("/drin")), QByteArray("x"));
    }
};

QTEST_GUILESS_MAIN(TarifzeitenDateiTest)
#include "test_tarifzeiten_datei.moc"
