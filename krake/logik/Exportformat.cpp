/*
 * Builds the save dialog's type lists and turns the chosen name and type into a path and a format.
 * The filter texts serve twice: they are shown in the dialog and compared in full with the `typ`
 * handed in, so both uses must share these constants. A known extension outranks the type. The
 * year's variant first narrows the type to CSV or table, then leaves the remaining cases to the
 * month's rules.
 */
#include "Exportformat.h"

#include "Seams.h"

#include <QDir>
#include <QFileInfo>

namespace kk {

namespace {

const QString kTxt = QStringLiteral("Text-Datei (*.txt)");
const QString kRtf = QStringLiteral("RTF-Dokument (*.rtf)");
const QString kCsv = QStringLiteral("CSV-Datei (*.csv)");
const QString kOds = QStringLiteral("OpenDocument-Tabelle (*.ods)");

} // namespace

QString ExportFilter() {
    return kTxt + QStringLiteral(";;") + kRtf + QStringLiteral(";;") + kCsv + QStringLiteral(";;") +
           kOds;
}

QString JahrExportFilter() {
    return kCsv + QStringLiteral(";;") + kOds;
}

ExportZiel ExportZielFuer(const QString& datei, const QString& typ) {
    const QString endung = QFileInfo(datei).suffix().toLower();
    if (endung == QLatin1String("csv")) return {datei, Exportformat::Csv};
    if (endung == QLatin1String("ods")) return {datei, Exportformat::Ods};
    if (endung == QLatin1String("txt") || endung == QLatin1String("rtf"))
        return {datei, Exportformat::Rtf};
    // A `typ` that equals no filter ends as RTF, with ".txt" as its extension below.
    const Exportformat format = typ == kCsv   ? Exportformat::Csv
                                : typ == kOds ? Exportformat::Ods
                                              : Exportformat::Rtf;
    // An unknown extension stays: with the CSV type "Konto.alt" is written as CSV under that name,
    // while "Konto" becomes "Konto.csv".
    if (!endung.isEmpty()) return {datei, format};
    const QString neu = typ == kCsv   ? QStringLiteral(".csv")
                        : typ == kOds ? QStringLiteral(".ods")
                        : typ == kRtf ? QStringLiteral(".rtf")
                                      : QStringLiteral(".txt");
    return {datei + neu, format};
}

ExportZiel JahrExportZielFuer(const QString& datei, const QString& typ) {
    const QString endung = QFileInfo(datei).suffix().toLower();
    // Anything but the table type becomes CSV here, so the call below cannot fall through to RTF.
    const QString jahrTyp = typ == kOds ? kOds : kCsv;
    // The month's rules, but the year has no RTF.
    if (endung == QLatin1String("txt") || endung == QLatin1String("rtf"))
        return {datei, jahrTyp == kOds ? Exportformat::Ods : Exportformat::Csv};
    return ExportZielFuer(datei, jahrTyp);
}

bool ErsetzenErlaubt(const QString& pfad) {
    const QFileInfo info(pfad);
    // exists() follows links and is false for a dangling one; isSymLink() makes sure the user is
    // asked there too.
    if (!info.exists() && !info.isSymLink()) return true;
    return plattform().dialoge->warnung(
        QStringLiteral("Die Datei \"%1\" gibt es bereits.\nMöchten Sie sie ersetzen?")
            .arg(QDir::toNativeSeparators(pfad)));
}

} // namespace kk
