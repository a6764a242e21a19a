#pragma once
// The lines of the account view for one month slot: logic without windows.
#include "Monatsspalten.h"
#include "Records.h"

#include <QString>
#include <QStringList>

namespace kk {

// The twelve month names in calendar order (index 0 is January).
const QStringList& MonatsNamen();

// One day line of the report: the day and month it names and its sum as the
// line shows it. The day chart is drawn from these, so it cannot disagree.
struct Tagessumme {
    int tag = 0;
    int monat = 0;
    QString betrag; // two decimals, full stop, halves away from zero: "30.13"

    // The shown amount as a number (not the unrounded sum).
    double wert() const;
    // "  Am 5.3.: 30.13 DM"
    QString zeile() const;

    bool operator==(const Tagessumme&) const = default;
};

struct Monatsbericht {
    QStringList zeilen;      // top to bottom: newest first, each day line above its day
    QList<Tagessumme> tage;  // the day lines among them, oldest first
    double kosten = 0;       // sum of Kosten of the listed entries
    double dauer = 0;        // sum of Dauer of the listed entries, days
    size_t verbindungen = 0; // number of listed entries
    // Sum of the volumes of the listed entries that have one; nothing where
    // none has.
    std::optional<Volumen> volumen;
};

// Lists the entries up to the first free one, with a subtotal line per day;
// an entry's line ends with its volume where `volumen` knows it.
Monatsbericht BerichtErstellen(const TMonat& monat, const Eintragsvolumen& volumen = {});

// "Im Monat: <amount> DM - <duration>", the amount including the base fee,
// followed by "    Volumen: ↓ 12,3 MB ↑ 1,1 MB" where the month has one.
QString Monatszeile(const Monatsbericht& bericht, double grundgebuehr);

// The forecast to the month's end for today's month; 0 when the month has
// no costs (no forecast then).
double Monatshochrechnung(const Monatsbericht& bericht, double grundgebuehr, double heute);

// The forecast under the month line, for today's month: "Hochrechnung bis
// Monatsende: <amount> DM", followed by "    Limit: <limit> DM" when a limit
// is set. Empty when the month has no costs.
QString Hochrechnungszeile(const Monatsbericht& bericht, double grundgebuehr, double heute,
                           double limit);

// Year of the shown month: today's year, less one when the month lies later
// in the year than today's month (its slot then still holds last year's).
int JahrDesMonats(double heute, int monat);

// "März 2000": heads printed and saved reports.
QString Ueberschrift(int monat, int jahr);
// "März2000": print job title and proposed file name.
QString Auftragsname(int monat, int jahr);

// Heads every printed page, so a loose sheet tells whose figures of which
// period it holds: "Anna – März 2000".
QString Druckkopf(const QString& benutzer, const QString& zeitraum);

// The report as printed: empty line, heading, empty line, lines indented by two.
QStringList Druckform(const QStringList& zeilen, const QString& ueberschrift);
// The report as saved: empty line, heading, empty line, lines as shown.
QStringList Speicherform(const QStringList& zeilen, const QString& ueberschrift);

} // namespace kk
