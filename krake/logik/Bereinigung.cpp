#include "Bereinigung.h"

#include "DatumZeit.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace kk {
namespace {

// NaN and negative values become 0, larger ones than `max` become `max`.
double inBereich(double wert, double max) {
    if (std::isnan(wert) || wert < 0) return 0;
    return wert > max ? max : wert;
}

double endlich(double wert) {
    return std::isfinite(wert) ? wert : 0;
}

double nichtNegativ(double wert) {
    return std::isfinite(wert) && wert > 0 ? wert : 0;
}

void monatBereinigen(TMonat& monat) {
    double dauer = 0, kosten = 0;
    bool gelistet = true; // before the first free booking
    for (TVerbindung& v : monat.Verbindungen) {
        v.Zeitpunkt = endlich(v.Zeitpunkt);
        v.Dauer = nichtNegativ(v.Dauer);
        v.Kosten = nichtNegativ(v.Kosten);
        gelistet = gelistet && !v.frei();
        if (gelistet) {
            dauer += v.Dauer;
            kosten += v.Kosten;
        }
    }
    // Damaged sums are rebuilt from the listed bookings; that is all that is
    // known of them. Damaged bookings may be too large to add up: the sum
    // then stays at the largest number instead of turning infinite.
    dauer = std::min(dauer, std::numeric_limits<double>::max());
    kosten = std::min(kosten, std::numeric_limits<double>::max());
    if (nichtNegativ(monat.Gesamtdauer) != monat.Gesamtdauer) monat.Gesamtdauer = dauer;
    if (nichtNegativ(monat.Gesamtkosten) != monat.Gesamtkosten) monat.Gesamtkosten = kosten;
}

// True when a listed booking of the slot was made in the given month and year.
bool hatBuchungAus(const TMonat& monat, const DatumZeit& heute) {
    for (size_t i = 0; i < monat.anzahlBelegt(); ++i) {
        const DatumZeit d = dekodiereDatumZeit(monat.Verbindungen[i].Zeitpunkt);
        if (d.jahr == heute.jahr && d.monat == heute.monat) return true;
    }
    return false;
}

} // namespace

void DatenBereinigen(TDaten& daten, double heute) {
    if (daten.Anzahl > kMaxBenutzer) daten.Anzahl = kMaxBenutzer;
    if (daten.Anzahl > 0 && (daten.Startbenutzer < 1 || daten.Startbenutzer > daten.Anzahl))
        daten.Startbenutzer = 1;
    const DatumZeit jetzt = dekodiereDatumZeit(endlich(heute));
    for (auto& b : daten.Benutzer) {
        if (b.Tarif > kMaxTarife) b.Tarif = 0;
        for (auto& m : b.Monate)
            monatBereinigen(m);
        if (b.Monat > 12) {
            // The month change keeps the current slot only for the month it
            // names: today's month when the slot holds this month's bookings.
            const bool aktuell =
                hatBuchungAus(b.Monate.at(static_cast<size_t>(jetzt.monat)), jetzt);
            b.Monat = aktuell ? static_cast<uint8_t>(jetzt.monat) : 0;
        }
    }
    if (daten.ImVordergrund != 0 && daten.ImVordergrund != 3) daten.ImVordergrund = 0;
}

void TarifeBereinigen(TTarife& tarife) {
    for (auto& t : tarife.Tarife) {
        t.Preis = inBereich(t.Preis, kMaxPfennig);
        t.Einwahl = inBereich(t.Einwahl, kMaxPfennig);
        t.Grundgebuehr = inBereich(t.Grundgebuehr, kMaxGrundgebuehr);
    }
}

} // namespace kk
