#include "BenchDaten.h"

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

} // namespace kk::bench
