// Block copy of the program file.
#include "Kopieren.h"
#include "TestPlattform.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <unistd.h>

using namespace kk;
using namespace kk::test;
using namespace kk::setup;

namespace {

// Records the size of every write it gets.
class ZaehlendesZiel : public QIODevice {
public:
    // One entry for each writeData call, so the list shows where the copy cut its blocks and not
    // just how much arrived.
    QList<qint64> bloecke;
    QByteArray inhalt;

protected:
    // Nothing can be read back through the device; the tests look at inhalt directly.
    qint64 readData(char*, qint64) override { return -1; }
    // Takes the full length each time, so the copy meets neither a short write nor an error here.
    qint64 writeData(const char* daten, qint64 laenge) override {
        bloecke << laenge;
        inhalt.append(daten, laenge);
        return laenge;
    }
};

// Test bytes whose value depends on the block as well as on the place in it. With i * 7 alone the
// pattern would repeat after 256 bytes and all full 4096-byte blocks would be equal. The term i /
// 251 shifts them: byte 0 is 0, byte 4096 is 28672 + 16, which leaves 16 in eight bits. A block
// that is swapped or written twice therefore shows in a comparison.
QByteArray muster(int laenge) {
    QByteArray b(laenge, Qt::Uninitialized);
    for (int i = 0; i < laenge; ++i)
        b[i] = static_cast<char>(i * 7 + i / 251);
    return b;
}

} // namespace

// BloeckeKopieren is tested between devices in memory, DateiKopieren and DieselbeDatei on real
// files in a temporary directory that each test makes for itself.
class TestKopieren : public QObject {
    Q_OBJECT
private slots:
    void bloecke_data() {
        QTest::addColumn<int>("laenge");
        QTest::addColumn<QList<qint64>>("bloecke");
        QTest::addColumn<QList<int>>("meldungen"); // percent, growing, ending at 100
        // Percentages are cut off, not rounded: 4096 of 10000 is 40.96 and gives 40, 8192 gives
        // 81, and the rest of 1808 bytes completes 100.
        QTest::newRow("10000") << 10000 << QList<qint64>{4096, 4096, 1808}
                               << QList<int>{40, 81, 100};
        QTest::newRow("genau ein Block") << 4096 << QList<qint64>{4096} << QList<int>{100};
        // With no bytes there is no block to write, yet the progress must still reach 100 once. A
        // percentage taken from a length of 0 would divide by zero.
        QTest::newRow("leer") << 0 << QList<qint64>{} << QList<int>{100};
    }
    void bloecke() {
        QFETCH(int, laenge);
        QFETCH(QList<qint64>, bloecke);
        QFETCH(QList<int>, meldungen);
        QByteArray daten = muster(laenge);
        // QBuffer works on daten itself through the pointer, so daten has to outlive it and stay
        // unchanged.
        QBuffer quelle(&daten);
        QVERIFY(quelle.open(QIODevice::ReadOnly));
        ZaehlendesZiel ziel;
        QVERIFY(ziel.open(QIODevice::WriteOnly));
        QList<int> gemeldet;
        QVERIFY(BloeckeKopieren(quelle, ziel, [&](int prozent) { gemeldet << prozent; }));
        QCOMPARE(gemeldet, meldungen);
        QCOMPARE(ziel.bloecke, bloecke);
        QCOMPARE(ziel.inhalt, daten);
    }

    void datei() {
        // DateiKopieren is not handed this object, yet its message boxes land in p.dialoge, so it
        // has to exist before the call.
        test::TestPlattform p;
        QTemporaryDir dir;
        const QString quelle = dir.filePath("Krake");
        const QString ziel = dir.filePath("ziel/Krake");
        QDir().mkpath(dir.filePath("ziel"));
        schreiben(quelle, muster(10000));
        // The execute bit is set on the source so that the check on the target below can show that
        // permissions are carried over.
        QFile::setPermissions(quelle, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // An existing target is emptied first.
        schreiben(ziel, muster(20000));
        QVERIFY(DateiKopieren(quelle, ziel));
        QFile f(ziel);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // The old target began with the same 10000 bytes and was twice as long, so a tail left
        // behind would show up here as a wrong length.
        QCOMPARE(f.readAll(), muster(10000));
        QVERIFY(QFile::permissions(ziel) & QFile::ExeOwner);
        QVERIFY(p.dialoge.gezeigt.isEmpty());
    }

    void leereDatei() {
        test::TestPlattform p;
        QTemporaryDir dir;
        schreiben(dir.filePath("leer"), QByteArray());
        // A source without content is a success, not a read error.
        QVERIFY(DateiKopieren(dir.filePath("leer"), dir.filePath("kopie")));
        QCOMPARE(QFileInfo(dir.filePath("kopie")).size(), 0);
    }

    void quelleFehlt() {
        test::TestPlattform p;
        QTemporaryDir dir;
        // The folder is missing too, so opening the source must fail. The target already holds
        // "alt" to show that this happens before the target is emptied.
        const QString quelle = dir.filePath("gibtsnicht/Krake");
        const QString ziel = dir.filePath("Krake");
        schreiben(ziel, "alt");
        QVERIFY(!DateiKopieren(quelle, ziel));
        // Exactly one box for one failure; the text names both full paths.
        QCOMPARE(p.dialoge.gezeigt.size(), 1);
        QCOMPARE(p.dialoge.gezeigt[0].art, QStringLiteral("fehlerbox"));
        QCOMPARE(p.dialoge.gezeigt[0].text,
                 "Fehler beim Kopieren von " + quelle + " nach " + ziel + "!");
        // The target was not touched.
        QFile f(ziel);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("alt"));
    }

    // Identity by device and inode, not by the text of the path.
    void dieselbeDatei_data() {
        QTest::addColumn<QString>("b"); // beside the file "Krake" in the folder "a"
        QTest::addColumn<bool>("gleich");
        QTest::newRow("derselbe Pfad") << "a/Krake" << true;
        QTest::newRow("mit Punkten") << "a/./../a/Krake" << true;
        QTest::newRow("Verweis auf die Datei") << "dateiverweis" << true;
        QTest::newRow("über Verweis auf den Ordner") << "ordnerverweis/Krake" << true;
        QTest::newRow("harter Link") << "hart" << true;
        // Equal bytes in a file of its own are a different inode, so this must not count as the
        // same file.
        QTest::newRow("Kopie mit gleichem Inhalt") << "kopie" << false;
        // A path without a file has no inode to compare; the answer is false and not an error.
        QTest::newRow("fehlt") << "fehlt" << false;
    }
    void dieselbeDatei() {
        QFETCH(QString, b);
        QFETCH(bool, gleich);
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir("a"));
        const QString a = dir.filePath("a/Krake");
        schreiben(a, "Krake");
        schreiben(dir.filePath("kopie"), "Krake");
        // On Unix QFile::link makes a symbolic link, which has an inode of its own and must be
        // followed. The hard link below needs the system call instead and shares the inode of the
        // file, which therefore has to be written first.
        QVERIFY(QFile::link(a, dir.filePath("dateiverweis")));
        QVERIFY(QFile::link(dir.filePath("a"), dir.filePath("ordnerverweis")));
        QVERIFY(::link(QFile::encodeName(a), QFile::encodeName(dir.filePath("hart"))) == 0);
        QCOMPARE(DieselbeDatei(a, dir.filePath(b)), gleich);
        // The answer must not depend on the order of the arguments, also when the missing file
        // comes first.
        QCOMPARE(DieselbeDatei(dir.filePath(b), a), gleich);
    }

    void aufSichSelbst() {
        test::TestPlattform p;
        QTemporaryDir dir;
        schreiben(dir.filePath("Krake"), muster(10000));
        // The link points to the folder it lies in, so verweis/Krake is the source under another
        // path. Emptying the target first would destroy the only copy.
        QVERIFY(QFile::link(dir.path(), dir.filePath("verweis")));
        QVERIFY(DateiKopieren(dir.filePath("Krake"), dir.filePath("verweis/Krake")));
        QCOMPARE(lesen(dir.filePath("Krake")), muster(10000));
        QVERIFY(p.dialoge.gezeigt.isEmpty());
    }

    void zielNichtBeschreibbar() {
        test::TestPlattform p;
        QTemporaryDir dir;
        schreiben(dir.filePath("Krake"), "x");
        // A directory in the place of the target cannot be written.
        QDir().mkpath(dir.filePath("ziel/Krake"));
        // The source is readable here, so the failure comes from the target alone, and it is
        // reported with the same text as a missing source.
        QVERIFY(!DateiKopieren(dir.filePath("Krake"), dir.filePath("ziel/Krake")));
        QCOMPARE(p.dialoge.texte(),
                 QStringList{"Fehler beim Kopieren von " + dir.filePath("Krake") + " nach " +
                             dir.filePath("ziel/Krake") + "!"});
    }
};

// A QCoreApplication is enough, since message boxes are recorded and no window is opened.
QTEST_GUILESS_MAIN(TestKopieren)
#include "test_kopieren.moc"
