#pragma once
// The year at a glance: the last twelve month slots of a user, each totalled
// exactly as the account view's month line. Logic without windows.
#include "ArchivKorrekturen.h"
#include "Records.h"
#include "Verbrauch.h"

#include <QList>
#include <QLocale>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

namespace kk {

struct Jahresmonat {
    int jahr = 0;
    int monat = 0;         // 1..12
    bool gezaehlt = false; // the slot holds bookings of this month's year
    bool aktuell = false;  // today's month
    size_t verbindungen = 0;
    double dauer = 0;             // days
    double gesamt = 0;            // the month line's amount (base fee included), DM
    double grundgebuehr = 0;      // gesamt less verbindungskosten; 0 for a month without bookings
    double verbindungskosten = 0; // the connections' sum, to the Pfennig
    double hochrechnung = 0;      // today's month with costs: the forecast; else 0

    // What its connections carried, where known.
    std::optional<Volumen> volumen;
};

// The same months a year earlier, where the archive knows them: each
// month's amount (nothing for a month without bookings) and their total.
struct Vorjahr {
    std::array<std::optional<double>, 12> monate{};
    std::optional<double> gesamt;
};

struct Jahresbericht {
    QList<Jahresmonat> monate; // twelve, oldest first; today's month last
    double limit = 0;          // the monthly limit, 0: none
    // Over the twelve months:
    size_t verbindungen = 0;
    double dauer = 0;
    double verbindungskosten = 0;
    double grundgebuehr = 0;
    double gesamt = 0;
    int mitBuchungen = 0; // months counted
    int teuerster = -1;   // index of the most expensive month (the older of equals); -1: none
    // Beside each month, in the table and every output of it; none without
    // an archive.
    std::optional<Vorjahr> vorjahr;
    // The months' volumes together; nothing where no month has one. Then
    // the table has no volume column.
    std::optional<Volumen> volumen;
};

// The twelve months up to today's. A slot counts only when one of its listed
// bookings began (Zeitpunkt less Dauer) in that month's year or later; a slot
// still holding an older year's month, or none, is an empty month: no
// connections and no base fee. Every month that counts is totalled with the
// base fee of the tariff in force and the corrections of its slot's
// bookings, as the month view does.
Jahresbericht JahrErstellen(const TBenutzer& benutzer, double grundgebuehr, double heute,
                            double limit, const Benutzerkorrekturen& korrekturen = {});

// The year's totals over its months that count: connections, time, the
// amounts to the Pfennig, the months counted and the most expensive one.
void JahrSummieren(Jahresbericht& j);

// Averages over the months that count (zero without any). Amounts to the
// Pfennig, halves away from zero.
double DurchschnittPfennig(double summe, int monate);
double DurchschnittBetrag(const Jahresbericht& j);
double DurchschnittVerbindungen(const Jahresbericht& j);
double DurchschnittDauer(const Jahresbericht& j);

// "Jahresübersicht April 1999 bis März 2000"
QString JahrUeberschrift(const Jahresbericht& j);
// "Jahresübersicht April1999-März2000": print job title and proposed file name.
QString JahrAuftragsname(const Jahresbericht& j);

// The table of the year: a header, the twelve months, "Summe",
// "Durchschnitt" and the most expensive month (when one counts; the window
// shows it in the year line instead). "Kosten" are the connections' costs.
// Amounts with two decimals and the given decimal mark (the regional one
// unless told); empty months blank. With the year before, a column holds
// its months and their total; with volumes, a last column "Volumen" holds
// each month's ("↓ 12,3 MB ↑ 1,1 MB", blank for a month without) and the sum.
struct Jahrestabelle {
    QStringList kopf;
    QList<QStringList> monate; // twelve, oldest first
    QStringList summe;
    QStringList durchschnitt;
    QStringList teuerster; // empty when no month counts

    // The months, "Summe" and "Durchschnitt": what the window and the print list.
    QList<QStringList> uebersicht() const;
    // Those and the most expensive month where one counts: what a file holds.
    QList<QStringList> zeilen() const;
};
Jahrestabelle JahrTabelleErstellen(const Jahresbericht& j,
                                   const QString& dezimal = QLocale().decimalPoint());

// "Zwölf Monate: 123,45 DM - 40:00:00    Durchschnitt: 10,29 DM    Teuerster
// Monat: März 2000 (20 DM)"
QString Jahreszeile(const Jahresbericht& j);
// "Dieselben Monate ein Jahr früher: 99 DM"; empty without the year before.
QString VorjahrZeile(const Jahresbericht& j);

// The chart in words, for screen readers: a sentence per month, then the limit.
QString JahrBeschreibung(const Jahresbericht& j);
// "März 2000 (laufender Monat): 12,3 DM, davon Verbindungen 7,3 DM und
// Grundgebühr 5 DM; Hochrechnung bis Monatsende 20 DM."
QString JahrMonatBeschreibung(const Jahresmonat& m);

// Heading, the table in aligned columns (for a fixed-pitch font, at most 80
// characters wide), the most expensive month, forecast and limit, and the
// months' volumes in a list below: what goes on the one printed page.
QStringList JahrDruckzeilen(const Jahresbericht& j);

} // namespace kk
