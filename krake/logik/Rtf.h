#pragma once
// A small Rich Text writer: ANSI code page 1252, one font (MS Sans Serif),
// 8 pt, one paragraph per line; characters the code page lacks as Unicode
// escapes.
#include "Ergebnis.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

namespace kk {

// The whole RTF document of the given lines.
QByteArray RtfDokument(const QStringList& zeilen);

// Writes the document to the file, replacing one of the same name. When it
// fails, the reason is a German message naming the file; a file that was
// there stays unchanged then.
Ergebnis RtfSchreiben(const QString& pfad, const QStringList& zeilen);

// Writes an exported document (RTF, CSV, ODS) in the same way.
Ergebnis ExportSchreiben(const QString& pfad, const QByteArray& inhalt);
// The same for a document that may not have been made; `grund` says why not.
Ergebnis ExportSchreiben(const QString& pfad, const std::optional<QByteArray>& inhalt,
                         const QString& grund);

} // namespace kk
