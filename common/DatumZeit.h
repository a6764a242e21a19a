#pragma once
// The stored date-time: a double counting days since 1899-12-30 00:00 local
// time, the fraction being the time of day.

namespace kk {

struct DatumZeit {
    int jahr = 1899, monat = 12, tag = 30;
    int stunde = 0, minute = 0, sekunde = 0, milli = 0;
};

double kodiereDatumZeit(const DatumZeit& dz);
// Rounds to whole milliseconds first, as the stored values were always read.
DatumZeit dekodiereDatumZeit(double wert);

// Whole milliseconds of a duration given in days (rounded to the nearest).
long long dauerInMillisekunden(double tage);

constexpr double kMillisekundenProTag = 86400000.0;

} // namespace kk
