// Limits.json: its shape, which user an entry belongs to, and the safety
// rules it shares with the data files.
#include "DateiTestHilfe.h"
#include "LimitsDatei.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

using namespace kk;
using namespace kk::test;

namespace {

const QByteArray kBeispiel = R"({
  "format": 1,
  "benutzer": [
    { "nummer": 1, "name": "Anna", "limit": 30,
      "gemeldet": { "monat": "2000-03", "limit": 30, "schwellen": [80] } },
    { "nummer": 2, "name": "Jürgen", "limit": 12.5 }
  ]
})";

} // namespace

class LimitsDateiTest : public QObject, FrischeDateien {
    Q_OBJECT

    void benutzer(std::initializer_list<const char*> namen) {
        z->Daten.Anzahl = 0;
        for (const char* n : namen)
            z->Daten.benutzer(++z->Daten.Anzahl).Name.setzeText(n);
    }

    QString pfad() const { return LimitsPfad(); }

private slots:
    void init() { anfangen(); }
    void cleanup() { aufhoeren(); }

    void beispielWirdGelesen() {
        benutzer({"Anna", "Jürgen"});
        QString grund;
        const auto t = LimitsDekodieren(kBeispiel, z->Daten, &grund);
        QVERIFY2(t, qPrintable(grund));
        QCOMPARE(LimitVon(*t, z->Daten, 1), 30.0);
        QCOMPARE(LimitVon(*t, z->Daten, 2), 12.5);
        QCOMPARE(t->fuer(z->Daten, 1)->gemeldet, (LimitGemeldet{2000, 3, 30, 80}));
        QCOMPARE(t->fuer(z->Daten, 2)->gemeldet, LimitGemeldet{});
        // Written and read again, the table is the same.
        const QByteArray text = LimitsKodieren(*t, z->Daten);
        const auto nochmal = LimitsDekodieren(text, z->Daten, nullptr);
        QVERIFY(nochmal);
        QCOMPARE(LimitsKodieren(*nochmal, z->Daten), text);
        QCOMPARE(alsObjekt(text)["benutzer"].toArray()[0].toObject()["gemeldet"].toObject(),
                 alsObjekt(kBeispiel)["benutzer"].toArray()[0].toObject()["gemeldet"].toObject());
    }

    // An entry counts only for a user in use of the same name; others are
    // dropped at the next write, unknown keys stay.
    void zugehoerigkeitUndUnbekannteSchluessel() {
        benutzer({"Anna", "Bert"});
        QJsonObject wurzel = alsObjekt(kBeispiel);
        wurzel.insert("kommentar", "von Hand");
        QJsonArray liste = wurzel["benutzer"].toArray();
        QJsonObject anna = liste[0].toObject();
        anna.insert("farbe", "blau");
        liste[0] = anna;
        QJsonObject fremd = anna;
        fremd.insert("nummer", 3); // not in use
        liste.append(fremd);
        wurzel.insert("benutzer", liste);
        const auto t = LimitsDekodieren(QJsonDocument(wurzel).toJson(), z->Daten, nullptr);
        QVERIFY(t);
        QCOMPARE(LimitVon(*t, z->Daten, 1), 30.0);
        QCOMPARE(LimitVon(*t, z->Daten, 2), 0.0); // the entry names Jürgen, user 2 is Bert
        QCOMPARE(LimitVon(*t, z->Daten, 3), 0.0);
        const QJsonObject neu = alsObjekt(LimitsKodieren(*t, z->Daten));
        QCOMPARE(neu["kommentar"].toString(), QStringLiteral("von Hand"));
        const QJsonArray neueListe = neu["benutzer"].toArray();
        QCOMPARE(neueListe.size(), 1);
        QCOMPARE(neueListe[0].toObject()["farbe"].toString(), QStringLiteral("blau"));

        // The name decides also in memory: a user of another name in the
        // same slot has no limit.
        LimitTabelle tabelle = *t;
        z->Daten.benutzer(1).Name.setzeText("Anne");
        QCOMPARE(LimitVon(tabelle, z->Daten, 1), 0.0);
        QVERIFY(alsObjekt(LimitsKodieren(tabelle, z->Daten))["benutzer"].toArray().isEmpty());
    }

    // Setting a limit binds it to the user's name; a changed limit forgets
    // the thresholds told; a removal moves the later users' limits along.
    void setzenUndEntfernen() {
        benutzer({"Anna", "Bert", "Carla"});
        LimitTabelle t;
        LimitSetzen(t, z->Daten, 1, 30);
        LimitSetzen(t, z->Daten, 3, 40);
        t.fuer(z->Daten, 1)->gemeldet = LimitGemeldet{2000, 3, 30, 80};
        LimitSetzen(t, z->Daten, 1, 30);
        QCOMPARE(t.fuer(z->Daten, 1)->gemeldet.stufe, 80);
        LimitSetzen(t, z->Daten, 1, 35);
        QCOMPARE(t.fuer(z->Daten, 1)->gemeldet, LimitGemeldet{});
        LimitSetzen(t, z->Daten, 4, 10); // not in use
        QVERIFY(!t.fuer(z->Daten, 4));

        // Bert goes: Carla is user 2 now and keeps her limit.
        z->Daten.benutzer(2) = z->Daten.benutzer(3);
        z->Daten.benutzer(3) = TBenutzer{};
        z->Daten.Anzahl = 2;
        LimitsNachEntfernen(t, 2);
        QCOMPARE(LimitVon(t, z->Daten, 1), 35.0);
        QCOMPARE(LimitVon(t, z->Daten, 2), 40.0);
        QCOMPARE(t.benutzer[2].name, QString());
    }

    void falscheForm_data() {
        QTest::addColumn<QByteArray>("text");
        auto ersetzt = [](const char* alt, const char* neu) {
            QByteArray t = kBeispiel;
            return t.replace(alt, neu);
        };
        QTest::newRow("kein json") << QByteArray("{ \"format\": 1, ");
        QTest::newRow("liste") << QByteArray("[]");
        QTest::newRow("format 2") << ersetzt("\"format\": 1", "\"format\": 2");
        QTest::newRow("ohne benutzer") << QByteArray("{\"format\": 1}");
        QTest::newRow("nummer 0") << ersetzt("\"nummer\": 1", "\"nummer\": 0");
        QTest::newRow("nummer 5") << ersetzt("\"nummer\": 1", "\"nummer\": 5");
        QTest::newRow("nummer krumm") << ersetzt("\"nummer\": 1", "\"nummer\": 1.5");
        QTest::newRow("name zahl") << ersetzt("\"Anna\"", "7");
        QTest::newRow("limit negativ") << ersetzt("\"limit\": 12.5", "\"limit\": -1");
        QTest::newRow("limit text") << ersetzt("\"limit\": 12.5", "\"limit\": \"12,5\"");
        QTest::newRow("limit zu groß") << ersetzt("\"limit\": 12.5", "\"limit\": 1e7");
        QTest::newRow("monat 13") << ersetzt("2000-03", "2000-13");
        QTest::newRow("monat ohne jahr") << ersetzt("2000-03", "03");
        QTest::newRow("schwelle 90") << ersetzt("[80]", "[90]");
        QTest::newRow("gemeldet liste") << ersetzt("{ \"monat\"", "[{ \"monat\"");
    }
    void falscheForm() {
        QFETCH(QByteArray, text);
        benutzer({"Anna", "Jürgen"});
        QString grund;
        QVERIFY(!LimitsDekodieren(text, z->Daten, &grund));
        QVERIFY(!grund.isEmpty());
    }

    void fehlendeDateiHeisstKeinLimit() {
        benutzer({"Anna"});
        LimitsLaden(*z);
        QCOMPARE(LimitVon(z->Limits, z->Daten, 1), 0.0);
        QVERIFY(LimitsSpeichern(*z).ok());
        QVERIFY(!QFile::exists(pfad())); // nothing to hold, nothing created
        QVERIFY(p->dialoge.gezeigt.isEmpty());
    }

    void speichernUndLaden() {
        benutzer({"Anna", "Jürgen"});
        LimitSetzen(z->Limits, z->Daten, 2, 12.5);
        QVERIFY(LimitsSpeichern(*z).ok());
        const QByteArray text = lesen(pfad());
        QVERIFY(text.contains("J\xc3\xbcrgen")); // UTF-8
        z->Limits = LimitTabelle{};
        LimitsLaden(*z);
        QCOMPARE(LimitVon(z->Limits, z->Daten, 2), 12.5);
        QVERIFY(p->dialoge.gezeigt.isEmpty());
    }

    // Damaged: kept as a copy, told once, no limit; the next save writes a
    // good file and never touches the copy.
    void beschaedigteDateiWirdAufbewahrt() {
        benutzer({"Anna", "Jürgen"});
        const QByteArray kaputt = QByteArray(kBeispiel).replace("12.5", "\"viel\"");
        schreiben(pfad(), kaputt);
        LimitsLaden(*z);
        QCOMPARE(LimitVon(z->Limits, z->Daten, 1), 0.0);
        QCOMPARE(p->dialoge.gezeigt.size(), 1);
        const QString kopie = pfad() + QStringLiteral(".gesichert");
        QVERIFY(p->dialoge.gezeigt[0].text.contains(kopie));
        QVERIFY(p->dialoge.gezeigt[0].text.contains(QStringLiteral("kein Monatslimit")));
        QCOMPARE(lesen(kopie), kaputt);

        LimitSetzen(z->Limits, z->Daten, 1, 20);
        QVERIFY(LimitsSpeichern(*z).ok());
        QCOMPARE(lesen(kopie), kaputt);
        LimitsLaden(*z);
        QCOMPARE(LimitVon(z->Limits, z->Daten, 1), 20.0);
        QCOMPARE(p->dialoge.gezeigt.size(), 1);
    }

    // What cannot be read or copied (here a folder in the file's place) is
    // never replaced; the failed save is told once.
    void unlesbaresBleibtUnberuehrt() {
        benutzer({"Anna"});
        QVERIFY(QDir(p->verzeichnis.pfad()).mkdir(QStringLiteral("Limits.json")));
        schreiben(pfad() + QStringLiteral("/drin"), "x");
        LimitsLaden(*z);
        QCOMPARE(p->dialoge.gezeigt.size(), 1);
        QVERIFY(p->dialoge.gezeigt[0].text.contains(QStringLiteral("nicht überschrieben")));
        LimitSetzen(z->Limits, z->Daten, 1, 20);
        QVERIFY(!LimitsSpeichern(*z).ok());
        QVERIFY(!LimitsSpeichern(*z).ok());
        QCOMPARE(p->dialoge.gezeigt.size(), 2);
        QCOMPARE(lesen(pfad() + QStringLiteral("/drin")), QByteArray("x"));
    }
};

QTEST_GUILESS_MAIN(LimitsDateiTest)
#include "test_limits_datei.moc"
