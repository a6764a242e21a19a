// Data files in the target directory: classification by size, conversion on
// disk with the kept originals, and the deletion question.
#include "TestPlattform.h"
#include "Uebernahme.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <cstring>

using namespace kk;
using namespace kk::test;
using namespace kk::setup;

namespace {

// Earlier account file with Tarif 2.0, Monat 5.0 and one connection in May
// (month 5 @ 16 + 5 * 52816, name "Alt" and Kosten 1.5 @ +80).
QByteArray altDaten() {
    // 16 bytes of head and 13 month slots of 52816 bytes: 16 + 686608 = 686624. The size must be
    // exact, because the file is recognised by it.
    QByteArray b(686624, 0);
    const double tarif = 2.0, monat = 5.0, kosten = 1.5;
    std::memcpy(b.data(), &tarif, 8);
    std::memcpy(b.data() + 8, &monat, 8);
    const int v = 16 + 5 * 52816;
    // Texts are stored as a length byte followed by the characters, so 3 stands before "Alt".
    b[v] = 3;
    std::memcpy(b.data() + v + 1, "Alt", 3);
    // memcpy places the double as raw bytes, whatever the alignment of the offset.
    std::memcpy(b.data() + v + 80, &kosten, 8);
    return b;
}

// Earlier tariff file with tariff 2 "Mond" (@280).
QByteArray altTarife() {
    // 99 tariffs of 280 bytes each make 27720; tariff 2 starts after one record, at 280.
    QByteArray b(27720, 0);
    b[280] = 4;
    std::memcpy(b.data() + 281, "Mond", 4);
    return b;
}

} // namespace

// Each test puts one file into a fresh directory, runs DatenUebernehmen or TarifeUebernehmen on it
// and then looks at three things: the file itself, the copies beside it and the dialogs that were
// shown.
class TestUebernahme : public QObject {
    Q_OBJECT
private slots:
    void daten() {
        test::TestPlattform p;
        QTemporaryDir dir;
        const QString pfad = dir.filePath("Daten.kkd");
        schreiben(pfad, altDaten());
        QStringList aufbewahrt;
        // The second argument collects the paths of the kept originals; the call also works
        // without it, as the tariff test shows.
        QVERIFY(DatenUebernehmen(pfad, &aufbewahrt));
        QCOMPARE(aufbewahrt, QStringList{pfad + ".alt"});
        const QByteArray neu = lesen(pfad);
        QCOMPARE(neu.size(), 2372360);
        // The user record starts at 4 with the length byte of its name; "Standardbenutzer" has 16
        // characters.
        QCOMPARE(neu.at(4), char(16));
        QCOMPARE(neu.mid(5, 16), QByteArray("Standardbenutzer"));
        // Tarif was a double of 2.0 in the old file and is a single byte in the new one; Monat
        // follows in the next byte.
        QCOMPARE(int(neu.at(4 + 77)), 2);
        QCOMPARE(int(neu.at(4 + 78)), 5);
        // Month 5 moves from 16 + 5 * 52816 to 4 + 80 + 5 * 45616 = 228164. The literal is split
        // because the A of "Alt" is a hex digit and would otherwise be read as part of the escape.
        QCOMPARE(neu.mid(4 + 80 + 5 * 45616, 4), QByteArray("\x03"
                                                            "Alt"));
        // The original is kept beside it.
        QCOMPARE(lesen(pfad + ".alt"), altDaten());
        QVERIFY(p.dialoge.gezeigt.isEmpty());

        // A second run leaves everything as it is.
        QVERIFY(DatenUebernehmen(pfad, &aufbewahrt));
        // The list still has its single entry: a file that already has the current size is not
        // converted, so nothing is kept and nothing is added.
        QCOMPARE(aufbewahrt, QStringList{pfad + ".alt"});
        QCOMPARE(lesen(pfad), neu);
        QVERIFY(!QFile::exists(pfad + ".alt2"));
        QVERIFY(p.dialoge.gezeigt.isEmpty());
    }

    void tarife() {
        test::TestPlattform p;
        QTemporaryDir dir;
        const QString pfad = dir.filePath("Tarife.kkt");
        schreiben(pfad, altTarife());
        QVERIFY(TarifeUebernehmen(pfad));
        const QByteArray neu = lesen(pfad);
        // 99 tariffs of 76 bytes each, so tariff 2 now starts at 76.
        QCOMPARE(neu.size(), 7524);
        QCOMPARE(neu.mid(76, 5), QByteArray("\x04"
                                            "Mond"));
        QCOMPARE(lesen(pfad + ".alt"), altTarife());
        QVERIFY(TarifeUebernehmen(pfad));
        QCOMPARE(lesen(pfad), neu);
        QVERIFY(p.dialoge.gezeigt.isEmpty());
    }

    void vorhandeneKopieBleibt() {
        test::TestPlattform p;
        QTemporaryDir dir;
        const QString pfad = dir.filePath("Tarife.kkt");
        // The name .alt is already taken, so the new original has to go to .alt2; overwriting
        // would lose the earlier copy.
        schreiben(pfad + ".alt", "frueher");
        schreiben(pfad, altTarife());
        QStringList aufbewahrt{QStringLiteral("/vorher/Daten.kkd.alt")};
        QVERIFY(TarifeUebernehmen(pfad, &aufbewahrt));
        // The new path is appended and the earlier entry stays, so one list can serve several
        // calls. The extra parentheses keep the macro from splitting its arguments at the comma
        // inside the braces.
        QCOMPARE(aufbewahrt, (QStringList{"/vorher/Daten.kkd.alt", pfad + ".alt2"}));
        QCOMPARE(lesen(pfad + ".alt"), QByteArray("frueher"));
        QCOMPARE(lesen(pfad + ".alt2"), altTarife());
        QCOMPARE(lesen(pfad).size(), 7524);
    }

    void andereGroessen_data() {
        QTest::addColumn<bool>("datenDatei");
        QTest::addColumn<int>("groesse");
        QTest::addColumn<QVariant>("antwort"); // invalid: no question expected
        QTest::newRow("Daten aktuell") << true << 2372360 << QVariant();
        QTest::newRow("Tarife aktuell") << false << 7524 << QVariant();
        QTest::newRow("Daten 0 Nein") << true << 0 << QVariant(false);
        QTest::newRow("Daten 0 Ja") << true << 0 << QVariant(true);
        // One byte more than the old layout of 686624. Only the exact size counts as convertible,
        // so this leads to the question.
        QTest::newRow("Daten 1 Byte zu lang Nein") << true << 686625 << QVariant(false);
        QTest::newRow("Tarife 1000 Nein") << false << 1000 << QVariant(false);
        QTest::newRow("Tarife 1000 Ja") << false << 1000 << QVariant(true);
    }
    void andereGroessen() {
        QFETCH(bool, datenDatei);
        QFETCH(int, groesse);
        QFETCH(QVariant, antwort);
        test::TestPlattform p;
        // The answer must be queued before the call. Rows without one expect no dialog at all.
        if (antwort.isValid()) p.dialoge.antworten.push_back(antwort);
        QTemporaryDir dir;
        const QString pfad = dir.filePath(datenDatei ? "Daten.kkd" : "Tarife.kkt");
        QByteArray inhalt(groesse, 0);
        // Sets some bytes to values other than zero, so that the comparison at the end tells the
        // untouched file from one that was refilled with zeros.
        for (int i = 0; i < groesse; i += 997)
            inhalt[i] = char(i);
        schreiben(pfad, inhalt);
        QStringList aufbewahrt;
        // True for both answers: keeping or deleting an unusable file lets Setup go on. False is
        // left for the file that cannot be read.
        QVERIFY(datenDatei ? DatenUebernehmen(pfad, &aufbewahrt)
                           : TarifeUebernehmen(pfad, &aufbewahrt));
        QVERIFY(aufbewahrt.isEmpty());
        if (!antwort.isValid()) {
            QVERIFY(p.dialoge.gezeigt.isEmpty());
        } else {
            QCOMPARE(p.dialoge.gezeigt.size(), 1);
            QCOMPARE(p.dialoge.gezeigt[0].art, QStringLiteral("bestaetigung"));
            QCOMPARE(p.dialoge.gezeigt[0].text,
                     datenDatei ? QStringLiteral("Daten konnten nicht übernommen werden! Soll "
                                                 "die Datei jetzt gelöscht werden?")
                                : QStringLiteral("Tarife konnten nicht übernommen werden! Soll "
                                                 "die Datei jetzt gelöscht werden?"));
        }
        // An invalid QVariant gives false here, so files of the current size take the same branch
        // as the answer Nein and must be unchanged.
        if (antwort.toBool()) {
            QVERIFY(!QFile::exists(pfad));
        } else {
            QCOMPARE(lesen(pfad), inhalt);
        }
        QVERIFY(!QFile::exists(pfad + ".alt"));
    }

    void groesseNichtLesbar() {
        test::TestPlattform p;
        QTemporaryDir dir;
        // A directory in the file's place cannot be opened.
        const QString pfad = dir.filePath("Daten.kkd");
        QDir().mkpath(pfad);
        // The error value has to differ from 0, since an empty file is a readable size that leads
        // to the deletion question.
        QCOMPARE(DateiGroesse(pfad), qint64(-1));
        QVERIFY(!DatenUebernehmen(pfad));
        QCOMPARE(p.dialoge.gezeigt.size(), 1);
        // A plain message instead of a question: without a size there is nothing to decide, and
        // the false return goes with the announced end of Setup.
        QCOMPARE(p.dialoge.gezeigt[0].art, QStringLiteral("nachricht"));
        QVERIFY(p.dialoge.gezeigt[0].text.contains(pfad));
        QVERIFY(p.dialoge.gezeigt[0].text.endsWith("Setup wird jetzt beendet!"));
        QVERIFY(QFileInfo(pfad).isDir());
    }
};

QTEST_GUILESS_MAIN(TestUebernahme)
#include "test_uebernahme.moc"
