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

QByteArray MonatAlsCsv(const TMonat& monat, size_t hoechstens) {
    QString csv = QStringLiteral("\uFEFFDatum;Uhrzeit;Dauer (hh:mm:ss);Dauer (Sekunden);"
                                 "Kosten (DM);Tarif\r\n");
    for (const TVerbindung& v : monat.Verbindungen) {
        if (v.frei() || hoechstens-- == 0) break;
        const DatumZeit dz = dekodiereDatumZeit(v.Zeitpunkt);
        // Whole seconds, as the duration column shows them.
        const long long sekunden = dauerInMillisekunden(v.Dauer) / 1000;
        const QStringList felder{
            QStringLiteral("%1.%2.%3")
                .arg(zweiStellen(dz.tag), zweiStellen(dz.monat))
                .arg(dz.jahr, 4, 10, QLatin1Char('0')),
            QStringLiteral("%1:%2:%3")
                .arg(zweiStellen(dz.stunde), zweiStellen(dz.minute), zweiStellen(dz.sekunde)),
            ZeitText(v.Dauer),
            QString::number(sekunden),
            ZweiDezimalen(v.Kosten).replace(QLatin1Char('.'), QLatin1Char(',')),
            feld(QString::fromStdString(v.Tarifname.text())),
        };
        csv += felder.join(QLatin1Char(';')) + QStringLiteral("\r\n");
    }
    return csv.toUtf8();
}

} // namespace kk
