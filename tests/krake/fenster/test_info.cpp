// The about box: fixed content, both links through the link opener, the
// program file's size read at run time, OK closes.
#include "Info.h"
#include "TestPlattform.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryFile>
#include <QTest>
#include <QTimer>

#include <memory>

using namespace kk;

// Builds the about dialog TForm3 and checks what a user would read and click, finding each widget
// by its object name. Each test gets a new TestPlattform in tp and reads from it which dialogs
// were shown and which addresses were opened. Two tests fill the form with Aufbauen() and read it
// unshown, while the link and modal tests go through show() and exec(). The size line is checked
// on the form and, through GroessenZeile(), on files of chosen length.
class InfoTest : public QObject {
    Q_OBJECT

    std::unique_ptr<test::TestPlattform> tp;

    // A missing label yields a marker such as "<fehlt: Label4>", so the comparison fails with the
    // label's name instead of dereferencing null.
    static QString text(const TForm3& f, const char* name) {
        const auto* l = f.findChild<QLabel*>(QLatin1String(name));
        return l ? l->text() : QStringLiteral("<fehlt: %1>").arg(QLatin1String(name));
    }

private slots:
    // The expected sizes are grouped the German way, 1.234.567, and QLocale() in programmgroesse()
    // picks up this default.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }
    // Runs before each data row too; links() relies on it when it expects exactly one opened
    // address per row.
    void init() { tp = std::make_unique<test::TestPlattform>(); }
    // Without this, init() would construct the next platform while the old one still existed.
    void cleanup() { tp.reset(); }

    void inhalt() {
        TForm3 f;
        f.Aufbauen();
        QCOMPARE(f.windowTitle(), QStringLiteral("Info"));
        QCOMPARE(text(f, "Label1"), QStringLiteral("Kostenkrake"));
        QCOMPARE(text(f, "VersionsLabel"), QStringLiteral("Version: 1.3.4"));
        QCOMPARE(text(f, "Label2"), QStringLiteral("Ein Programm"));
        QCOMPARE(text(f, "Label3"), QStringLiteral("vom Kostenkrake-Team"));
        QCOMPARE(text(f, "Label7"), QStringLiteral("E-Mail:"));
        QCOMPARE(text(f, "EMailLabel"), QStringLiteral(KK_EMAIL));
        QCOMPARE(text(f, "Label6"), QStringLiteral("Weitere Programme, finden Sie unter:"));
        QCOMPARE(text(f, "URLLabel"), QStringLiteral(KK_HOMEPAGE));
        QVERIFY(f.findChild<QFrame*>(QStringLiteral("Panel1")));
        QVERIFY(f.findChild<QFrame*>(QStringLiteral("Panel2")));
        const auto* bild = f.findChild<QLabel*>(QStringLiteral("Image1"));
        QVERIFY(bild);
        QCOMPARE(bild->pixmap().size(), QSize(32, 32));
        const auto* ok = f.findChild<QPushButton*>(QStringLiteral("BitBtn1"));
        QVERIFY(ok);
        QCOMPARE(ok->text(), QStringLiteral("OK"));
        QVERIFY(!ok->icon().isNull());
        // Filling the form must not bring up a dialog.
        QVERIFY(tp->dialoge.gezeigt.isEmpty());
    }

    // The size is that of the running program's own file.
    void programmgroesse() {
        TForm3 f;
        f.Aufbauen();
        const qint64 groesse = QFileInfo(QCoreApplication::applicationFilePath()).size();
        // QFileInfo reports 0 for a file it can't find, so two zeros could otherwise agree.
        QVERIFY(groesse > 0);
        const QString zeile = text(f, "Label4");
        QCOMPARE(zeile, QStringLiteral("Programmgröße: %1 Bytes").arg(QLocale().toString(groesse)));
        QString ziffern = zeile;
        // Leaves only the digits, so the number is checked whatever the grouping sign: "1.234.567"
        // becomes 1234567.
        ziffern.remove(QRegularExpression(QStringLiteral("[^0-9]")));
        QCOMPARE(ziffern.toLongLong(), groesse);
    }

    void groessenZeile_data() {
        QTest::addColumn<int>("bytes");
        QTest::addColumn<QString>("erwartet");
        // An empty file still gets a line; only a path without a file gives an empty string, see
        // groessenZeileOhneDatei().
        QTest::newRow("leer") << 0 << QStringLiteral("Programmgröße: 0 Bytes");
        QTest::newRow("mit Tausenderpunkt")
            << 1234567 << QStringLiteral("Programmgröße: 1.234.567 Bytes");
    }

    void groessenZeile() {
        QFETCH(int, bytes);
        QFETCH(QString, erwartet);
        QTemporaryFile datei;
        QVERIFY(datei.open());
        QVERIFY(datei.resize(bytes));
        // Closing keeps the file on disk until datei is destroyed, so its name stays usable.
        datei.close();
        QCOMPARE(GroessenZeile(datei.fileName()), erwartet);
    }

    void groessenZeileOhneDatei() {
        QCOMPARE(GroessenZeile(QString()), QString());
        QCOMPARE(GroessenZeile(tp->verzeichnis.pfad() + QStringLiteral("/fehlt")), QString());
        // A directory exists but is no file, so testing for existence alone would not do.
        QCOMPARE(GroessenZeile(tp->verzeichnis.pfad()), QString());
    }

    void links_data() {
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("adresse");
        QTest::newRow("Homepage") << QStringLiteral("URLLabel") << QStringLiteral(KK_HOMEPAGE);
        QTest::newRow("E-Mail") << QStringLiteral("EMailLabel")
                                << QStringLiteral("mailto:" KK_EMAIL);
    }

    // A click opens the link and leaves the dialog open.
    void links() {
        QFETCH(QString, label);
        QFETCH(QString, adresse);
        TForm3 f;
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        auto* l = f.findChild<QLabel*>(label);
        QVERIFY(l);
        QTest::mouseClick(l, Qt::LeftButton);
        QCOMPARE(tp->oeffner.geoeffnet, QStringList{adresse});
        QVERIFY(f.isVisible());
        // Only the left button opens the link: the list stays at one entry.
        QTest::mouseClick(l, Qt::RightButton);
        QCOMPARE(tp->oeffner.geoeffnet.size(), 1);
    }

    // Modal as from the menu: links inside the modal wait, OK ends it, and
    // the next opening shows the same content.
    void modalMitOk() {
        TForm3 f;
        for (int runde = 0; runde < 2; ++runde) {
            // exec() blocks, so the clicks are queued first and run inside its event loop. The
            // link comes before OK, which ends that loop.
            QTimer::singleShot(0, &f, [&f] {
                QTest::mouseClick(f.findChild<QLabel*>(QStringLiteral("EMailLabel")),
                                  Qt::LeftButton);
                QTest::mouseClick(f.findChild<QPushButton*>(QStringLiteral("BitBtn1")),
                                  Qt::LeftButton);
            });
            QCOMPARE(f.exec(), int(QDialog::Accepted));
            QVERIFY(!f.isVisible());
            QCOMPARE(text(f, "EMailLabel"), QStringLiteral(KK_EMAIL));
        }
        // One entry per round; a link connected again at the second opening would add a third.
        QCOMPARE(tp->oeffner.geoeffnet, (QStringList{"mailto:" KK_EMAIL, "mailto:" KK_EMAIL}));
    }
};

QTEST_MAIN(InfoTest)
#include "test_info.moc"
