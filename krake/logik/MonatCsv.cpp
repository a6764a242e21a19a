#include "MonatCsv.h"

#include "DatumZeit.h"
#include "Texte.h"

#include <QString>
#include <QStringList>

namespace kk {
namespace {

QString feld(QString text) {
    if (!text.contains(QLatin1Char(';')) && !text.contains(QLatin1Char('"')) &&
        !text.contains(QLatin1Char('\n')) && !text.contains(QLatin1Char('\r')))
        return text;
    text.replace(QLatin1String("\""), QLatin1String("\"\""));
    return QLatin1Char('"') + text + QLatin1Char('"');
}

QString zweiStellen(int n) {
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

} // namespace

QStringList BuchungsFelder(const TVerbindung& v) {
    const DatumZeit dz = dekodiereDatumZeit(v.Zeitpunkt);
    return {
        QStringLiteral("%1.%2.%3")
            .arg(zweiStellen(dz.tag), zweiStellen(dz.monat))
            .arg(dz.jahr, 4, 10, QLatin1Char('0')),
        QStringLiteral("%1:%2:%3")
            .arg(zweiStellen(dz.stunde), zweiStellen(dz.minute), zweiStellen(dz.sekunde)),
        ZeitText(v.Dauer),
        // Whole seconds, as the duration column shows them.
        QString::number(dauerInMillisekunden(v.Dauer) / 1000),
        ZweiDezimalen(v.Kosten).replace(QLatin1Char('.'), QLatin1Char(',')),
        QString::fromStdString(v.Tarifname.text()),
    };
}

QByteArray MonatAlsCsv(const TMonat& monat, size_t hoechstens) {
    QString csv = QStringLiteral("\uFEFFDatum;Uhrzeit;Dauer (hh:mm:ss);Dauer (Sekunden);"
                                 "Kosten (DM);Tarif\r\n");
    for (const TVerbindung& v : monat.Verbindungen) {
        if (v.frei() || hoechstens-- == 0) break;
        QStringList felder = BuchungsFelder(v);
        felder.last() = feld(felder.last());
        csv += felder.join(QLatin1Char(';')) + QStringLiteral("\r\n");
    }
    return csv.toUtf8();
}

} // namespace kk
