// Printing the month (to a PDF file) and saving it as RTF from the account view.
#include "Konto.h"
#include "KontoTestHilfe.h"
#include "Rtf.h"
#include "Zustand.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QPageSize>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest>

#include <memory>

using namespace kk;
using namespace kk::test;

namespace {

// Output of a poppler tool, or a null string when it is missing.
QString werkzeug(const QString& name, const QStringList& argumente) {
    const QString programm = QStandardPaths::findExecutable(name);
    if (programm.isEmpty()) return {};
    QProcess p;
    p.start(programm, argumente);
    if (!p.waitForFinished(60000) || p.exitCode() != 0) return QStringLiteral("<Fehler>");
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Lines of text with runs of blanks folded, empty ones left out.
QStringList gefaltet(const QStringList& zeilen) {
    QStringList aus;
    for (const QString& z : zeilen)
        if (!z.trimmed().isEmpty()) aus << z.simplified();
    return aus;
}

} // namespace

class TestKontoDruck : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }
    void init();
    void cleanup();

    void druckenInPdf();
    void seitenbereich();
    void langeZeileWirdUmbrochen();
    void druckAbgebrochen();
    void druckFehler();
    void speichern_data();
    void speichern();
    void speichernErsetztOhneFrage();
    void speichernAbgebrochen();
    void speichernNichtMoeglich();

private:
    QString memo() const { return form->Memo1->toPlainText(); }
    TMonat& slot(int monat) { return Daten.benutzer(1).Monate.at(static_cast<size_t>(monat)); }
    // Prints the shown month into a PDF file; returns its path.
    QString druckeInPdf(const QString& name, QPageSize::PageSizeId seite = QPageSize::A4);

    std::unique_ptr<TestPlattform> plattform_;
    std::unique_ptr<TForm4> form;
    std::unique_ptr<QTemporaryDir> temp;
    QTemporaryDir& dir() { return *temp; }
};

void TestKontoDruck::init() {
    ZustandZuruecksetzen();
    temp = std::make_unique<QTemporaryDir>();
    plattform_ = std::make_unique<TestPlattform>();
    plattform_->uhr.wand = Zeitpunkt(2000, 3, 15, 12, 0, 0);
    Daten.Anzahl = 1;
    AktiverBenutzer = 1;
    SlotFuellen(slot(3), Beispielmonat());
    form = std::make_unique<TForm4>();
    form->show();
}

void TestKontoDruck::cleanup() {
    form.reset();
    plattform_.reset();
    ZustandZuruecksetzen();
}

QString TestKontoDruck::druckeInPdf(const QString& name, QPageSize::PageSizeId seite) {
    const QString pdf = dir().filePath(name);
    plattform_->dialoge.druckerEinrichten = [pdf, seite](QPrinter& drucker) {
        drucker.setOutputFormat(QPrinter::PdfFormat);
        drucker.setOutputFileName(pdf);
        drucker.setPageSize(QPageSize(seite));
    };
    plattform_->dialoge.antworten.push_back(true);
    form->Button1->click();
    return pdf;
}

void TestKontoDruck::druckenInPdf() {
    // A full slot in November (last year's, seen in March): several pages.
    QList<Eintrag> eintraege;
    for (int i = 0; i < 600; ++i)
        eintraege << Eintrag{QStringLiteral("Nacht Ö"),
                             Zeitpunkt(1999, 11, 1 + i / 20, 1, i % 20, 0), Minuten(1), 0.01};
    SlotFuellen(slot(11), eintraege);
    form->TreeView1->setCurrentItem(form->TreeView1->topLevelItem(10));
    const QString vorher = memo();

    const QString pdf = druckeInPdf(QStringLiteral("november.pdf"));
    // Until the restoring tick the view shows the print form in 10 pt.
    QCOMPARE(form->Memo1->font().pointSize(), 10);
    QVERIFY(memo().startsWith(QStringLiteral("\nNovember 1999\n\n  ")));
    QVERIFY(form->Timer1->isActive());
    QTRY_COMPARE_WITH_TIMEOUT(memo(), vorher, 5000);
    QCOMPARE(form->Memo1->font().pointSize(), 8);
    QVERIFY(!form->Timer1->isActive());

    const QString text = werkzeug(QStringLiteral("pdftotext"),
                                  {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    if (text.isNull()) QSKIP("pdftotext (poppler-utils) is not installed");
    const QStringList gedruckt = gefaltet(text.split(QLatin1Char('\n')));
    QStringList erwartet = gefaltet(vorher.split(QLatin1Char('\n')));
    erwartet.prepend(QStringLiteral("November 1999"));
    QCOMPARE(gedruckt, erwartet);

    const QString info = werkzeug(QStringLiteral("pdfinfo"), {pdf});
    QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Title:\\s+November1999\\n"))),
             qPrintable(info));
    const auto seiten = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info);
    QVERIFY(seiten.captured(1).toInt() > 1);
}

void TestKontoDruck::seitenbereich() {
    QList<Eintrag> eintraege;
    for (int i = 0; i < 300; ++i)
        eintraege << Eintrag{QStringLiteral("T"), Zeitpunkt(2000, 3, 1 + i / 10, 2, i % 10, 0),
                             Minuten(1), 0.01};
    SlotFuellen(slot(3), eintraege);
    form->TreeView1->setCurrentItem(form->TreeView1->topLevelItem(1));
    form->TreeView1->setCurrentItem(form->TreeView1->topLevelItem(2));
    const QString pdf = dir().filePath(QStringLiteral("seite2.pdf"));
    plattform_->dialoge.druckerEinrichten = [pdf](QPrinter& drucker) {
        drucker.setOutputFormat(QPrinter::PdfFormat);
        drucker.setOutputFileName(pdf);
        drucker.setPrintRange(QPrinter::PageRange);
        drucker.setFromTo(2, 2);
    };
    plattform_->dialoge.antworten.push_back(true);
    form->Button1->click();
    const QString info = werkzeug(QStringLiteral("pdfinfo"), {pdf});
    if (info.isNull()) QSKIP("pdfinfo (poppler-utils) is not installed");
    QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n"))), qPrintable(info));
    const QString text = werkzeug(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    QVERIFY(!text.contains(QStringLiteral("März 2000")));
    QVERIFY(text.contains(QStringLiteral("Datum:")));
}

void TestKontoDruck::langeZeileWirdUmbrochen() {
    const QString name = QStringLiteral("Sehr langer Tarifname mit vielen Worten bis Ende");
    SlotFuellen(slot(3), {{name, Zeitpunkt(2000, 3, 5, 9, 15, 40), Minuten(5), 0.5}});
    form->TreeView1->setCurrentItem(form->TreeView1->topLevelItem(1));
    form->TreeView1->setCurrentItem(form->TreeView1->topLevelItem(2));
    const QString pdf = druckeInPdf(QStringLiteral("a7.pdf"), QPageSize::A7);
    const QString text = werkzeug(QStringLiteral("pdftotext"),
                                  {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    if (text.isNull()) QSKIP("pdftotext (poppler-utils) is not installed");
    const QStringList gedruckt = gefaltet(text.split(QLatin1Char('\n')));
    const QString verbindung = QStringLiteral("Datum: 05.03.2000 09:15:40 Dauer: 00:05:00 "
                                              "Kosten: 0.50 DM Tarif: ") +
                               name;
    // Wrapped over several lines, with every word kept.
    QVERIFY2(!gedruckt.contains(verbindung), qPrintable(gedruckt.join(QLatin1Char('|'))));
    QVERIFY2(gedruckt.join(QLatin1Char(' ')).contains(verbindung),
             qPrintable(gedruckt.join(QLatin1Char('|'))));
    QTRY_COMPARE_WITH_TIMEOUT(form->Memo1->font().pointSize(), 8, 5000);
}

void TestKontoDruck::druckAbgebrochen() {
    const QString vorher = memo();
    const QString pdf = dir().filePath(QStringLiteral("nie.pdf"));
    plattform_->dialoge.druckerEinrichten = [pdf](QPrinter& drucker) {
        drucker.setOutputFormat(QPrinter::PdfFormat);
        drucker.setOutputFileName(pdf);
    };
    plattform_->dialoge.antworten.push_back(false);
    form->Button1->click();
    QCOMPARE(plattform_->dialoge.gezeigt.size(), 1);
    QCOMPARE(memo(), vorher);
    QCOMPARE(form->Memo1->font().pointSize(), 8);
    QVERIFY(!form->Timer1->isActive());
    QVERIFY(!QFile::exists(pdf));
}

void TestKontoDruck::druckFehler() {
    const QString vorher = memo();
    druckeInPdf(QStringLiteral("fehlt/x.pdf"));
    QCOMPARE(plattform_->dialoge.gezeigt.size(), 2);
    const Gezeigt& g = plattform_->dialoge.gezeigt.at(1);
    QCOMPARE(g.art, QStringLiteral("ausnahme"));
    QVERIFY2(g.text.startsWith(QStringLiteral("Der Monat konnte nicht gedruckt werden")),
             qPrintable(g.text));
    QTRY_COMPARE_WITH_TIMEOUT(memo(), vorher, 5000);
    QCOMPARE(form->Memo1->font().pointSize(), 8);
}

void TestKontoDruck::speichern_data() {
    QTest::addColumn<int>("monat");
    QTest::addColumn<QString>("eingabe");
    QTest::addColumn<QString>("datei");
    QTest::addColumn<QString>("vorschlag");
    QTest::addColumn<QString>("ueberschrift");
    QTest::newRow("ohne Endung") << 3 << QStringLiteral("bericht") << QStringLiteral("bericht.txt")
                                 << QStringLiteral("März2000") << QStringLiteral("März 2000");
    QTest::newRow("mit Endung") << 3 << QStringLiteral("bericht.rtf")
                                << QStringLiteral("bericht.rtf") << QStringLiteral("März2000")
                                << QStringLiteral("März 2000");
    QTest::newRow("späterer Monat, leer")
        << 11 << QStringLiteral("nov.txt") << QStringLiteral("nov.txt")
        << QStringLiteral("November1999") << QStringLiteral("November 1999");
}

void TestKontoDruck::speichern() {
    QFETCH(int, monat);
    QFETCH(QString, eingabe);
    QFETCH(QString, datei);
    QFETCH(QString, vorschlag);
    QFETCH(QString, ueberschrift);
    form->TreeView1->setCurrentItem(form->TreeView1->topLevelItem(monat - 1));
    const QString vorher = memo();

    plattform_->dialoge.antworten.push_back(dir().filePath(eingabe));
    form->Button2->click();
    QCOMPARE(plattform_->dialoge.gezeigt.size(), 1);
    const Gezeigt& g = plattform_->dialoge.gezeigt.first();
    QCOMPARE(g.art, QStringLiteral("speichern"));
    QCOMPARE(g.vorschlag, vorschlag);
    QCOMPARE(g.text, QStringLiteral("Text-Datei (*.txt)"));
    QCOMPARE(memo(), vorher);

    QFile f(dir().filePath(datei));
    QVERIFY(f.open(QIODevice::ReadOnly));
    QStringList zeilen{QString(), ueberschrift, QString()};
    if (!vorher.isEmpty()) zeilen += vorher.split(QLatin1Char('\n'));
    QCOMPARE(f.readAll(), RtfDokument(zeilen));
}

void TestKontoDruck::speichernErsetztOhneFrage() {
    const QString pfad = dir().filePath(QStringLiteral("alt.txt"));
    {
        QFile alt(pfad);
        QVERIFY(alt.open(QIODevice::WriteOnly));
        alt.write(QByteArray(50000, 'x'));
    }
    plattform_->dialoge.antworten.push_back(pfad);
    form->Button2->click();
    QCOMPARE(plattform_->dialoge.gezeigt.size(), 1);
    QFile f(pfad);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray inhalt = f.readAll();
    QVERIFY(inhalt.startsWith("{\\rtf1"));
    QVERIFY(!inhalt.contains('x' + QByteArray("xxxx")));
}

void TestKontoDruck::speichernAbgebrochen() {
    const QString vorher = memo();
    form->Button2->click(); // no answer: the dialog is cancelled
    QCOMPARE(plattform_->dialoge.gezeigt.size(), 1);
    QCOMPARE(memo(), vorher);
    QVERIFY(QDir(dir().path()).isEmpty());
}

void TestKontoDruck::speichernNichtMoeglich() {
    const QString vorher = memo();
    const QString pfad = dir().filePath(QStringLiteral("fehlt/März2000.txt"));
    plattform_->dialoge.antworten.push_back(pfad);
    form->Button2->click();
    QCOMPARE(plattform_->dialoge.gezeigt.size(), 2);
    const Gezeigt& g = plattform_->dialoge.gezeigt.at(1);
    QCOMPARE(g.art, QStringLiteral("ausnahme"));
    QVERIFY2(g.text.contains(pfad), qPrintable(g.text));
    QVERIFY2(g.text.contains(QStringLiteral("Der Ordner ist nicht vorhanden.")),
             qPrintable(g.text));
    QCOMPARE(memo(), vorher);
    QCOMPARE(form->Memo1->font().pointSize(), 8);
}

QTEST_MAIN(TestKontoDruck)
#include "test_konto_druck.moc"
