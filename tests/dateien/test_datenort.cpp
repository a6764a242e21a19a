// Which folder holds the data.
#include "Datenort.h"
#include "TestPlattform.h"

#include <QTemporaryDir>
#include <QTest>

using namespace kk;
using namespace kk::test;

// Checks two decisions about where data lives: whether a folder beside the program counts as the
// data folder, and whether a path lies below /usr. The first is tried on real files in temporary
// folders, the second on path strings alone. Qt Test calls each _data function first and then runs
// its namesake once per row, so a new case needs only a new row.
class DatenortTest : public QObject {
    Q_OBJECT

private slots:
    // The listed files are the folder's whole content. Daten.kkd alone is enough for true, but
    // kBauMarke next to it turns the answer to false.
    void nebenDemProgramm_data() {
        QTest::addColumn<QStringList>("dateien");
        QTest::addColumn<bool>("daneben");
        QTest::newRow("leer") << QStringList{} << false;
        QTest::newRow("setups Marke") << QStringList{kDatenMarke} << true;
        QTest::newRow("Daten von früher") << QStringList{"Daten.kkd"} << true;
        QTest::newRow("nur Tarife") << QStringList{"Tarife.kkt"} << false;
        QTest::newRow("Daten im Bauordner") << QStringList{"Daten.kkd", kBauMarke} << false;
        QTest::newRow("Bauordner ohne Daten") << QStringList{kBauMarke} << false;
    }
    void nebenDemProgramm() {
        QFETCH(QStringList, dateien);
        QFETCH(bool, daneben);
        QTemporaryDir ordner;
        for (const QString& name : dateien)
            schreiben(ordner.filePath(name), "x");
        QCOMPARE(DatenNebenProgramm(ordner.path()), daneben);
    }

    // The check before marking proves that the mark alone changes the answer. The folder "fehlt"
    // is never created, so setting a mark there must report failure.
    void setupsMarke() {
        QTemporaryDir ordner;
        QVERIFY(!DatenNebenProgramm(ordner.path()));
        QVERIFY(DatenMarkeSetzen(ordner.path()));
        QVERIFY(DatenNebenProgramm(ordner.path()));
        QVERIFY(!DatenMarkeSetzen(ordner.filePath("fehlt")));
    }

    void unterUsr_data() {
        QTest::addColumn<QString>("pfad");
        QTest::addColumn<bool>("unter");
        QTest::newRow("/usr") << "/usr" << true;
        QTest::newRow("Paket") << "/usr/lib/kostenkrake" << true;
        QTest::newRow("/usr/local") << "/usr/local/lib/kostenkrake" << true;
        // Begins with the same four characters as "/usr", so a bare prefix comparison would
        // wrongly accept it.
        QTest::newRow("ähnlicher Name") << "/usrdaten/kk" << false;
        QTest::newRow("usr tiefer") << "/home/u/usr/kk" << false;
        QTest::newRow("/opt") << "/opt/kostenkrake" << false;
    }
    void unterUsr() {
        QFETCH(QString, pfad);
        QFETCH(bool, unter);
        QCOMPARE(UnterUsr(pfad), unter);
    }
};

QTEST_GUILESS_MAIN(DatenortTest)
#include "test_datenort.moc"
