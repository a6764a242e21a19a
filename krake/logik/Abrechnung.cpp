/*
 * Turns an elapsed time into started minutes, prices them by a tariff, and books a given cost into
 * a month slot. Pricing and booking are separate steps, so the caller carries the cost from one to
 * the other.
 */
#include "Abrechnung.h"

#include <cmath>

namespace kk {

long long AbgerechneteMinuten(long long millisekunden) {
    if (millisekunden <= 0) return 0;
    const long long sekunden = millisekunden / 1000;
    // The milliseconds were cut off before this: 60,999 ms are 60 s and cost one minute, 61,000 ms
    // leave a remainder of 1 s and cost two.
    return sekunden / 60 + (sekunden % 60 > 0 ? 1 : 0);
}

double Verbindungskosten(long long millisekunden, const TTarif& tarif) {
    const double minuten = static_cast<double>(AbgerechneteMinuten(millisekunden));
    return std::nearbyint(minuten * tarif.Preis) * 0.01 + tarif.Einwahl * 0.01;
}

Buchung VerbindungBuchen(TMonat& monat, const TTarif& tarif, double kosten, double dauer,
                         double zeitpunkt) {
    Buchung b;
    // A damaged number never reaches the account.
    if (!std::isfinite(kosten)) kosten = 0;
    if (!std::isfinite(dauer)) dauer = 0;
    const size_t frei = monat.anzahlBelegt();
    if (frei < monat.Verbindungen.size()) {
        TVerbindung& v = monat.Verbindungen[frei];
        if (tarif.Name.leer())
            v.Tarifname.setzeText(kOhneTarif);
        else
            v.Tarifname.setzeBytes(tarif.Name.bytes());
        v.Kosten = kosten;
        v.Dauer = dauer;
        v.Zeitpunkt = zeitpunkt;
        b.eintrag = static_cast<int>(frei);
    }
    monat.Gesamtkosten += kosten;
    monat.Gesamtdauer += dauer;
    return b;
}

} // namespace kk
