/*
 * Builds year reports from the archive's monthly sums. A loaded year is turned month by month into
 * report months and these are then totalled once. The calendar year, the last twelve months of all
 * users and the comparison with the year before share one conversion, so a month has the same
 * amount in each. Where a year's sums cannot be read, the caller gets nothing instead of a partly
 * filled report.
 */
#include "ArchivJahresbericht.h"

#include "DatumZeit.h"
#include "Monat.h"

#include <cmath>

namespace kk {
namespace {

long long ganzePfennig(double dm) {
    return std::llround(dm * 100);
}

std::optional<ArchivJahr> monateVon(Archiv& archiv, int benutzer, int jahr) {
    return benutzer == kAlleBenutzer ? ArchivJahresmonateAlle(archiv, jahr)
                                     : ArchivJahresmonate(archiv, benutzer, jahr);
}

// A month without bookings returns early with just its date, so no base fee is shown for it. With
// bookings, a missing base fee counts as 0.
Jahresmonat monatAus(const ArchivMonat& a, int jahr, int monat) {
    Jahresmonat m;
    m.jahr = jahr;
    m.monat = monat;
    m.gezaehlt = a.gebucht;
    if (!m.gezaehlt) return m;
    m.verbindungen = static_cast<size_t>(a.verbindungen);
    m.dauer = a.dauer;
    const Monatsbetrag b = MonatsbetragAus(a.kosten, a.grundgebuehr.value_or(0));
    m.gesamt = b.gesamt;
    m.grundgebuehr = b.grundgebuehr;
    m.verbindungskosten = b.kosten;
    return m;
}

// Expects a fresh report: connections and time are added to what `j` already holds, while the
// money totals are overwritten at the end.
void summieren(Jahresbericht& j) {
    long long summe = 0, kosten = 0, gebuehr = 0;
    for (int i = 0; i < j.monate.size(); ++i) {
        const Jahresmonat& m = j.monate.at(i);
        if (!m.gezaehlt) continue;
        j.verbindungen += m.verbindungen;
        j.dauer += m.dauer;
        summe += ganzePfennig(m.gesamt);
        kosten += ganzePfennig(m.verbindungskosten);
        gebuehr += ganzePfennig(m.grundgebuehr);
        ++j.mitBuchungen;
        // `teuerster` has to start out negative. The strict comparison keeps the earlier of two
        // equally expensive months.
        if (j.teuerster < 0 || m.gesamt > j.monate.at(j.teuerster).gesamt) j.teuerster = i;
    }
    j.gesamt = static_cast<double>(summe) / 100;
    j.verbindungskosten = static_cast<double>(kosten) / 100;
    j.grundgebuehr = static_cast<double>(gebuehr) / 100;
}

bool istHeute(const Jahresmonat& m, double heute) {
    const DatumZeit d = dekodiereDatumZeit(heute);
    return m.jahr == d.jahr && m.monat == d.monat;
}

} // namespace

bool AlleBenutzerErlaubt(const TDaten& daten, int angemeldet) {
    if (daten.Anzahl < 2) return false;
    for (int i = 1; i <= daten.Anzahl && i <= static_cast<int>(kMaxBenutzer); ++i)
        if (i != angemeldet && !daten.benutzer(i).Kennwort.leer()) return false;
    return true;
}

// The archive's years are read backwards, which relies on their ascending order. Years after
// today's are dropped: with 1998, 2000 and 2003 archived and today in 2001, the result is 2001,
// 2000, 1998.
std::vector<int> JahreZurAuswahl(Archiv* archiv, double heute) {
    const int diesesJahr = dekodiereDatumZeit(heute).jahr;
    std::vector<int> jahre;
    if (archiv)
        if (const auto imArchiv = ArchivJahre(*archiv))
            for (auto it = imArchiv->rbegin(); it != imArchiv->rend(); ++it)
                if (*it <= diesesJahr) jahre.push_back(*it);
    if (jahre.empty() || jahre.front() != diesesJahr) jahre.insert(jahre.begin(), diesesJahr);
    return jahre;
}

std::optional<Jahresbericht> JahrAusArchiv(Archiv& archiv, int benutzer, int jahr, double heute,
                                           double limit) {
    const auto monate = monateVon(archiv, benutzer, jahr);
    if (!monate) return std::nullopt;
    Jahresbericht j;
    j.limit = limit > 0 ? limit : 0;
    for (int m = 1; m <= 12; ++m) {
        Jahresmonat jm = monatAus((*monate)[size_t(m - 1)], jahr, m);
        jm.aktuell = istHeute(jm, heute);
        j.monate << jm;
    }
    summieren(j);
    return j;
}

std::optional<Jahresbericht> LetzteZwoelfAlle(Archiv& archiv, double heute) {
    const DatumZeit d = dekodiereDatumZeit(heute);
    const auto vor = ArchivJahresmonateAlle(archiv, d.jahr - 1);
    const auto dies = ArchivJahresmonateAlle(archiv, d.jahr);
    if (!vor || !dies) return std::nullopt;
    Jahresbericht j;
    for (int zurueck = 11; zurueck >= 0; --zurueck) {
        // In March, 11 months back gives (3 - 1 - 11 + 12) % 12 + 1 = 4, April; as 4 > 3 it
        // belongs to the year before. Two months back gives 1, January of this year.
        const int monat = (d.monat - 1 - zurueck + 12) % 12 + 1;
        const bool vorjahr = monat > d.monat;
        const ArchivJahr& quelle = vorjahr ? *vor : *dies;
        Jahresmonat m = monatAus(quelle[size_t(monat - 1)], vorjahr ? d.jahr - 1 : d.jahr, monat);
        m.aktuell = zurueck == 0;
        j.monate << m;
    }
    summieren(j);
    return j;
}

std::optional<Vorjahr> VorjahrAusArchiv(Archiv& archiv, int benutzer, const Jahresbericht& j) {
    Vorjahr v;
    std::optional<ArchivJahr> geladen;
    int geladenesJahr = 0;
    long long summe = 0;
    for (int i = 0; i < j.monate.size() && i < 12; ++i) {
        const Jahresmonat& m = j.monate.at(i);
        // The year is loaded again only when it changes: one query for a calendar year, two for
        // twelve months that cross a new year.
        if (!geladen || geladenesJahr != m.jahr - 1) {
            geladen = monateVon(archiv, benutzer, m.jahr - 1);
            if (!geladen) return std::nullopt;
            geladenesJahr = m.jahr - 1;
        }
        const Jahresmonat alt = monatAus((*geladen)[size_t(m.monat - 1)], m.jahr - 1, m.monat);
        if (!alt.gezaehlt) continue;
        v.monate[size_t(i)] = alt.gesamt;
        summe += ganzePfennig(alt.gesamt);
        // Assigned inside the loop, so the total keeps its default where no month of the year
        // before had bookings.
        v.gesamt = static_cast<double>(summe) / 100;
    }
    return v;
}

} // namespace kk
