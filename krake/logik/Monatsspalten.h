#pragma once
// The columns of a month's connections, one list for every form they take:
// the CSV and the OpenDocument table take their heads and cells from it, the
// report line (view, print, saved text) its labels and their order.
#include "Ods.h"
#include "Records.h"
#include "Verbrauch.h"

#include <QList>
#include <QString>

#include <optional>
#include <vector>

namespace kk {

// In the tables' order; the list below holds them so. The volume's two
// columns come last, in a table only where a listed booking has a volume.
enum class Monatsspalte { Datum, Uhrzeit, Dauer, Sekunden, Kosten, Tarif, Empfangen, Gesendet };

// Per listed entry of a slot (index = entry), what it carried where known;
// shorter than the list where the rest is unknown.
using Eintragsvolumen = std::vector<std::optional<Volumen>>;
// The entry's volume, nothing where unknown.
std::optional<Volumen> VolumenDesEintrags(const Eintragsvolumen& v, size_t eintrag);
// Whether any of the first `anzahl` entries has one: then the tables have
// the volume's columns.
bool MitVolumen(const Eintragsvolumen& v, size_t anzahl);

struct Spaltenangabe {
    Monatsspalte spalte;
    QString name;         // "Kosten": also the label in the report line
    QString einheit;      // of its figures, in every head: "DM"
    QString textform;     // how a plain-text cell reads, in the CSV's head: "hh:mm:ss"
    OdsArt art;           // how a typed table types its cells
    bool imBericht;       // the report line names it (the time of day goes with the date there)
    bool volumen = false; // one of the volume's columns
};

const QList<Spaltenangabe>& Monatsspalten();
// The columns a table has: the volume's only `mitVolumen`.
QList<Spaltenangabe> Tabellenspalten(bool mitVolumen);

// Position of a column in the tables, from 0.
int SpaltenNummer(Monatsspalte spalte);

// The head in a table: "Kosten (DM)"; a plain-text table adds the form its
// cells are read in: "Dauer (hh:mm:ss)".
QString Spaltenkopf(const Spaltenangabe& s, bool alsText);

// One connection's cell of a table: the text it shows (the same in CSV and
// ODS) and the value a typed cell holds.
struct Monatszelle {
    QString text;
    double wert = 0;
};

// Date "05.03.2000", time of day "14:03:07" (the value: its fraction of a
// day), duration "25:00:00" (days), whole seconds, costs with a decimal comma
// (DM), the tariff's name as it is, bytes received and sent (empty cells
// without a volume).
QList<Monatszelle> MonatsZellen(const TVerbindung& v, const std::optional<Volumen>& volumen = {});

// "Datum: 05.03.2000 18:00:12    Dauer: 00:10:00    Kosten: 0.73 DM    Tarif: Abend",
// with a volume followed by "    Volumen: ↓ 12,3 MB ↑ 1,1 MB": the date-time
// and amounts in the report's forms.
QString Verbindungszeile(const TVerbindung& v, const std::optional<Volumen>& volumen = {});

// "    Volumen: ↓ 12,3 MB ↑ 1,1 MB", the piece a report line ends with.
QString Volumenstueck(const Volumen& v);

} // namespace kk
