/*
 * Holds the one list of month columns and turns a connection into table cells or into a report
 * line. MonatsZellen walks the whole list and gives each cell a text and a numeric value;
 * Verbindungszeile takes just the entries flagged imBericht and lets berichtsform write them. The
 * volume is optional on both paths: without one its cells stay empty and the report line ends
 * after the tariff. Heads, cells and labels follow the list, so a new column needs its entry there
 * and a case in both switches.
 */
#include "Monatsspalten.h"

#include "DatumZeit.h"
#include "Texte.h"

#include <QStringList>

namespace kk {
namespace {

// Pads with a zero to at least two digits: 5 gives "05". A longer number is kept whole.
QString zweiStellen(int n) {
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

// A name from a damaged or foreign file may hold a line break; in the view,
// the print and the saved report it would split the name's line in two.
QString NameInZeile(const KurzString<50>& name) {
    QString text = QString::fromStdString(name.text());
    // Each break becomes one space, so the length stays the same and a CR LF pair leaves two
    // spaces.
    for (QChar& c : text)
        if (c == u'\n' || c == u'\r' || c == u'\v' || c == u'\f') c = u' ';
    return text;
}

// The report's form of a column it names.
QString berichtsform(Monatsspalte spalte, const TVerbindung& v) {
    switch (spalte) {
    case Monatsspalte::Datum:
        return DatumZeitText(v.Zeitpunkt);
    case Monatsspalte::Dauer:
        return ZeitText(v.Dauer);
    case Monatsspalte::Kosten:
        return MitEinheit(ZweiDezimalen(v.Kosten));
    case Monatsspalte::Tarif:
        return NameInZeile(v.Tarifname);
    // The list has imBericht false for these four, so Verbindungszeile does not ask for them.
    // Setting the flag alone would print the label with nothing after it.
    case Monatsspalte::Uhrzeit:
    case Monatsspalte::Sekunden:
    case Monatsspalte::Empfangen:
    case Monatsspalte::Gesendet:
        break;
    }
    return QString();
}

// The member pointer lets both directions share this code. An unknown volume gives an empty text,
// which keeps it apart from a known zero, shown as "0".
Monatszelle bytesZelle(const std::optional<Volumen>& v, quint64 Volumen::*feld) {
    if (!v) return {};
    const quint64 bytes = (*v).*feld;
    return Monatszelle{QString::number(bytes), static_cast<double>(bytes)};
}

} // namespace

// Built on the first call and shared afterwards, so Geldeinheit() is asked once. Two columns are
// named "Dauer"; their unit or text form tells the heads apart.
const QList<Spaltenangabe>& Monatsspalten() {
    static const QList<Spaltenangabe> spalten{
        {Monatsspalte::Datum, QStringLiteral("Datum"), QString(), QString(), OdsArt::Datum, true},
        {Monatsspalte::Uhrzeit, QStringLiteral("Uhrzeit"), QString(), QString(), OdsArt::Uhrzeit,
         false},
        {Monatsspalte::Dauer, QStringLiteral("Dauer"), QString(), QStringLiteral("hh:mm:ss"),
         OdsArt::Dauer, true},
        {Monatsspalte::Sekunden, QStringLiteral("Dauer"), QStringLiteral("Sekunden"), QString(),
         OdsArt::Anzahl, false},
        {Monatsspalte::Kosten, QStringLiteral("Kosten"), Geldeinheit(), QString(), OdsArt::Betrag,
         true},
        {Monatsspalte::Tarif, QStringLiteral("Tarif"), QString(), QString(), OdsArt::Text, true},
        // Whole bytes: a spreadsheet sums them exactly.
        {Monatsspalte::Empfangen, QStringLiteral("Empfangen"), QStringLiteral("Bytes"), QString(),
         OdsArt::Anzahl, false, true},
        {Monatsspalte::Gesendet, QStringLiteral("Gesendet"), QStringLiteral("Bytes"), QString(),
         OdsArt::Anzahl, false, true},
    };
    return spalten;
}

// MonatsZellen returns all eight cells in any case, so a table without the volume columns must
// leave out the last two cells as well.
QList<Spaltenangabe> Tabellenspalten(bool mitVolumen) {
    QList<Spaltenangabe> liste;
    for (const Spaltenangabe& s : Monatsspalten())
        if (mitVolumen || !s.volumen) liste << s;
    return liste;
}

// With two stored volumes, entry 5 gives nothing instead of reading past the end.
std::optional<Volumen> VolumenDesEintrags(const Eintragsvolumen& v, size_t eintrag) {
    return eintrag < v.size() ? v[eintrag] : std::nullopt;
}

// A volume stored beyond the first `anzahl` entries does not count.
bool MitVolumen(const Eintragsvolumen& v, size_t anzahl) {
    for (size_t i = 0; i < anzahl && i < v.size(); ++i)
        if (v[i]) return true;
    return false;
}

QString Volumenstueck(const Volumen& v) {
    return QStringLiteral("    Volumen: ") + VolumenText(v);
}

// Right only while the enum and Monatsspalten() keep the same order: Kosten is 4 in both.
int SpaltenNummer(Monatsspalte spalte) {
    return static_cast<int>(spalte);
}

// The unit wins over the text form, so a column with both would show just its unit.
QString Spaltenkopf(const Spaltenangabe& s, bool alsText) {
    if (!s.einheit.isEmpty()) return NameMitEinheit(s.name, s.einheit);
    if (alsText && !s.textform.isEmpty()) return NameMitEinheit(s.name, s.textform);
    return s.name;
}

QList<Monatszelle> MonatsZellen(const TVerbindung& v, const std::optional<Volumen>& volumen) {
    const DatumZeit dz = dekodiereDatumZeit(v.Zeitpunkt);
    // Whole seconds, as the duration column shows them.
    const long long sekunden = dauerInMillisekunden(v.Dauer) / 1000;
    QList<Monatszelle> zellen;
    for (const Spaltenangabe& s : Monatsspalten()) {
        switch (s.spalte) {
        case Monatsspalte::Datum:
            // The first arg() fills %1 and %2 in one pass, the second puts the year, padded to
            // four digits, into %3.
            zellen << Monatszelle{QStringLiteral("%1.%2.%3")
                                      .arg(zweiStellen(dz.tag), zweiStellen(dz.monat))
                                      .arg(dz.jahr, 4, 10, QLatin1Char('0')),
                                  v.Zeitpunkt};
            break;
        case Monatsspalte::Uhrzeit:
            // 14:03:07 is 14 * 3600 + 3 * 60 + 7 = 50587 seconds, and 50587 / 86400 is about
            // 0.5855 of a day.
            zellen << Monatszelle{
                QStringLiteral("%1:%2:%3")
                    .arg(zweiStellen(dz.stunde), zweiStellen(dz.minute), zweiStellen(dz.sekunde)),
                (dz.stunde * 3600.0 + dz.minute * 60 + dz.sekunde) / 86400.0};
            break;
        case Monatsspalte::Dauer:
            zellen << Monatszelle{ZeitText(v.Dauer), v.Dauer};
            break;
        case Monatsspalte::Sekunden:
            // The integer division above drops the rest: 1999 ms count as 1 second.
            zellen << Monatszelle{QString::number(sekunden), static_cast<double>(sekunden)};
            break;
        case Monatsspalte::Kosten:
            // The stored amount, shown with two decimals as the list does.
            zellen << Monatszelle{Festkomma(v.Kosten, 2, QStringLiteral(",")), v.Kosten};
            break;
        case Monatsspalte::Tarif:
            // Not passed through NameInZeile, so a line break in the name reaches the cell.
            zellen << Monatszelle{QString::fromStdString(v.Tarifname.text()), 0};
            break;
        case Monatsspalte::Empfangen:
            zellen << bytesZelle(volumen, &Volumen::runter);
            break;
        case Monatsspalte::Gesendet:
            zellen << bytesZelle(volumen, &Volumen::hoch);
            break;
        }
    }
    return zellen;
}

QString Verbindungszeile(const TVerbindung& v, const std::optional<Volumen>& volumen) {
    QStringList teile;
    for (const Spaltenangabe& s : Monatsspalten())
        if (s.imBericht) teile << s.name + QStringLiteral(": ") + berichtsform(s.spalte, v);
    QString zeile = teile.join(QStringLiteral("    "));
    if (volumen) zeile += Volumenstueck(*volumen);
    return zeile;
}

} // namespace kk
