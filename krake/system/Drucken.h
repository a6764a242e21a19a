#pragma once
// Prints lines of text as one job: laid out within the page margins, wrapped
// at words, a new page whenever one is full.
#include "Ergebnis.h"

#include <QString>
#include <QStringList>

class QFont;
class QPrinter;

namespace kk {

// Before the print dialog opens: `auftrag` titles the job and, when the
// printer writes a PDF file, names that file (in the folder used last), so
// every month proposes its own name. Each job starts with all pages, once.
void DruckerVorbereiten(QPrinter& drucker, const QString& auftrag);

// Prints the chosen page range, in the chosen order and, where the printer
// does not make copies itself, as many copies as chosen. Every page is headed
// by `kopf` (whose figures and which period) and "Seite n von m". Done once
// the job was handed to the printing system, else a German message with the
// reason; `was` names what was printed in it.
Ergebnis ZeilenDrucken(QPrinter& drucker, const QStringList& zeilen, const QFont& schrift,
                       const QString& auftrag, const QString& kopf,
                       const QString& was = QStringLiteral("Der Monat"));

// "Seite 2 von 10"
QString Seitenzahl(int seite, int seiten);

} // namespace kk
