#include "Exportformat.h"

#include <QFileInfo>

namespace kk {

namespace {

const QString kText = QStringLiteral("Text-Datei (*.txt)");
const QString kRtf = QStringLiteral("RTF-Dokument (*.rtf)");
const QString kCsv = QStringLiteral("CSV-Datei (*.csv)");

} // namespace

QString ExportFilter() {
    return kText + QStringLiteral(";;") + kRtf + QStringLiteral(";;") + kCsv;
}

ExportZiel ExportZielFuer(const QString& datei, const QString& typ) {
    const QString endung = QFileInfo(datei).suffix().toLower();
    if (endung == QLatin1String("csv")) return {datei, Exportformat::Csv};
    if (endung == QLatin1String("txt") || endung == QLatin1String("rtf"))
        return {datei, Exportformat::Rtf};
    const Exportformat format = typ == kCsv ? Exportformat::Csv : Exportformat::Rtf;
    if (!endung.isEmpty()) return {datei, format};
    const QString neu = typ == kCsv   ? QStringLiteral(".csv")
                        : typ == kRtf ? QStringLiteral(".rtf")
                                      : QStringLiteral(".txt");
    return {datei + neu, format};
}

} // namespace kk
