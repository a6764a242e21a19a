// Printing a month from the account view through a real print queue (QPrinter's
// native path, not its PDF writer). Run by krake/druck_cups.test.sh, which
// starts the print server with a PDF queue as the default printer and names
// the queue and the folder the queue writes to.
#include "Konto.h"
#include "KontoTestHilfe.h"
#include "Zustand.h"

#include <QDir>
#include <QLocale>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QPushButton>
#include <QTextEdit>
#include <QTreeWidget>
#include <QtTest>

#include <memory>

using namespace kk;
using namespace kk::test;

namespace {

QString ausfuehren(const QString& programm, const QStringList& argumente) {
    QProcess p;
    p.start(programm, argumente);
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return QStringLiteral("<Fehler: %1 %2>").arg(programm, argumente.join(QLatin1Char(' ')));
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Jobs of the queue that are not done yet (pending, held, processing).
bool alleAuftraegeErledigt(const QString& warteschlange) {
    return ausfuehren(QStringLiteral("lpstat"),
                      {QStringLiteral("-W"), QStringLiteral("not-completed"), QStringLiteral("-o"),
                       warteschlange})
        .trimmed()
        .isEmpty();
}

} // namespace

class TestCupsDruck : public QObject {
    Q_OBJECT
    std::unique_ptr<Zustand> z;

private slots:
    void initTestCase();
    void monatUeberDieWarteschlange();

private:
    QString warteschlange_;
    QString ausgabe_;
};

void TestCupsDruck::initTestCase() {
    warteschlange_ = qEnvironmentVariable("KK_CUPS_WARTESCHLANGE");
    ausgabe_ = qEnvironmentVariable("KK_CUPS_AUSGABE");
    if (warteschlange_.isEmpty() || ausgabe_.isEmpty())
        QSKIP("runs only from druck_cups.test.sh, which starts the print server");
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
}

void TestCupsDruck::monatUeberDieWarteschlange() {
    QCOMPARE(QPrinterInfo::defaultPrinterName(), warteschlange_);

    z = std::make_unique<Zustand>();
    TestPlattform plattform;
    plattform.uhr.wand = Zeitpunkt(2000, 3, 15, 12, 0, 0);
    z->Daten.Anzahl = 1;
    z->Daten.benutzer(1).Name.setzeText("Jürgen");
    z->AktiverBenutzer = 1;
    // Umlauts in the tariff names and in the heading ("März"); enough lines
    // for more than one page.
    QList<Eintrag> eintraege;
    const QString tarife[] = {QStringLiteral("Grüße aus Köln"), QStringLiteral("Übermaß"),
                              QStringLiteral("Nacht Ö ä ü ß")};
    for (int i = 0; i < 90; ++i)
        eintraege << Eintrag{tarife[i % 3], Zeitpunkt(2000, 3, 1 + i / 4, 8 + i % 4, i % 60, 7),
                             Minuten(3 + i % 7), 0.12 * (1 + i % 5)};
    SlotFuellen(z->Daten.benutzer(1).Monate.at(3), eintraege);

    TForm4 form(*z);
    form.show();
    form.TreeView1->setCurrentItem(form.TreeView1->topLevelItem(1));
    form.TreeView1->setCurrentItem(form.TreeView1->topLevelItem(2));
    const QString bericht = form.Memo1->toPlainText();
    QVERIFY(bericht.contains(QStringLiteral("Nacht Ö ä ü ß")));

    // The dialog is only confirmed: the job goes to the printer it proposes.
    QString vorgeschlagen;
    QPrinter::OutputFormat format = QPrinter::PdfFormat;
    plattform.dialoge.druckerEinrichten = [&](QPrinter& drucker) {
        vorgeschlagen = drucker.printerName();
        format = drucker.outputFormat();
    };
    plattform.dialoge.antworten.push_back(true);
    form.Button1->click();
    QCOMPARE(plattform.dialoge.texte().size(), 1); // no message after the print dialog
    QCOMPARE(format, QPrinter::NativeFormat);
    QCOMPARE(vorgeschlagen, warteschlange_);

    QTRY_VERIFY_WITH_TIMEOUT(alleAuftraegeErledigt(warteschlange_), 120000);
    const QStringList pdfs =
        QDir(ausgabe_).entryList({QStringLiteral("*.pdf")}, QDir::Files, QDir::Name);
    QCOMPARE(pdfs.size(), 1);
    const QString pdf = QDir(ausgabe_).filePath(pdfs.first());

    const QString info = ausfuehren(QStringLiteral("pdfinfo"), {pdf});
    const auto seiten = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info);
    QVERIFY2(seiten.captured(1).toInt() > 1, qPrintable(info));

    // Each page's heading, the report's heading and every line of the
    // report, in order, umlauts intact.
    const QString text = ausfuehren(QStringLiteral("pdftotext"),
                                    {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    QStringList gedruckt;
    const QStringList blaetter = text.split(QLatin1Char('\f'), Qt::SkipEmptyParts);
    for (int i = 0; i < seiten.captured(1).toInt(); ++i) {
        const QStringList zeilen = gefaltet(blaetter.value(i).split(QLatin1Char('\n')));
        QCOMPARE(zeilen.value(0), QStringLiteral("Jürgen – März 2000 Seite %1 von %2")
                                      .arg(i + 1)
                                      .arg(seiten.captured(1)));
        gedruckt += zeilen.mid(1);
    }
    QStringList erwartet = gefaltet(bericht.split(QLatin1Char('\n')));
    erwartet.prepend(QStringLiteral("März 2000"));
    QCOMPARE(gedruckt, erwartet);
    z.reset();
}

QTEST_MAIN(TestCupsDruck)
#include "cups_druck.moc"
