#pragma once
// Number, money, time and date texts shared by every window.
#include "Verbrauch.h"

#include <QString>

#include <optional>

namespace kk {

// General number form: at most 15 significant digits, the regional decimal
// separator, no trailing zeros; plain from 0.00001 up to below 1e15, otherwise
// scientific ("1E-6", "1E15").
QString ZahlText(double wert);

// The unit every amount is kept and shown in, and its hundredth, in which
// prices per minute are given. Every text that names an amount or its unit
// takes them from here, so another currency changes this alone.
QString Geldeinheit();      // "DM"
QString Kleingeldeinheit(); // "Pf"

// The money text: an amount's number with its unit, "12,34 DM".
QString MitEinheit(const QString& betrag);
// ZahlText with its unit: "12,3 DM".
QString GeldText(double dm);
// A field's or column's name with the unit of its figures: "Kosten (DM)".
QString NameMitEinheit(const QString& name, const QString& einheit = Geldeinheit());

// Rounds an amount in DM to whole Pfennig: round(x * 100) * 0.01, halves to even.
double AufPfennig(double dm);

// Duration (days) as hours, minutes, seconds; every hour shown (25:00:00).
QString ZeitText(double tage);

// Date-time as the regional short date with four-digit year, a blank and
// HH:mm:ss; the time is left off when it is exactly midnight.
QString DatumZeitText(double wert);

// The regional short date format with a four-digit year (German: dd.MM.yyyy).
QString KurzesDatumsformat();

// Without regional settings (the C or POSIX locale) the German formats apply;
// a locale the user chose stays.
void GebietsschemaFestlegen();

// Fixed point with `stellen` decimals (0 to 15) and the given decimal mark,
// halves away from zero: every amount of a table ("1234,50") and of the
// report (with a full stop).
QString Festkomma(double wert, int stellen, const QString& dezimal);
// Two decimals and a full stop: "30.13".
QString ZweiDezimalen(double wert);

// An amount of data as the plans count it: 1 KB = 1024 bytes, 1 MB = 1024
// KB, 1 GB = 1024 MB. Whole bytes below 1 KB ("512 B"), else one decimal
// with a comma in the largest unit that keeps it below 1024 ("12,3 MB").
QString BytesText(quint64 bytes);
// Both directions: "↓ 12,3 MB ↑ 1,1 MB".
QString VolumenText(const Volumen& v);

// Reads a decimal number written with the regional decimal separator;
// nullopt when the text is not such a number.
std::optional<double> ZahlLesen(const QString& text);

} // namespace kk
