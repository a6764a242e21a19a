// The system calls under the file module.
#include "Dateisystem.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using namespace kk;

class DateisystemTest : public QObject {
    Q_OBJECT

private slots:
    // The records are read through a mapping: it gives what reading gives,
    // bytes, size and error, for everything that may stand in their place.
    void abbildWieGelesen_data() {
        QTest::addColumn<QString>("was");
        QTest::addColumn<int>("laenge");
        QTest::newRow("fehlt") << "fehlt" << 0;
        // A mapping of length 0 is refused by mmap, so the empty file is a case of its own.
        QTest::newRow("leer") << "datei" << 0;
        QTest::newRow("kürzer") << "datei" << 70;
        QTest::newRow("genau") << "datei" << 100;
        // Far above the limit of 100 bytes that both calls get; only the first 100 may come back.
        QTest::newRow("länger") << "datei" << 9000;
        // Opening a FIFO for reading normally waits for a writer, and there is none here, so a
        // blocking open would hang the test.
        QTest::newRow("FIFO") << "fifo" << 0;
        QTest::newRow("Ordner") << "ordner" << 0;
    }
    void abbildWieGelesen() {
        QFETCH(QString, was);
        QFETCH(int, laenge);
        QTemporaryDir ordner;
        const QByteArray pfad = QFile::encodeName(ordner.filePath(QStringLiteral("datei")));
        QByteArray inhalt;
        // The pattern repeats only after 256 bytes, so content shifted by a few bytes would not
        // match.
        for (int i = 0; i < laenge; ++i)
            inhalt += char(i * 7);
        if (was == "datei") {
            // The file object ends with this block, which writes out its buffer before the file is
            // read below.
            QFile f(QFile::decodeName(pfad));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(inhalt);
        } else if (was == "fifo") {
            QVERIFY(::mkfifo(pfad.constData(), 0644) == 0);
        } else if (was == "ordner") {
            QVERIFY(::mkdir(pfad.constData(), 0755) == 0);
        }
        QByteArray gelesen;
        qint64 groesse = -1;
        const int lesenFehler = Lesen(pfad, 100, gelesen, groesse);
        Abbild abbild;
        const int abbildFehler = Abbilden(pfad, 100, abbild);
        QCOMPARE(abbildFehler, lesenFehler);
        // Once both have reported the same error there is no content left to compare.
        if (lesenFehler != 0) return;
        QCOMPARE(abbild.groesse, groesse);
        QCOMPARE(QByteArray(reinterpret_cast<const char*>(abbild.daten()), abbild.laenge()),
                 gelesen);
        QCOMPARE(gelesen, inhalt.left(100));
    }
};

QTEST_GUILESS_MAIN(DateisystemTest)
#include "test_dateisystem.moc"
