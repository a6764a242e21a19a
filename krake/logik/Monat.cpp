#include "Monat.h"

#include "DatumZeit.h"

#include <algorithm>
#include <cmath>

namespace kk {
namespace {

// The clock may stand this far before a booking without being wrong: the
// hour that a change back from summer time repeats, and a little.
constexpr double kUhrSpielraum = 2.0 / 24;

int monatsNummer(const DatumZeit& d) {
    return d.jahr * 12 + d.monat;
}

// Whether the slot holds a booking that began in the month of `heute` or
// later, or that ended after `jetzt`.
bool haeltAktuelles(const TMonat& slot, const DatumZeit& heute, double jetzt) {
    for (const TVerbindung& v : slot.belegt()) {
        if (v.Zeitpunkt > jetzt ||
            monatsNummer(dekodiereDatumZeit(v.Zeitpunkt - v.Dauer)) >= monatsNummer(heute))
            return true;
    }
    return false;
}

} // namespace

double NeuesteBuchung(const TBenutzer& benutzer) {
    double neueste = 0;
    for (const TMonat& m : benutzer.Monate)
        for (const TVerbindung& v : m.belegt())
            neueste = std::max(neueste, v.Zeitpunkt);
    return neueste;
}

bool Monatswechsel(TDaten& daten, double jetzt, int angemeldet,
                   const std::function<bool(int, int)>& vorDemLeeren) {
    if (angemeldet >= 1 && angemeldet <= static_cast<int>(kMaxBenutzer) &&
        NeuesteBuchung(daten.benutzer(angemeldet)) > jetzt + kUhrSpielraum)
        return false;
    const DatumZeit heute = dekodiereDatumZeit(jetzt);
    for (int i = 1; i <= daten.Anzahl && i <= static_cast<int>(kMaxBenutzer); ++i) {
        TBenutzer& b = daten.benutzer(i);
        TMonat& slot = b.Monate.at(static_cast<size_t>(heute.monat));
        if (!haeltAktuelles(slot, heute, jetzt) &&
            (b.Monat != heute.monat || slot.anzahlBelegt() > 0)) {
            const bool leer =
                slot.anzahlBelegt() == 0 && slot.Gesamtkosten == 0 && slot.Gesamtdauer == 0;
            if (leer || !vorDemLeeren || vorDemLeeren(i, heute.monat)) slot.leeren();
        }
        b.Monat = static_cast<uint8_t>(heute.monat);
    }
    return true;
}

double Monatssumme(const TMonat& monat) {
    double summe = 0;
    for (const auto& v : monat.Verbindungen) {
        if (v.frei()) break;
        summe += v.Kosten;
    }
    return summe;
}

Monatsbetrag MonatsbetragAus(double verbindungskosten, double grundgebuehr) {
    // Whole Pfennige as AufPfennig rounds them (halves to even), each
    // amount then the double nearest to its two decimals, so a cell holds
    // exactly the figure it shows and the difference is not a hair off.
    const auto pfennig = [](double dm) { return std::nearbyint(dm * 100); };
    const double kosten = pfennig(verbindungskosten);
    const double gesamt = pfennig(verbindungskosten + grundgebuehr);
    Monatsbetrag b;
    b.kosten = kosten / 100;
    b.gesamt = gesamt / 100;
    b.grundgebuehr = (gesamt - kosten) / 100;
    return b;
}

Monatsbetrag MonatsbetragAus(const TMonat& monat, double grundgebuehr) {
    return MonatsbetragAus(Monatssumme(monat), grundgebuehr);
}

int MonatVon(double datumZeit) {
    return dekodiereDatumZeit(datumZeit).monat;
}

} // namespace kk
