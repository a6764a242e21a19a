// Printing the month (to a PDF file) and saving it as RTF from the account view.
#include "Konto.h"
#include "KontoTestHilfe.h"
#include "Rtf.h"
#include "Zustand.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest>

#include <algorithm>
#include <functional>
#include <memory>

using namespace kk;
using namespace kk::test;

// Clicks the account view's print and save buttons with the dialogs answered in advance, then
// checks the files written, the dialogs shown and the state of the view. A test puts its answers
// into dialoge.antworten and, for printing, a callback into dialoge.druckerEinrichten that sets up
// the QPrinter; both must be in place before the click. Afterwards it reads dialoge.gezeigt, the
// memo and the output file. PDF contents are read back with the poppler command line tools through
// werkzeug(), and woerterVon() and seitenVon() turn that output into word boxes and page texts.
Q_DECLARE_METATYPE(std::function<void(QPrinter&)>)

namespace {

// Output of a poppler tool, or a null string when it is missing.
QString werkzeug(const QString& name, const QStringList& argumente) {
    // Three results to tell apart: a null string when the tool is not installed, the text
    // "<Fehler>" when it fails or takes longer than 60 s, otherwise its output. Callers that skip
    // on isNull() therefore skip for a missing tool and not for one that failed on the PDF.
    const QString programm = QStandardPaths::findExecutable(name);
    if (programm.isEmpty()) return {};
    QProcess p;
    p.start(programm, argumente);
    if (!p.waitForFinished(60000) || p.exitCode() != 0) return QStringLiteral("<Fehler>");
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Word boxes of a PDF, in points from the top left corner of each page.
struct Wort {
    // Counts from 1, so the page's size is at index seite - 1 in PdfWoerter::seiten.
    int seite = 0;
    QRectF box;
    QString text;
};

// Page sizes and words of one PDF, both in points; seiten stays empty when there was no output to
// parse, which raender() takes as a reason to skip.
struct PdfWoerter {
    QList<QSizeF> seiten;
    QList<Wort> woerter;
};

// Cuts the -bbox output at the page tags, so that the words found in a piece belong to that page,
// and then matches sizes and words with regular expressions.
PdfWoerter woerterVon(const QString& pdf) {
    PdfWoerter aus;
    const QString html =
        werkzeug(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    static const QRegularExpression seite(
        QStringLiteral("<page width=\"([\\d.]+)\" height=\"([\\d.]+)\">"));
    static const QRegularExpression wort(
        QStringLiteral("<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" "
                       "yMax=\"([\\d.]+)\">([^<]*)</word>"));
    // mid(1) drops the document head in front of the first page tag. A null output gives an empty
    // list here, so the loop does not run.
    for (const QString& teil : html.split(QStringLiteral("<page "), Qt::SkipEmptyParts).mid(1)) {
        // split() removed the separator, so it is put back for the pattern to match the whole tag.
        const auto s = seite.match(QStringLiteral("<page ") + teil);
        if (!s.hasMatch()) continue;
        // The size goes in before the page's words: its new count is the page number the words
        // below are given.
        aus.seiten << QSizeF(s.captured(1).toDouble(), s.captured(2).toDouble());
        for (auto w = wort.globalMatch(teil); w.hasNext();) {
            const auto m = w.next();
            // The box is built from two corners, not from a corner and a size. The word's text is
            // kept as the tool wrote it and serves in failure messages.
            aus.woerter << Wort{static_cast<int>(aus.seiten.size()),
                                QRectF(QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()),
                                       QPointF(m.captured(3).toDouble(), m.captured(4).toDouble())),
                                m.captured(5)};
        }
    }
    return aus;
}

// The text of each page of a PDF.
QStringList seitenVon(const QString& pdf) {
    // pdftotext ends a page with a form feed, so the split leaves an empty piece after the last
    // page, which would count as one page too many. With the tool missing, the null string splits
    // into one empty piece; that is removed as well and the caller gets an empty list.
    QStringList seiten =
        werkzeug(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")}).split(QLatin1Char('\f'));
    if (!seiten.isEmpty() && seiten.last().trimmed().isEmpty()) seiten.removeLast();
    return seiten;
}

} // namespace

// Holds the state, the platform and the form for one test at a time. The form is built on a
// reference to the state, so z must outlive form.
class TestKontoDruck : public QObject {
    Q_OBJECT
    std::unique_ptr<Zustand> z;

private slots:
    // Sets the locale that default-constructed QLocale objects take, so that results do not follow
    // the settings of the machine.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }
    void init();
    void cleanup();

    void druckenInPdf();
    void vorschlagJeMonat();
    void raender_data();
    void raender();
    void exemplareReihenfolgeBereich_data();
    void exemplareReihenfolgeBereich();
    void druckAbgelehnt_data();
    void druckAbgelehnt();
    void seitenbereich();
    void langeZeileWirdUmbrochen();
    void druckAbgebrochen();
    void druckFehler();
    void speichern_data();
    void speichern();
    void speichernErsetztNachFrage();
    void speichernAbgebrochen();
    void speichernNichtMoeglich();

private:
    QString memo() const { return form->Memo1->toPlainText(); }
    // The index is the calendar month, so slot(3) is March and slot(11) November, while the items
    // of TreeView1 count from 0: November is topLevelItem(10). User 1 is the one init() makes
    // active.
    TMonat& slot(int monat) { return z->Daten.benutzer(1).Monate.at(static_cast<size_t>(monat)); }
    // Prints the shown month into a PDF file; returns its path.
    QString druckeInPdf(const QString& name, QPageSize::PageSizeId seite = QPageSize::A4);

    // A member so that tests can queue dialog answers and read what was shown while the form is in
    // use.
    std::unique_ptr<TestPlattform> plattform_;
    std::unique_ptr<TForm4> form;
    std::unique_ptr<QTemporaryDir> temp;
    QTemporaryDir& dir() { return *temp; }
};

// Runs before every test and every data row. State, platform and clock are ready before the form
// is built. The clock decides what the months mean: on 15 March 2000 the form opens on March 2000,
// and November, still to come this year, is that of 1999.
void TestKontoDruck::init() {
    z = std::make_unique<Zustand>();
    temp = std::make_unique<QTemporaryDir>();
    plattform_ = std::make_unique<TestPlattform>();
    plattform_->uhr.wand = Zeitpunkt(2000, 3, 15, 12, 0, 0);
    z->Daten.Anzahl = 1;
    z->Daten.benutzer(1).Name.setzeText("Anna");
    z->AktiverBenutzer = 1;
    SlotFuellen(slot(3), Beispielmonat());
    form = std::make_unique<TForm4>(*z);
    form->show();
}

// The form goes first because it refers to the state and works with the platform. The temporary
// folder stays until the next init() replaces it, or until the test object is destroyed.
void TestKontoDruck::cleanup() {
    form.reset();
    plattform_.reset();
    z.reset();
}

// Answers the print dialog with yes and clicks the print button. The path is returned whether or
// not printing worked; druckFehler() uses this with a folder that does not exist.
QString TestKontoDruck::druckeInPdf(const QString& name, QPageSize::PageSizeId seite) {
    const QString pdf = dir().filePath(name);
    // Captured by value: the callback stays stored in the dialogs after this function has
    // returned, when its locals are gone.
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
    // Twenty connections a day for thirty days: i = 599 gives day 1 + 29 = 30 and minute 19, so
    // the dates stay within November.
    for (int i = 0; i < 600; ++i)
        eintraege << Eintrag{QStringLiteral("Nacht Ö"),
                             Zeitpunkt(1999, 11, 1 + i / 20, 1, i % 20, 0), Minuten(1), 0.01};
    SlotFuellen(slot(11), eintraege);
    form->TreeView1->setCurrentItem(form->TreeView1->topLevelItem(10));
    // Taken after the month is selected and before printing, as the text the view has to return to
    // and the pages have to contain.
    const QString vorher = memo();

    const QString pdf = druckeInPdf(QStringLiteral("november.pdf"));
    // Until the restoring tick the view shows the print form in 10 pt.
    QCOMPARE(form->Memo1->font().pointSize(), 10);
    QVERIFY(memo().startsWith(QStringLiteral("\nNovember 1999\n\n  ")));
    QVERIFY(form->Timer1->isActive());
    // Waits with the event loop running, since the timer that restores the view cannot fire
    // without it.
    QTRY_COMPARE_WITH_TIMEOUT(memo(), vorher, 5000);
    QCOMPARE(form->Memo1->font().pointSize(), 8);
    QVERIFY(!form->Timer1->isActive());

    const QString text = werkzeug(QStringLiteral("pdftotext"),
                                  {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    if (text.isNull()) QSKIP("pdftotext (poppler-utils) is not installed");
    // Every page headed by whose month it is and its number.
    QStringList seiten = text.split(QLatin1Char('\f'));
    // Removes the empty piece behind the last form feed; otherwise the page count in the headings
    // below would be one too high.
    if (seiten.last().trimmed().isEmpty()) seiten.removeLast();
    QVERIFY(seiten.size() > 1);
    QStringList gedruckt;
    for (int i = 0; i < seiten.size(); ++i) {
        QStringList zeilen = gefaltet(seiten.at(i).split(QLatin1Char('\n')));
        // value(0) gives an empty string for a page without lines, so the comparison fails instead
        // of reading past the end.
        QCOMPARE(
            zeilen.value(0),
            QStringLiteral("Anna – November 1999 Seite %1 von %2").arg(i + 1).arg(seiten.size()));
        // Without its heading each page adds just its part of the report. Joined, the parts must
        // equal the view's text, so a line lost or repeated at a page break shows up.
        gedruckt += zeilen.mid(1);
    }
    QStringList erwartet = gefaltet(vorher.split(QLatin1Char('\n')));
    // The printed report starts with the month's name, which the text in the view does not have.
    erwartet.prepend(QStringLiteral("November 1999"));
    QCOMPARE(gedruckt, erwartet);

    const QString info = werkzeug(QStringLiteral("pdfinfo"), {pdf});
    // The document title is the month's name without a space, the same name the dialog proposes
    // for the file.
    QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Title:\\s+November1999\\n"))),
             qPrintable(info));
    const auto anzahl = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info);
    QCOMPARE(anzahl.captured(1).toInt(), int(seiten.size()));
}

void TestKontoDruck::vorschlagJeMonat() {
    // What the dialog is given to propose, each time it opens.
    QStringList titel, dateien, auftraege;
    // Notes how the printer arrives at the dialog, so it has to run before the callback changes
    // anything.
    const auto merken = [&](QPrinter& drucker) {
        titel << drucker.docName();
        dateien << (drucker.outputFormat() == QPrinter::PdfFormat ? drucker.outputFileName()
                                                                  : QStringLiteral("<Drucker>"));
        auftraege << QStringLiteral("%1 x %2")
                         .arg(drucker.copyCount())
                         .arg(drucker.pageRanges().isEmpty() ? QStringLiteral("alle")
                                                             : drucker.pageRanges().toString());
    };
    const QString erste = dir().filePath(QStringLiteral("erste.pdf"));
    plattform_->dialoge.druckerEinrichten = [&](QPrinter& drucker) {
        merken(drucker);
        drucker.setOutputFormat(QPrinter::PdfFormat);
        drucker.setOutputFileName(erste);
        // Two copies and page 1 alone are chosen for this job only. If they carried over, the
        // second entry in auftraege would not read "1 x alle".
        drucker.setCopyCount(2);
        drucker.setPrintRange(QPrinter::PageRange);
        drucker.setFromTo(1, 1);
    };
    plattform_->dialoge.antworten.push_back(true);
    form->Button1->click();
    QVERIFY(QFile::exists(erste));

    // The next month proposes its own name, in the folder chosen before, and
    // starts again with all pages, once.
    plattform_->dialoge.druckerEinrichten = merken;
    form->TreeView1->setCurrentItem(form->TreeView1->topLevelItem(10));
    // The second dialog is cancelled: the callback has recorded the proposal by then, and no
    // second file is needed.
    plattform_->dialoge.antworten.push_back(false);
    form->Button1->click();

    QCOMPARE(titel, (QStringList{QStringLiteral("März2000"), QStringLiteral("November1999")}));
    // Without a print queue a fresh printer writes PDF files: the first
    // proposal is the month's name in the home folder.
    if (dateien.first() != QStringLiteral("<Drucker>"))
        QCOMPARE(dateien.first(), QDir::home().filePath(QStringLiteral("März2000.pdf")));
    // The folder comes from erste.pdf, chosen in the first dialog, and the name from the newly
    // selected month.
    QCOMPARE(dateien.last(), dir().filePath(QStringLiteral("November1999.pdf")));
    QCOMPARE(auftraege, (QStringList{QStringLiteral("1 x alle"), QStringLiteral("1 x alle")}));
}

// The page size travels as an int and is cast back in the callback. With a rand of -1 the callback
// leaves setPageMargins() out.
void TestKontoDruck::raender_data() {
    QTest::addColumn<int>("groesse"); // QPageSize::PageSizeId
    QTest::addColumn<bool>("quer");
    // Margins chosen in the dialog, in millimetres; negative: the printer's own.
    QTest::addColumn<double>("rand");
    QTest::newRow("A4, Ränder des Druckers") << int(QPageSize::A4) << false << -1.0;
    QTest::newRow("A5 quer, Ränder des Druckers") << int(QPageSize::A5) << true << -1.0;
    QTest::newRow("A6, 25 mm gewählt") << int(QPageSize::A6) << false << 25.0;
}

// Prints with the given paper and margins, then compares the word boxes in the PDF with the layout
// the printer reported.
void TestKontoDruck::raender() {
    QFETCH(int, groesse);
    QFETCH(bool, quer);
    QFETCH(double, rand);
    // Long lines that wrap, several pages.
    QList<Eintrag> eintraege;
    // Five connections a day for 24 days: i = 119 gives day 24, minute 4.
    for (int i = 0; i < 120; ++i)
        eintraege << Eintrag{QStringLiteral("Tarif mit einem recht langen Namen"),
                             Zeitpunkt(2000, 3, 1 + i / 5, 2, i % 5, 0), Minuten(1), 0.01};
    SlotFuellen(slot(3), eintraege);
    // March is already the current item, and setting it again would signal no change. Going to
    // February and back makes the view take up the refilled slot.
    form->TreeView1->setCurrentItem(form->TreeView1->topLevelItem(1));
    form->TreeView1->setCurrentItem(form->TreeView1->topLevelItem(2));

    const QString pdf = dir().filePath(QStringLiteral("raender.pdf"));
    QMarginsF raender;
    QSizeF papier;
    plattform_->dialoge.druckerEinrichten = [&](QPrinter& drucker) {
        drucker.setOutputFormat(QPrinter::PdfFormat);
        drucker.setOutputFileName(pdf);
        drucker.setPageSize(QPageSize(QPageSize::PageSizeId(groesse)));
        drucker.setPageOrientation(quer ? QPageLayout::Landscape : QPageLayout::Portrait);
        if (rand >= 0)
            drucker.setPageMargins(QMarginsF(rand, rand, rand, rand), QPageLayout::Millimeter);
        // Read after size, orientation and margins are set, since each of them changes the layout.
        // Points are the unit of the word boxes, so no conversion is needed later.
        raender = drucker.pageLayout().margins(QPageLayout::Point);
        papier = drucker.pageLayout().fullRect(QPageLayout::Point).size();
    };
    plattform_->dialoge.antworten.push_back(true);
    form->Button1->click();
    // One dialog, the print dialog itself; an error message would be a second entry.
    QCOMPARE(plattform_->dialoge.gezeigt.size(), 1);

    const PdfWoerter w = woerterVon(pdf);
    if (w.seiten.isEmpty()) QSKIP("pdftotext (poppler-utils) is not installed");
    // A printer has margins of its own; they are what the page shows.
    QVERIFY2(raender.left() > 0 && raender.top() > 0 && raender.right() > 0 && raender.bottom() > 0,
             "the printer offers no margins");
    QVERIFY(w.seiten.size() > 1);
    for (const QSizeF& s : w.seiten) {
        // Width and height are compared separately, so a landscape page printed upright fails: A5
        // is about 420 x 595 points upright and 595 x 420 across. One point is allowed for
        // rounding.
        QVERIFY2(qAbs(s.width() - papier.width()) < 1 && qAbs(s.height() - papier.height()) < 1,
                 qPrintable(QStringLiteral("%1 x %2").arg(s.width()).arg(s.height())));
    }
    // Every word within the margins; the text begins at the left and top ones.
    const QRectF satzspiegel = QRectF(QPointF(0, 0), papier).marginsRemoved(raender);
    // Starts at the far edges so that any word lowers the values. A page without words keeps them
    // and fails the checks at the end.
    QList<qreal> links(w.seiten.size(), papier.width()), oben(w.seiten.size(), papier.height());
    for (const Wort& wort : w.woerter) {
        QVERIFY2(satzspiegel.adjusted(-1, -1, 1, 1).contains(wort.box),
                 qPrintable(QStringLiteral("Seite %1: \"%2\" bei %3,%4 bis %5,%6; Satzspiegel "
                                           "%7,%8 bis %9,%10")
                                .arg(wort.seite)
                                .arg(wort.text)
                                .arg(wort.box.left())
                                .arg(wort.box.top())
                                .arg(wort.box.right())
                                .arg(wort.box.bottom())
                                .arg(satzspiegel.left())
                                .arg(satzspiegel.top())
                                .arg(satzspiegel.right())
                                .arg(satzspiegel.bottom())));
        links[wort.seite - 1] = std::min(links[wort.seite - 1], wort.box.left());
        oben[wort.seite - 1] = std::min(oben[wort.seite - 1], wort.box.top());
    }
    for (int i = 0; i < w.seiten.size(); ++i) {
        // The margin must not be applied twice. 25 mm are about 71 points, so a doubled margin
        // would put the text 71 points too far in, well over the 15 allowed.
        QVERIFY2(links[i] < satzspiegel.left() + 15, qPrintable(QString::number(links[i])));
        QVERIFY2(oben[i] < satzspiegel.top() + 15, qPrintable(QString::number(oben[i])));
    }
}

// A range of 0 to 0 stands for the whole month. Sorted copies repeat the whole run, unsorted ones
// repeat each page: pages 2 to 3 twice unsorted give 2, 2, 3, 3. A range past the end is cut
// there, so 3 to 99 gives 3 and 4.
void TestKontoDruck::exemplareReihenfolgeBereich_data() {
    QTest::addColumn<int>("von");
    QTest::addColumn<int>("bis"); // 0: all pages
    QTest::addColumn<int>("exemplare");
    QTest::addColumn<bool>("sortiert");
    QTest::addColumn<bool>("letzteZuerst");
    // Pages of the whole month, as they come out of the printer.
    QTest::addColumn<QList<int>>("erwartet");
    QTest::newRow("letzte Seite zuerst") << 0 << 0 << 1 << true << true << QList<int>{4, 3, 2, 1};
    QTest::newRow("zwei Exemplare, sortiert")
        << 0 << 0 << 2 << true << false << QList<int>{1, 2, 3, 4, 1, 2, 3, 4};
    QTest::newRow("zwei Exemplare, nicht sortiert, Seiten 2 bis 3")
        << 2 << 3 << 2 << false << false << QList<int>{2, 2, 3, 3};
    QTest::newRow("zwei Exemplare, sortiert, Seiten 2 bis 4, letzte zuerst")
        << 2 << 4 << 2 << true << true << QList<int>{4, 3, 2, 4, 3, 2};
    QTest::newRow("drei Exemplare von Seite 3")
        << 3 << 3 << 3 << false << true << QList<int>{3, 3, 3};
    QTest::newRow("Bereich über das Ende hinaus")
        << 3 << 99 << 1 << true << false << QList<int>{3, 4};
}

// Prints the month once as a reference, then again with the row's settings, and finds each page of
// the second PDF by its text among the pages of the first.
void TestKontoDruck::exemplareReihenfolgeBereich() {
    QFETCH(int, von);
    QFETCH(int, bis);
    QFETCH(int, exemplare);
    QFETCH(bool, sortiert);
    QFETCH(bool, letzteZuerst);
    QFETCH(QList<int>, erwartet);
    // 21 days of ten connections: four A4 pages.
    QList<Eintrag> eintraege;
    for (int i = 0; i < 210; ++i)
        eintraege << Eintrag{QStringLiteral("T"), Zeitpunkt(2000, 3, 1 + i / 10, 2, i % 10, 0),
                             Minuten(1), 0.01};
    SlotFuellen(slot(3), eintraege);
    form->TreeView1->setCurrentItem(form->TreeView1->topLevelItem(1));
    form->TreeView1->setCurrentItem(form->TreeView1->topLevelItem(2));

    const QStringList monat = seitenVon(druckeInPdf(QStringLiteral("monat.pdf")));
    if (monat.isEmpty()) QSKIP("pdftotext (poppler-utils) is not installed");
    // The rows name pages up to 4, so their expected lists hold only while the month fills exactly
    // four pages.
    QCOMPARE(monat.size(), 4);

    const QString pdf = dir().filePath(QStringLiteral("auftrag.pdf"));
    plattform_->dialoge.druckerEinrichten = [&](QPrinter& drucker) {
        drucker.setOutputFormat(QPrinter::PdfFormat);
        drucker.setOutputFileName(pdf);
        // The same paper as in the reference print; other page breaks would give texts that match
        // none of its pages.
        drucker.setPageSize(QPageSize(QPageSize::A4));
        drucker.setPrintRange(bis > 0 ? QPrinter::PageRange : QPrinter::AllPages);
        drucker.setFromTo(bis > 0 ? von : 0, bis);
        drucker.setCopyCount(exemplare);
        drucker.setCollateCopies(sortiert);
        drucker.setPageOrder(letzteZuerst ? QPrinter::LastPageFirst : QPrinter::FirstPageFirst);
    };
    plattform_->dialoge.antworten.push_back(true);
    form->Button1->click();
    // Two print dialogs, one for the reference and one for this job; a message would make it
    // three.
    QCOMPARE(plattform_->dialoge.gezeigt.size(), 2);

    QList<int> gedruckt;
    // A text that is not in the reference gives -1 + 1 = 0, which no row expects. A page matches
    // only if its heading still carries its number within the month, also when just a range is
    // printed.
    for (const QString& seite : seitenVon(pdf))
        gedruckt << monat.indexOf(seite) + 1;
    QCOMPARE(gedruckt, erwartet);
}

void TestKontoDruck::druckAbgelehnt_data() {
    // The metatype declared at the top lets a test column carry a function, so each row can bring
    // its own printer setup.
    QTest::addColumn<std::function<void(QPrinter&)>>("einrichten");
    QTest::addColumn<QString>("meldung");
    QTest::newRow("Seitenbereich hinter dem Ende")
        << std::function<void(QPrinter&)>([](QPrinter& drucker) {
               drucker.setPrintRange(QPrinter::PageRange);
               // The sample month fills one page, so a range from 7 to 9 contains none.
               drucker.setFromTo(7, 9);
           })
        << QStringLiteral("Der Monat konnte nicht gedruckt werden: Im gewählten Seitenbereich "
                          "(7-9) liegt keine Seite; der Monat füllt nur eine Seite.");
    QTest::newRow("kein Platz zwischen den Rändern")
        << std::function<void(QPrinter&)>([](QPrinter& drucker) {
               drucker.setPageSize(QPageSize(QPageSize::A4));
               // A4 is 210 mm wide, so 209 mm on the left leave 1 mm for text. If the margins were
               // refused the row would test nothing, hence the check; on failure it only leaves
               // the lambda, but the test is marked as failed.
               QVERIFY(drucker.setPageMargins(QMarginsF(209, 10, 0, 10), QPageLayout::Millimeter));
           })
        << QStringLiteral("Der Monat konnte nicht gedruckt werden: Zwischen den Seitenrändern "
                          "bleibt kein Platz für den Text. Bitte unter „Eigenschaften“ kleinere "
                          "Ränder wählen.");
}

void TestKontoDruck::druckAbgelehnt() {
    QFETCH(std::function<void(QPrinter&)>, einrichten);
    QFETCH(QString, meldung);
    const QString vorher = memo();
    const QString pdf = dir().filePath(QStringLiteral("nie.pdf"));
    plattform_->dialoge.druckerEinrichten = [&](QPrinter& drucker) {
        drucker.setOutputFormat(QPrinter::PdfFormat);
        drucker.setOutputFileName(pdf);
        // The row's settings come last, on a printer that already writes PDF, so changing the
        // output format cannot undo them.
        einrichten(drucker);
    };
    plattform_->dialoge.antworten.push_back(true);
    form->Button1->click();
    // The print dialog and then the message, which is entry 1.
    QCOMPARE(plattform_->dialoge.gezeigt.size(), 2);
    const Gezeigt& g = plattform_->dialoge.gezeigt.at(1);
    QCOMPARE(g.art, QStringLiteral("ausnahme"));
    QCOMPARE(g.text, meldung);
    // Nothing half done: no file, and the view comes back as it was.
    QVERIFY(!QFile::exists(pdf));
    QTRY_COMPARE_WITH_TIMEOUT(memo(), vorher, 5000);
    QCOMPARE(form->Memo1->font().pointSize(), 8);
}

// Prints page 2 of a longer month and checks that the PDF holds this page and nothing else.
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
    // The line end in the pattern keeps a count such as 12 from matching as 1.
    QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n"))), qPrintable(info));
    const QString text = werkzeug(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    // Page 2 alone: its own heading, not the report's first lines.
    QVERIFY(text.contains(QStringLiteral("Seite 2 von ")));
    // The month stands alone on a line only at the start of the report; in a page heading the
    // user's name comes before it.
    QVERIFY(!text.contains(QStringLiteral("\nMärz 2000\n")));
    QVERIFY(text.contains(QStringLiteral("Datum:")));
}

// A7 is 74 mm wide, too narrow for the line of a connection with this tariff name.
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

// The setup callback runs although the dialog is cancelled, so the printer has its file name and
// still nothing may be written. The view is compared at once, without waiting, because it must
// never have changed to the print form.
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

// The folder "fehlt" does not exist, so the PDF cannot be created. The message follows the
// accepted dialog, and the view still has to return from the print form.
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

// A name without an extension gets .txt, and a typed .rtf is kept. The last row picks a month
// without connections, which also lies in the year before.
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

    // The save dialog is answered with a path, where the print dialog takes yes or no.
    plattform_->dialoge.antworten.push_back(dir().filePath(eingabe));
    form->Button2->click();
    QCOMPARE(plattform_->dialoge.gezeigt.size(), 1);
    const Gezeigt& g = plattform_->dialoge.gezeigt.first();
    QCOMPARE(g.art, QStringLiteral("speichern"));
    QCOMPARE(g.vorschlag, vorschlag);
    // The text file stays the first type, the default; RTF and CSV follow.
    QCOMPARE(g.text, QStringLiteral("Text-Datei (*.txt);;RTF-Dokument (*.rtf);;CSV-Datei (*.csv);;"
                                    "OpenDocument-Tabelle (*.ods)"));
    // Saving leaves the view alone, so it is compared at once and no timer has to run.
    QCOMPARE(memo(), vorher);

    QFile f(dir().filePath(datei));
    QVERIFY(f.open(QIODevice::ReadOnly));
    QStringList zeilen{QString(), ueberschrift, QString()};
    // Splitting an empty text would give one empty line, which the file for an empty month does
    // not have.
    if (!vorher.isEmpty()) zeilen += vorher.split(QLatin1Char('\n'));
    // Compared byte for byte with the RTF document, also for the names ending in .txt: the
    // extension does not change the format here.
    QCOMPARE(f.readAll(), RtfDokument(zeilen));
}

// An existing file is replaced only when the user says so, asked for the
// name as written, with the extension the dialog did not show.
void TestKontoDruck::speichernErsetztNachFrage() {
    const QString pfad = dir().filePath(QStringLiteral("alt.txt"));
    const QByteArray alt(50000, 'x');
    {
        // The block closes the file, so its contents are on disk before the button is clicked.
        QFile f(pfad);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(alt);
    }
    // A file that cannot be opened reads as empty and so counts as changed. Refusing the
    // replacement must therefore leave the file both present and equal.
    const auto lesen = [&] {
        QFile f(pfad);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    // The refusal comes first, since it has to leave the old contents for the second pass to
    // replace.
    for (const bool ersetzen : {false, true}) {
        plattform_->dialoge.gezeigt.clear();
        // Two answers in the order they are asked for: the path without extension for the save
        // dialog, then yes or no for the question.
        plattform_->dialoge.antworten.push_back(dir().filePath(QStringLiteral("alt")));
        plattform_->dialoge.antworten.push_back(ersetzen);
        form->Button2->click();
        QCOMPARE(plattform_->dialoge.gezeigt.size(), 2);
        const Gezeigt& frage = plattform_->dialoge.gezeigt.at(1);
        QCOMPARE(frage.art, QStringLiteral("warnung"));
        QVERIFY2(frage.text.contains(QStringLiteral("\"%1\"").arg(pfad)), qPrintable(frage.text));
        QCOMPARE(lesen() == alt, !ersetzen);
    }
    QVERIFY(lesen().startsWith("{\\rtf1"));
}

void TestKontoDruck::speichernAbgebrochen() {
    const QString vorher = memo();
    form->Button2->click(); // no answer: the dialog is cancelled
    QCOMPARE(plattform_->dialoge.gezeigt.size(), 1);
    QCOMPARE(memo(), vorher);
    // Cancelling must leave no file behind, not even an empty one.
    QVERIFY(QDir(dir().path()).isEmpty());
}

// The path lies in a folder that does not exist. After the save dialog a message must name both
// the full path and the reason, and the view keeps its text and font.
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

// Creates the QApplication the widgets need and runs the private slots, with init() and cleanup()
// around each data row.
QTEST_MAIN(TestKontoDruck)
#include "test_konto_druck.moc"
