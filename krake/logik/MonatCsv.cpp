/*
 * Turns a month's listed connections into CSV text, with header and rows built from one column
 * list so that their fields line up.
 */
#include "MonatCsv.h"

#include "Csv.h"
#include "Monatsspalten.h"

#include <QStringList>

#include <algorithm>

namespace kk {

QByteArray MonatAlsCsv(const TMonat& monat, size_t hoechstens, const Eintragsvolumen& volumen) {
    const QList<Spaltenangabe> spalten =
        Tabellenspalten(MitVolumen(volumen, std::min(hoechstens, monat.anzahlBelegt())));
    QStringList kopf;
    for (const Spaltenangabe& s : spalten)
        kopf << Spaltenkopf(s, true);
    QList<QStringList> zeilen;
    size_t i = 0;
    for (const TVerbindung& v : monat.Verbindungen) {
        // The test for a free entry comes first, so only listed entries use up the allowance; with
        // 0 the loop ends before the first row.
        if (v.frei() || hoechstens-- == 0) break;
        const QList<Monatszelle> zellen = MonatsZellen(v, VolumenDesEintrags(volumen, i++));
        QStringList felder;
        for (const Spaltenangabe& s : spalten)
            felder << zellen.at(SpaltenNummer(s.spalte)).text;
        zeilen << felder;
    }
    return CsvDokument(kopf, zeilen);
}

} // namespace kk
