// Which folder holds the data, and what is taken over from beside the program
// when that is not the folder.
#include "Dateien.h"
#include "Datenort.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace kk;

namespace {

// Replaces any content the file already had; the folder must exist. A failed check here marks the
// test as failed but returns only from this helper, so the calling test runs on.
void schreiben(const QString& pfad, const QByteArray& inhalt) {
    QFile f(pfad);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(inhalt), inhalt.size());
}

// Sorted by name, so the lists compared with it must be in name order too. Hidden files are
// included so that a stray dot file also breaks the comparison.
QStringList dateienIn(const QString& ordner) {
    return QDir(ordner).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

} // namespace

class DatenortTest : public QObject {
    Q_OBJECT

private slots:
    void nebenDemProgramm_data() {
        QTest::addColumn<QStringList>("dateien");
        QTest::addColumn<bool>("daneben");
        QTest::newRow("leer") << QStringList{} << false;
        QTest::newRow("setups Marke") << QStringList{kDatenMarke} << true;
        QTest::newRow("Daten von früher") << QStringList{"Daten.kkd"} << true;
        QTest::newRow("nur Tarife") << QStringList{"Tarife.kkt"} << false;
        // The build marker outweighs the account file: Daten.kkd alone gives true in the row
        // above, together with kBauMarke it gives false.
        QTest::newRow("Daten im Bauordner") << QStringList{"Daten.kkd", kBauMarke} << false;
        QTest::newRow("Bauordner ohne Daten") << QStringList{kBauMarke} << false;
    }
    void nebenDemProgramm() {
        QFETCH(QStringList, dateien);
        QFETCH(bool, daneben);
        QTemporaryDir ordner;
        // Each file holds just "x", which is no real account, so the expected answers rest on
        // which names are present.
        for (const QString& name : dateien)
            schreiben(ordner.filePath(name), "x");
        QCOMPARE(DatenNebenProgramm(ordner.path()), daneben);
    }

    void setupsMarke() {
        QTemporaryDir ordner;
        // Checked before the marker is set, so that the true below can only come from the marker.
        QVERIFY(!DatenNebenProgramm(ordner.path()));
        QVERIFY(DatenMarkeSetzen(ordner.path()));
        QVERIFY(DatenNebenProgramm(ordner.path()));
        // The subfolder "fehlt" is never created, so there is nowhere to put the marker and the
        // call has to report failure.
        QVERIFY(!DatenMarkeSetzen(ordner.filePath("fehlt")));
    }

    void unterUsr_data() {
        QTest::addColumn<QString>("pfad");
        QTest::addColumn<bool>("unter");
        QTest::newRow("/usr") << "/usr" << true;
        QTest::newRow("Paket") << "/usr/lib/kostenkrake" << true;
        QTest::newRow("/usr/local") << "/usr/local/lib/kostenkrake" << true;
        // Shares its first four characters with /usr, so a bare prefix comparison would wrongly
        // accept it; the match has to end at a folder boundary.
        QTest::newRow("ähnlicher Name") << "/usrdaten/kk" << false;
        QTest::newRow("usr tiefer") << "/home/u/usr/kk" << false;
        QTest::newRow("/opt") << "/opt/kostenkrake" << false;
    }
    void unterUsr() {
        QFETCH(QString, pfad);
        QFETCH(bool, unter);
        QCOMPARE(UnterUsr(pfad), unter);
    }

    // Files beside the program, files already in the per-user folder: what
    // that folder holds afterwards. A pending journal goes only along with
    // its account.
    void uebernahme_data() {
        QTest::addColumn<QStringList>("programm");
        QTest::addColumn<QStringList>("eigener");
        QTest::addColumn<QStringList>("danach");
        const QStringList alle{"Daten.kkd", "Limits.json", "Tarife.kkt", "Tarifzeiten.json",
                               "Verbindung.json"};
        QTest::newRow("alles mit Journal") << alle << QStringList{} << alle;
        QTest::newRow("Journal ohne Konto") << QStringList{"Tarife.kkt", "Verbindung.json"}
                                            << QStringList{} << QStringList{"Tarife.kkt"};
        QTest::newRow("eigener Ordner hat Daten")
            << alle << QStringList{"Daten.kkd"} << QStringList{"Daten.kkd"};
        // A journal alone in the per-user folder is enough to stop the whole takeover, even
        // without an account beside it.
        QTest::newRow("eigener Ordner hat ein Journal")
            << alle << QStringList{"Verbindung.json"} << QStringList{"Verbindung.json"};
        QTest::newRow("nichts daneben") << QStringList{} << QStringList{} << QStringList{};
    }
    void uebernahme() {
        QFETCH(QStringList, programm);
        QFETCH(QStringList, eigener);
        QFETCH(QStringList, danach);
        QTemporaryDir p, e;
        for (const QString& name : programm)
            schreiben(p.filePath(name), "neben " + name.toUtf8());
        // The differing prefixes let the content show later which folder a file came from, as the
        // names are the same in both.
        for (const QString& name : eigener)
            schreiben(e.filePath(name), "eigen " + name.toUtf8());
        const QString text = DatenAusProgrammordner(p.path(), e.path());
        QCOMPARE(dateienIn(e.path()), danach);
        // Copying is expected only into an empty per-user folder. With "Journal ohne Konto" this
        // is true and Tarife.kkt must read "neben Tarife.kkt"; with "eigener Ordner hat Daten" it
        // is false and Daten.kkd must still read "eigen Daten.kkd". One flag serves all files
        // because no row mixes both origins.
        const bool kopiert = eigener.isEmpty() && !danach.isEmpty();
        for (const QString& name : danach) {
            QFile f(e.filePath(name));
            QVERIFY(f.open(QIODevice::ReadOnly));
            QCOMPARE(f.readAll(), (kopiert ? "neben " : "eigen ") + name.toUtf8());
        }
        // The user learns where the data now lives.
        QCOMPARE(text.contains(e.path()), kopiert);
        // The takeover copies and does not move: the program's folder keeps its files, including a
        // journal that was left out.
        QCOMPARE(dateienIn(p.path()), programm);
    }
};

QTEST_GUILESS_MAIN(DatenortTest)
#include "test_datenort.moc"
