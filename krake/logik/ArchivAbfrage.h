#pragma once
// What the year view asks the archive: which years have bookings, a year's
// months per user or for all users, a month's bookings beyond the 600 a
// slot lists. Each answer is one query over an index; the archive is never
// loaded whole. Amounts are after corrections; cancelled bookings count no
// connection, no time and no money.
#include "Archiv.h"

#include <array>
#include <optional>
#include <vector>

namespace kk {

struct ArchivMonat {
    qint64 verbindungen = 0;
    double dauer = 0;     // days
    double kosten = 0;    // DM, the connections' sum (unrounded)
    bool gebucht = false; // any row counts for this month (a rest too)
    // The base fee of the tariff in force: that of the month's last
    // booking whose fee is known; for all users the sum over the distinct
    // tariffs in force, each once. Nothing where no fee is known.
    std::optional<double> grundgebuehr;
};

// Index 0 is January.
using ArchivJahr = std::array<ArchivMonat, 12>;

// Years that hold bookings, oldest first. Nothing when the archive cannot
// answer.
std::optional<std::vector<int>> ArchivJahre(Archiv& archiv);

// User `benutzer`'s months of `jahr`.
std::optional<ArchivJahr> ArchivJahresmonate(Archiv& archiv, int benutzer, int jahr);

// Every user's connections of `jahr` together; the base fee of each
// distinct tariff in force in a month counted once (the line pays it once).
std::optional<ArchivJahr> ArchivJahresmonateAlle(Archiv& archiv, int jahr);

// A year beside the year before, month by month.
struct ArchivVergleich {
    ArchivJahr jahr;
    ArchivJahr vorjahr;
};
std::optional<ArchivVergleich> ArchivMitVorjahr(Archiv& archiv, int benutzer, int jahr);

struct ArchivEintrag {
    JournalBuchung buchung;
    double kostenJetzt = 0; // after corrections
    bool storniert = false;
};

// The bookings of user `benutzer`'s slot `slot` in `jahr` that the full slot
// could not list (entry -1), in booking order, `anzahl` from `ab` on.
std::optional<std::vector<ArchivEintrag>>
ArchivUeberzaehlige(Archiv& archiv, int benutzer, int slot, int jahr, int ab, int anzahl);

// The corrections of a slot's listed entries: for each entry of `slot`'s
// list, its newest correction or nothing.
std::optional<std::vector<std::optional<Korrektur>>>
ArchivSlotKorrekturen(Archiv& archiv, const TDaten& daten, int benutzer, int slot);

// The volumes of a slot's listed entries: for each entry of `slot`'s list,
// what the archive's booking of it carried, or nothing.
std::optional<std::vector<std::optional<Volumen>>>
ArchivSlotVolumen(Archiv& archiv, const TDaten& daten, int benutzer, int slot);

// Per month of `jahr` (index 0 is January) the sum of the volumes of the
// connections that have one, cancelled ones included (their bytes flowed);
// nothing for a month without any. User kAlleBenutzer (0): all together.
using ArchivJahresvolumen = std::array<std::optional<Volumen>, 12>;
std::optional<ArchivJahresvolumen> ArchivVolumenDesJahres(Archiv& archiv, int benutzer, int jahr);

} // namespace kk
