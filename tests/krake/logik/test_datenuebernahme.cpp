// What is taken over from beside the program when the data lives in the
// per-user folder.
#include "Dateien.h"
#include "TestPlattform.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace kk;
using namespace kk::test;

namespace {

QStringList dateienIn(const QString& ordner) {
    return QDir(ordner).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

} // namespace

class DatenuebernahmeTest : public QObject {
    Q_OBJECT

private slots:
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
        for (const QString& name : eigener)
            schreiben(e.filePath(name), "eigen " + name.toUtf8());
        const QString text = DatenAusProgrammordner(p.path(), e.path());
        QCOMPARE(dateienIn(e.path()), danach);
        const bool kopiert = eigener.isEmpty() && !danach.isEmpty();
        for (const QString& name : danach) {
            QFile f(e.filePath(name));
            QVERIFY(f.open(QIODevice::ReadOnly));
            QCOMPARE(f.readAll(), (kopiert ? "neben " : "eigen ") + name.toUtf8());
        }
        // The user learns where the data now lives.
        QCOMPARE(text.contains(e.path()), kopiert);
        QCOMPARE(dateienIn(p.path()), programm);
    }
};

QTEST_GUILESS_MAIN(DatenuebernahmeTest)
#include "test_datenuebernahme.moc"
