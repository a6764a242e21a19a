// The RTF writer: what it writes, what a real RTF reader makes of it, and
// files that cannot be written.
#include "Rtf.h"
#include "TestPlattform.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <unistd.h>

using namespace kk;
using namespace kk::test;

// Tests the RTF writer from three sides. The text it builds is compared byte by byte, for the
// document's frame and for single characters; a written file is read back by pandoc, which shows
// that a foreign reader gets the same lines; and files that exist, cannot be created or are
// protected show what lands on disk and what the returned Ergebnis says. The file tests each work
// in a temporary directory of their own, so they share no state and can run in any order.
class TestRtf : public QObject {
    Q_OBJECT

private slots:
    void aufbau();
    void zeichen_data();
    void zeichen();
    void vonPandocGelesen();
    void ersetztVorhandeneDatei();
    void nichtSchreibbar_data();
    void nichtSchreibbar();
    void schreibgeschuetzteDatei();
};

void TestRtf::aufbau() {
    const QByteArray rtf = RtfDokument(
        {QString(), QStringLiteral("März 2000"), QString(), QStringLiteral("  Am 6.3.: 2.50 DM")});
    // The declared code page 1252 is the one that the \'xx escapes in the text refer to.
    QVERIFY(rtf.startsWith("{\\rtf1\\ansi\\ansicpg1252"));
    QVERIFY(rtf.contains("{\\fonttbl{\\f0"));
    QVERIFY(rtf.contains(" MS Sans Serif;}}"));
    // The font size counts in half points, so 16 means 8 point. The blank ends the control word
    // and is not part of the text.
    QVERIFY(rtf.contains("\\f0\\fs16 "));
    QVERIFY(rtf.trimmed().endsWith('}'));
    // One paragraph per line, empty lines included, in order.
    const qsizetype start = rtf.indexOf("\\fs16 ") + 6;
    // The body runs from behind the font size, whose six characters include the closing blank, up
    // to the brace that closes the document. Leading blanks of a line must survive in it.
    const QByteArray rumpf = rtf.mid(start, rtf.lastIndexOf('}') - start);
    QCOMPARE(rumpf,
             QByteArray("\\par\r\nM\\'e4rz 2000\\par\r\n\\par\r\n  Am 6.3.: 2.50 DM\\par\r\n"));
    QCOMPARE(RtfDokument({}).count("\\par\r\n"), 0);
}

void TestRtf::zeichen_data() {
    QTest::addColumn<QString>("zeile");
    QTest::addColumn<QByteArray>("rtf");
    QTest::newRow("Umlaute und ß")
        << QStringLiteral("ÄÖÜäöüß") << QByteArray("\\'c4\\'d6\\'dc\\'e4\\'f6\\'fc\\'df");
    // Braces and the backslash are RTF syntax; unescaped they would open or close a group or start
    // a control word.
    QTest::newRow("Steuerzeichen des Formats")
        << QStringLiteral("a{b}c\\d") << QByteArray("a\\{b\\}c\\\\d");
    QTest::newRow("Euro aus der Codepage 1252") << QStringLiteral("€") << QByteArray("\\'80");
    QTest::newRow("fehlt in 1252") << QStringLiteral("a\u4e2db") << QByteArray("a\\u20013?b");
    QTest::newRow("Pfeile des Volumens")
        << QStringLiteral("↓ 1,0 KB ↑ 2 B") << QByteArray("\\u8595? 1,0 KB \\u8593? 2 B");
    QTest::newRow("über 32767 vorzeichenbehaftet")
        << QStringLiteral("\uff01") << QByteArray("\\u-255?");
    // U+1F600 is the surrogate pair D83D DE00. Each half is written as its own signed number,
    // 55357 - 65536 = -10179 and 56832 - 65536 = -8704, each with its own substitute.
    QTest::newRow("außerhalb der Grundebene als Paar")
        << QStringLiteral("😀") << QByteArray("\\u-10179?\\u-8704?");
    QTest::newRow("Fragezeichen bleibt") << QStringLiteral("a?") << QByteArray("a?");
    // The blank after \tab only ends the control word; without it the following b would become
    // part of the word.
    QTest::newRow("Tabulator") << QStringLiteral("a\tb") << QByteArray("a\\tab b");
}

void TestRtf::zeichen() {
    QFETCH(QString, zeile);
    QFETCH(QByteArray, rtf);
    // The blank in front is the one that ends the font size and \par closes the line, so nothing
    // extra may stand before or after the expected text.
    QVERIFY2(RtfDokument({zeile}).contains(" " + rtf + "\\par"), RtfDokument({zeile}).constData());
}

void TestRtf::vonPandocGelesen() {
    const QString pandoc = QStandardPaths::findExecutable(QStringLiteral("pandoc"));
    if (pandoc.isEmpty()) QSKIP("pandoc is not installed");
    QTemporaryDir dir;
    const QString pfad = dir.filePath(QStringLiteral("März2000.txt"));
    const QStringList zeilen{
        QString(),
        QStringLiteral("März 2000"),
        QString(),
        QStringLiteral("  Am 6.3.: 2.50 DM"),
        QStringLiteral("Datum: 06.03.2000 21:10:05    Dauer: 00:45:00    Kosten: 2.50 DM    "
                       "Tarif: Günstig {Nacht} \\ Ö"),
    };
    QVERIFY(RtfSchreiben(pfad, zeilen).ok());
    QProcess p;
    // The input format is named because the file ends in .txt. Without --wrap=none pandoc would
    // break the long line, and the comparison line by line would fail.
    p.start(pandoc, {QStringLiteral("-f"), QStringLiteral("rtf"), QStringLiteral("-t"),
                     QStringLiteral("plain"), QStringLiteral("--wrap=none"), pfad});
    QVERIFY(p.waitForFinished(60000));
    QCOMPARE(p.exitCode(), 0);
    // Pandoc drops empty paragraphs and folds runs of blanks; the rest must match.
    QStringList gelesen;
    // Both sides go through simplified(), so four blanks between the report's parts match the
    // single one pandoc leaves.
    for (const QString& z : QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n')))
        if (!z.trimmed().isEmpty()) gelesen << z.simplified();
    QStringList erwartet;
    for (const QString& z : zeilen)
        if (!z.isEmpty()) erwartet << z.simplified();
    QCOMPARE(gelesen, erwartet);
}

void TestRtf::ersetztVorhandeneDatei() {
    QTemporaryDir dir;
    const QString pfad = dir.filePath(QStringLiteral("bericht.txt"));
    {
        // The old content is far longer than the new, so any tail left over would show up in the
        // comparison. The block closes the file before it is written again.
        QFile alt(pfad);
        QVERIFY(alt.open(QIODevice::WriteOnly));
        alt.write(QByteArray(100000, 'x'));
    }
    QVERIFY(RtfSchreiben(pfad, {QStringLiteral("neu")}).ok());
    QCOMPARE(lesen(pfad), RtfDokument({QStringLiteral("neu")}));
}

void TestRtf::nichtSchreibbar_data() {
    QTest::addColumn<QString>("relativ");
    QTest::addColumn<QString>("grund");
    QTest::newRow("Ordner fehlt") << QStringLiteral("fehlt/März2000.txt")
                                  << QStringLiteral("Der Ordner ist nicht vorhanden.");
    QTest::newRow("Name ist ein Ordner")
        << QStringLiteral("ordner")
        << QStringLiteral("Unter diesem Namen gibt es bereits einen Ordner.");
}

void TestRtf::nichtSchreibbar() {
    QFETCH(QString, relativ);
    QFETCH(QString, grund);
    QTemporaryDir dir;
    // The directory serves the row whose target name is already taken by a folder; the other row
    // needs a parent that does not exist.
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("ordner")));
    const QString pfad = dir.filePath(relativ);
    const Ergebnis e = RtfSchreiben(pfad, {QStringLiteral("x")});
    QVERIFY(!e.ok());
    const QString& fehler = e.grund();
    // The message must name the full path in quotes, say that saving failed and give the
    // particular reason.
    QVERIFY2(fehler.contains(QStringLiteral("\"") + pfad + QStringLiteral("\"")),
             qPrintable(fehler));
    QVERIFY2(fehler.contains(QStringLiteral("konnte nicht gespeichert werden")),
             qPrintable(fehler));
    QVERIFY2(fehler.contains(grund), qPrintable(fehler));
}

void TestRtf::schreibgeschuetzteDatei() {
    // Root ignores the permission bits, so the write would succeed and the test would prove
    // nothing.
    if (geteuid() == 0) QSKIP("root may write any file");
    QTemporaryDir dir;
    const QString pfad = dir.filePath(QStringLiteral("alt.txt"));
    {
        QFile alt(pfad);
        QVERIFY(alt.open(QIODevice::WriteOnly));
        alt.write("bleibt");
    }
    QFile::setPermissions(pfad, QFileDevice::ReadOwner);
    // The directory loses its write permission too, so the file can neither be overwritten in
    // place nor replaced by a new one under the same name.
    QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    const Ergebnis e = RtfSchreiben(pfad, {QStringLiteral("x")});
    // Restored before the checks, because a failing QVERIFY leaves the function at once and
    // QTemporaryDir could then not delete the file.
    QFile::setPermissions(dir.path(),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QVERIFY(!e.ok());
    QVERIFY2(e.grund().contains(QStringLiteral("schreibgeschützt")), qPrintable(e.grund()));
    // A refused write must leave the old content untouched, neither emptied nor half written.
    QCOMPARE(lesen(pfad), QByteArray("bleibt"));
}

QTEST_GUILESS_MAIN(TestRtf)
#include "test_rtf.moc"
