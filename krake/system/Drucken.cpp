#include "Drucken.h"

#include <QAbstractTextDocumentLayout>
#include <QFont>
#include <QMarginsF>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <QTextDocument>
#include <QTextOption>

#include <algorithm>

namespace kk {

std::optional<QString> ZeilenDrucken(QPrinter& drucker, const QStringList& zeilen,
                                     const QFont& schrift, const QString& auftrag) {
    const QString fehler = QStringLiteral("Der Monat konnte nicht gedruckt werden: ");
    drucker.setDocName(auftrag);
    drucker.setFullPage(false);
    drucker.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);

    QPainter maler;
    if (!maler.begin(&drucker))
        return fehler + QStringLiteral("Der Drucker \"%1\" lässt sich nicht öffnen.")
                            .arg(drucker.outputFileName().isEmpty() ? drucker.printerName()
                                                                    : drucker.outputFileName());

    QTextDocument dokument;
    dokument.documentLayout()->setPaintDevice(&drucker);
    dokument.setDefaultFont(schrift);
    dokument.setDocumentMargin(0);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    dokument.setDefaultTextOption(option);
    dokument.setPlainText(zeilen.join(QLatin1Char('\n')));

    const QRectF seite = drucker.pageRect(QPrinter::DevicePixel);
    dokument.setPageSize(seite.size());
    const int seiten = std::max(1, dokument.pageCount());
    // A page range chosen in the print dialog is honoured.
    int erste = 0, letzte = seiten - 1;
    if (drucker.printRange() == QPrinter::PageRange && drucker.fromPage() > 0) {
        erste = std::min(drucker.fromPage(), seiten) - 1;
        letzte =
            std::clamp(drucker.toPage() > 0 ? drucker.toPage() : seiten, erste + 1, seiten) - 1;
    }
    for (int i = erste; i <= letzte; ++i) {
        if (i > erste && !drucker.newPage()) {
            maler.end();
            return fehler + QStringLiteral("Eine neue Seite ließ sich nicht beginnen.");
        }
        const QRectF ausschnitt(0, i * seite.height(), seite.width(), seite.height());
        maler.save();
        maler.translate(0, -ausschnitt.top());
        dokument.drawContents(&maler, ausschnitt);
        maler.restore();
    }
    if (!maler.end() || drucker.printerState() == QPrinter::Error ||
        drucker.printerState() == QPrinter::Aborted)
        return fehler + QStringLiteral("Der Druckauftrag wurde nicht angenommen.");
    return std::nullopt;
}

} // namespace kk
