#include "Drucken.h"

#include <QAbstractTextDocumentLayout>
#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QFontMetricsF>
#include <QPageRanges>
#include <QPainter>
#include <QPrinter>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QTextOption>

#include <algorithm>

namespace kk {

namespace {

// Pages 1..seiten as they go to the printer.
QList<int> Seitenfolge(const QPrinter& drucker, int seiten) {
    const QPageRanges bereich = drucker.pageRanges();
    QList<int> satz;
    for (int seite = 1; seite <= seiten; ++seite)
        if (bereich.isEmpty() || bereich.contains(seite)) satz << seite;
    // No print engine reverses a job itself: the pages go out in that order.
    if (drucker.pageOrder() == QPrinter::LastPageFirst) std::reverse(satz.begin(), satz.end());
    // A PDF file, unlike a print queue, takes no number of copies.
    const int exemplare = drucker.supportsMultipleCopies() ? 1 : std::max(1, drucker.copyCount());
    QList<int> folge;
    if (drucker.collateCopies()) {
        for (int i = 0; i < exemplare; ++i)
            folge += satz;
    } else {
        for (const int seite : satz)
            for (int i = 0; i < exemplare; ++i)
                folge << seite;
    }
    return folge;
}

} // namespace

void DruckerVorbereiten(QPrinter& drucker, const QString& auftrag) {
    drucker.setDocName(auftrag);
    // Pages and copies belong to one job; printer, paper, margins and order stay.
    drucker.setPrintRange(QPrinter::AllPages);
    drucker.setPageRanges(QPageRanges());
    drucker.setCopyCount(1);
    if (drucker.outputFormat() == QPrinter::PdfFormat) {
        const QString zuletzt = drucker.outputFileName();
        const QString ordner =
            zuletzt.isEmpty() ? QDir::homePath() : QFileInfo(zuletzt).absolutePath();
        drucker.setOutputFileName(QDir(ordner).filePath(auftrag + QStringLiteral(".pdf")));
    }
}

QString Seitenzahl(int seite, int seiten) {
    return QStringLiteral("Seite %1 von %2").arg(seite).arg(seiten);
}

Ergebnis ZeilenDrucken(QPrinter& drucker, const QStringList& zeilen, const QFont& schrift,
                       const QString& auftrag, const QString& kopf, const QString& was) {
    const auto fehler = [&](const QString& grund) {
        return Ergebnis::Fehler(was + QStringLiteral(" konnte nicht gedruckt werden: ") + grund);
    };
    drucker.setDocName(auftrag);
    // The printer's own margins stay: text never runs to the edge of the sheet.
    drucker.setFullPage(false);

    QTextDocument dokument;
    dokument.documentLayout()->setPaintDevice(&drucker);
    dokument.setDefaultFont(schrift);
    dokument.setDocumentMargin(0);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    dokument.setDefaultTextOption(option);
    dokument.setPlainText(zeilen.join(QLatin1Char('\n')));

    const QRectF blatt = drucker.pageRect(QPrinter::DevicePixel);
    const QFontMetricsF masse(schrift, &drucker);
    // The heading line and one empty line above the text of every page.
    const qreal kopfHoehe = 2 * masse.lineSpacing();
    const QRectF seite(0, 0, blatt.width(), blatt.height() - kopfHoehe);
    if (seite.width() < masse.horizontalAdvance(QLatin1Char('W')) * 2 ||
        seite.height() < masse.lineSpacing())
        return fehler(QStringLiteral("Zwischen den Seitenrändern bleibt kein Platz für den "
                                     "Text. Bitte unter „Eigenschaften“ kleinere Ränder wählen."));
    dokument.setPageSize(seite.size());
    const int seiten = std::max(1, dokument.pageCount());
    const QList<int> folge = Seitenfolge(drucker, seiten);
    if (folge.isEmpty())
        return fehler(QStringLiteral("Im gewählten Seitenbereich (%1) liegt keine Seite; %2 "
                                     "füllt %3.")
                          .arg(drucker.pageRanges().toString(), was.left(1).toLower() + was.mid(1),
                               seiten == 1 ? QStringLiteral("nur eine Seite")
                                           : QStringLiteral("nur %1 Seiten").arg(seiten)));

    QPainter maler;
    if (!maler.begin(&drucker))
        return fehler(QStringLiteral("Der Drucker \"%1\" lässt sich nicht öffnen.")
                          .arg(drucker.outputFileName().isEmpty() ? drucker.printerName()
                                                                  : drucker.outputFileName()));
    maler.setPen(Qt::black);
    maler.setFont(QFont(schrift, &drucker));
    for (int i = 0; i < folge.size(); ++i) {
        if (i > 0 && !drucker.newPage()) {
            maler.end();
            return fehler(QStringLiteral("Eine neue Seite ließ sich nicht beginnen."));
        }
        // Line by line rather than a clipped view of the whole document: a
        // clipped-away line would still be in the file, as hidden text.
        const int nummer = folge.at(i) - 1;
        const QString zahl = Seitenzahl(nummer + 1, seiten);
        const qreal zahlBreite = masse.horizontalAdvance(zahl);
        const QRectF kopfZeile(0, 0, seite.width(), masse.lineSpacing());
        maler.drawText(kopfZeile, Qt::AlignRight | Qt::AlignTop, zahl);
        maler.drawText(kopfZeile.adjusted(0, 0, -zahlBreite - masse.averageCharWidth() * 2, 0),
                       Qt::AlignLeft | Qt::AlignTop,
                       masse.elidedText(kopf, Qt::ElideRight,
                                        seite.width() - zahlBreite - masse.averageCharWidth() * 2));
        for (QTextBlock block = dokument.begin(); block.isValid(); block = block.next()) {
            const QTextLayout* satz = block.layout();
            for (int z = 0; z < satz->lineCount(); ++z) {
                const QTextLine zeile = satz->lineAt(z);
                // The layout starts a line that does not fit on the next page.
                const qreal oben = satz->position().y() + zeile.y();
                if (static_cast<int>((oben + 1) / seite.height()) != nummer) continue;
                zeile.draw(&maler,
                           satz->position() - QPointF(0, nummer * seite.height() - kopfHoehe));
            }
        }
    }
    if (!maler.end() || drucker.printerState() == QPrinter::Error ||
        drucker.printerState() == QPrinter::Aborted)
        return fehler(QStringLiteral("Der Druckauftrag wurde nicht angenommen."));
    return {};
}

} // namespace kk
