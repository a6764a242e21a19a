/*
 * Converts between calendar date-times and a day count from 1899-12-30, going through days since
 * 1970-01-01. The whole part is a signed date and the size of the fraction is the time of day, so
 * -1.25 means 1899-12-29 06:00 in both directions. Decoding first rounds to whole milliseconds, so
 * a time just short of midnight moves the date along with it.
 */
#include "DatumZeit.h"

#include <cmath>

namespace kk {
namespace {

// Days since 1970-01-01 of a proleptic Gregorian date (H. Hinnant's algorithm).
long long tageSeit1970(int y, int m, int d) {
    // January and February count as part of the previous year, which puts the leap day at the
    // year's end.
    y -= m <= 2;
    // Subtracting 399 makes the division round down for negative years: year -1 falls in era -1,
    // not 0.
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const long long yoe = y - era * 400;
    const long long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const long long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

void datumAus1970(long long z, int& y, int& m, int& d) {
    z += 719468;
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const long long doe = z - era * 146097;
    // Takes out the leap days passed so far in the 400-year era, so that dividing by 365 gives the
    // right year.
    const long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const long long mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y = static_cast<int>(yoe + era * 400 + (m <= 2));
}

// Day number of 1970-01-01 when 1899-12-30 is day 0.
constexpr long long kTage1899Bis1970 = 25569;
constexpr long long kMsProTag = 86400000;

} // namespace

double kodiereDatumZeit(const DatumZeit& dz) {
    double tage = static_cast<double>(tageSeit1970(dz.jahr, dz.monat, dz.tag) + kTage1899Bis1970);
    double anteil = ((dz.stunde * 60.0 + dz.minute) * 60.0 + dz.sekunde) * 1000.0 + dz.milli;
    anteil /= kMillisekundenProTag;
    // Before 1899-12-30 the fraction counts forward from the date, as it always did.
    return tage >= 0 ? tage + anteil : tage - anteil;
}

long long dauerInMillisekunden(double tage) {
    // NaN and infinity have no integer value; as 0 they decode to 1899-12-30 00:00.
    if (!std::isfinite(tage)) return 0;
    double ms = std::round(tage * kMillisekundenProTag);
    // Lies below 2^53, so the cast cannot overflow and whole milliseconds are still exact in a
    // double.
    constexpr double grenze = 9.0e15;
    if (ms > grenze) return static_cast<long long>(grenze);
    if (ms < -grenze) return static_cast<long long>(-grenze);
    return static_cast<long long>(ms);
}

DatumZeit dekodiereDatumZeit(double wert) {
    long long ms = dauerInMillisekunden(wert);
    long long tage = ms / kMsProTag; // toward zero
    long long zeit = (ms < 0 ? -ms : ms) % kMsProTag;
    DatumZeit dz;
    datumAus1970(tage - kTage1899Bis1970, dz.jahr, dz.monat, dz.tag);
    dz.stunde = static_cast<int>(zeit / 3600000);
    dz.minute = static_cast<int>(zeit / 60000 % 60);
    dz.sekunde = static_cast<int>(zeit / 1000 % 60);
    dz.milli = static_cast<int>(zeit % 1000);
    return dz;
}

} // namespace kk
