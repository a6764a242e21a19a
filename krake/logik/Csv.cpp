/*
 * Builds a semicolon-separated table as UTF-8 with a byte order mark, heading row first, each
 * field passing through feld() for quoting.
 */
#include "Csv.h"

#include <QString>

namespace kk {
namespace {

QString feld(QString text) {
    if (!text.contains(QLatin1Char(';')) && !text.contains(QLatin1Char('"')) &&
        !text.contains(QLatin1Char('\n')) && !text.contains(QLatin1Char('\r')))
        return text;
    // Inner quotes are doubled before the outer pair is added: a;"b" becomes "a;""b""".
    text.replace(QLatin1String("\""), QLatin1String("\"\""));
    return QLatin1Char('"') + text + QLatin1Char('"');
}

void zeile(QString& csv, const QStringList& felder) {
    for (qsizetype i = 0; i < felder.size(); ++i) {
        if (i > 0) csv += QLatin1Char(';');
        csv += feld(felder.at(i));
    }
    csv += QStringLiteral("\r\n");
}

} // namespace

QByteArray CsvDokument(const QStringList& kopf, const QList<QStringList>& zeilen) {
    QString csv(QChar(0xFEFF));
    zeile(csv, kopf);
    for (const QStringList& z : zeilen)
        zeile(csv, z);
    return csv.toUtf8();
}

} // namespace kk
