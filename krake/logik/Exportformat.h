#pragma once
// The file types the account view saves a month in.
#include <QString>

namespace kk {

enum class Exportformat { Rtf, Csv, Ods };

// The save dialog's types: "Text-Datei (*.txt)" first, the default, then
// "RTF-Dokument (*.rtf)", "CSV-Datei (*.csv)" and "OpenDocument-Tabelle
// (*.ods)", separated by ";;".
QString ExportFilter();
// The year's: "CSV-Datei (*.csv)" first, then "OpenDocument-Tabelle (*.ods)".
QString JahrExportFilter();

struct ExportZiel {
    QString pfad;
    Exportformat format = Exportformat::Rtf;
};

// The file to write for the name chosen and the type chosen in the dialog.
// A name without extension gets the type's. A ".csv" name is written as
// CSV, a ".ods" name as a table, a ".txt" or ".rtf" name as RTF (the text
// file was always RTF), any other name in the type chosen.
ExportZiel ExportZielFuer(const QString& datei, const QString& typ);
// The same for the year, which has no RTF: a ".csv" or ".ods" name is
// written as such, any other in the type chosen (CSV unless the table).
ExportZiel JahrExportZielFuer(const QString& datei, const QString& typ);

// Whether the file may be written: true where none of that name exists,
// else the user is asked (warning box) whether to replace it. Asked for the
// name as completed, since the dialog saw it without its extension.
bool ErsetzenErlaubt(const QString& pfad);

} // namespace kk
