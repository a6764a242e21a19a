#pragma once
// The year view beyond the twelve slots: any calendar year from the
// archive, for one user or all together, and each month beside the same
// month of the year before. "Letzte 12 Monate" stays with the slots.
#include "ArchivAbfrage.h"
#include "Jahresbericht.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace kk {

// User 0 in these stands for all users together.
constexpr int kAlleBenutzer = 0;

// "Alle Benutzer" is offered only where no other user in use has a
// password: their figures are theirs to show.
bool AlleBenutzerErlaubt(const TDaten& daten, int angemeldet);

// The years the chooser offers after "Letzte 12 Monate": every year with
// bookings in the archive, newest first; today's year always.
std::vector<int> JahreZurAuswahl(Archiv* archiv, double heute);

// Calendar year `jahr` from the archive, totalled as JahrErstellen totals
// the slots (the month line's amounts, base fee included). Nothing when the
// archive cannot answer.
std::optional<Jahresbericht> JahrAusArchiv(Archiv& archiv, int benutzer, int jahr, double heute,
                                           double limit);

// The last twelve months of all users from the archive.
std::optional<Jahresbericht> LetzteZwoelfAlle(Archiv& archiv, double heute);

// The month line's amount of each month of `j` a year earlier, and of
// those twelve months together; nothing for a month without bookings.
std::optional<Vorjahr> VorjahrAusArchiv(Archiv& archiv, int benutzer, const Jahresbericht& j);

// Each month's volume from the archive, and their sum; months without one
// keep none. False, changing nothing, when the archive cannot answer.
bool VolumenAusArchiv(Archiv& archiv, int benutzer, Jahresbericht& j);

} // namespace kk
