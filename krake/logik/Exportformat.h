#pragma once
// The file types the account view saves a month in.
#include <QString>

namespace kk {

enum class Exportformat { Rtf, Csv };

// The save dialog's types: "Text-Datei (*.txt)" first, the default, then
// "RTF-Dokument (*.rtf)" and "CSV-Datei (*.csv)", separated by ";;".
QString ExportFilter();

struct ExportZiel {
    QString pfad;
    Exportformat format = Exportformat::Rtf;
};

// The file to write for the name chosen and the type chosen in the dialog.
// A name without extension gets the type's. A ".csv" name is written as
// CSV, a ".txt" or ".rtf" name as RTF (the text file was always RTF), any
// other name in the type chosen.
ExportZiel ExportZielFuer(const QString& datei, const QString& typ);

} // namespace kk
