#pragma once
// Number, money, time and date texts shared by every window.
#include <QString>

#include <optional>

namespace kk {

// General number form: at most 15 significant digits, the regional decimal
// separator, no trailing zeros; plain from 0.00001 up to below 1e15, otherwise
// scientific ("1E-6", "1E15").
QString ZahlText(double wert);

// Money text: ZahlText followed by " DM".
QString GeldText(double dm);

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

// Fixed point with two decimals and a full stop, halves away from zero.
QString ZweiDezimalen(double wert);

// Reads a decimal number written with the regional decimal separator;
// nullopt when the text is not such a number.
std::optional<double> ZahlLesen(const QString& text);

} // namespace kk
