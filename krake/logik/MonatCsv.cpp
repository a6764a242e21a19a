#include "MonatCsv.h"

#include "Csv.h"
#include "Monatsspalten.h"

#include <QStringList>

namespace kk {

QByteArray MonatAlsCsv(const TMonat& monat, size_t hoechstens) {
    QStringList kopf;
    for (const Spaltenangabe& s : Monatsspalten())
        kopf << Spaltenkopf(s, true);
    QList<QStringList> zeilen;
    for (const TVerbindung& v : monat.Verbindungen) {
        if (v.frei() || hoechstens-- == 0) break;
        QStringList felder;
        for (const Monatszelle& z : MonatsZellen(v))
            felder << z.text;
        zeilen << felder;
    }
    return CsvDokument(kopf, zeilen);
}

} // namespace kk
