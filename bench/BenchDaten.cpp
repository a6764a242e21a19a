/*
 * Builds in-memory account and tariff records for the benchmarks, with every booking slot of four
 * users filled. A first pass sets fixed values throughout; an optional second pass moves one
 * month's bookings into the current month. The second relies on the first for the user count and
 * for the costs it sums.
 */
#include "BenchDaten.h"

#include "DatumZeit.h"

#include <string>

namespace kk::bench {

void VolleDatenFuellen(TDaten& d, TTarife& t) {
    d.Anzahl = 4;
    d.Startbenutzer = 1;
    for (int i = 1; i <= 4; ++i) {
        TBenutzer& b = d.benutzer(i);
        b.Name.setzeText("Benutzer " + std::to_string(i));
        b.Tarif = 1;
        b.Monat = 12;
        for (auto& m : b.Monate) {
            for (size_t j = 0; j < m.Verbindungen.size(); ++j) {
                m.Verbindungen[j].Tarifname.setzeText("Mondscheintarif");
                m.Verbindungen[j].Zeitpunkt = 46000 + static_cast<double>(j) / 20;
                m.Verbindungen[j].Dauer = 0.01;
                m.Verbindungen[j].Kosten = 0.35;
            }
            // The totals match the 600 bookings above: 600 × 0.01 = 6 and 600 × 0.35 = 210.
            m.Gesamtdauer = 6;
            m.Gesamtkosten = 210;
        }
    }
    for (int k = 1; k <= 99; ++k) {
        t.tarif(k).Name.setzeText("Tarif " + std::to_string(k));
        t.tarif(k).Preis = 2.9;
        t.tarif(k).Einwahl = 6;
    }
}

void MonatVonJetztFuellen(TDaten& d, double jetzt) {
    const DatumZeit heute = dekodiereDatumZeit(jetzt);
    const double anfang = kodiereDatumZeit({heute.jahr, heute.monat, 1, 0, 0, 0, 0});
    // Dividing by one more than the count keeps the last booking before `jetzt`: number 600 of 600
    // starts one step before it and ends half a step before it.
    const double schritt = (jetzt - anfang) / (kVerbindungenProMonat + 1);
    for (int i = 1; i <= d.Anzahl; ++i) {
        TBenutzer& b = d.benutzer(i);
        b.Monat = static_cast<uint8_t>(heute.monat);
        TMonat& m = b.Monate.at(static_cast<size_t>(heute.monat));
        m.Gesamtdauer = m.Gesamtkosten = 0;
        for (size_t j = 0; j < m.Verbindungen.size(); ++j) {
            TVerbindung& v = m.Verbindungen[j];
            v.Zeitpunkt = anfang + schritt * static_cast<double>(j + 1);
            v.Dauer = schritt / 2; // begun in this month too
            m.Gesamtdauer += v.Dauer;
            m.Gesamtkosten += v.Kosten;
        }
    }
}

} // namespace kk::bench
