#pragma once
// A small Rich Text writer: ANSI code page 1252, one font (MS Sans Serif),
// 8 pt, one paragraph per line.
#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

namespace kk {

// The whole RTF document of the given lines.
QByteArray RtfDokument(const QStringList& zeilen);

// Writes the document to the file, replacing one of the same name. Returns
// nullopt on success, else a German message naming the file and the reason.
// A file that was there stays unchanged when writing fails.
std::optional<QString> RtfSchreiben(const QString& pfad, const QStringList& zeilen);

// Writes an exported document (RTF, CSV) in the same way.
std::optional<QString> ExportSchreiben(const QString& pfad, const QByteArray& inhalt);

} // namespace kk
