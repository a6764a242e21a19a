#pragma once
// Records for the archive's tests: dates, users and bookings made as the
// program makes them.
#include "Abrechnung.h"
#include "DatumZeit.h"
#include "Journal.h"
#include "Records.h"

#include <QString>

#include <memory>

namespace kk::test {

inline double am(int jahr, int monat, int tag, int stunde = 12) {
    return kodiereDatumZeit({jahr, monat, tag, stunde, 0, 0, 0});
}

// Books a connection of ten minutes into user u's slot, as the program does,
// and returns its identity.
inline JournalBuchung buche(TDaten& d, int u, int slot, double ende, double kosten,
                            const char* tarif = "Ortstarif") {
    TMonat& m = d.benutzer(u).Monate.at(size_t(slot));
    JournalBuchung b;
    b.benutzer = uint8_t(u);
    b.benutzerName = QString::fromStdString(d.benutzer(u).Name.text());
    b.monat = slot;
    b.gesamtkostenVorher = m.Gesamtkosten;
    b.gesamtdauerVorher = m.Gesamtdauer;
    b.zeitpunkt = ende;
    b.dauer = 10.0 / 1440;
    b.kosten = kosten;
    b.tarifName = QString::fromLatin1(tarif);
    TTarif t;
    t.Name.setzeText(tarif);
    b.eintrag = VerbindungBuchen(m, t, kosten, b.dauer, ende).eintrag;
    return b;
}

// Users Anna, Bernd, Clara, Dora, the first `benutzer` of them in use.
inline std::unique_ptr<TDaten> daten(int benutzer) {
    auto d = std::make_unique<TDaten>();
    d->Anzahl = uint8_t(benutzer);
    const char* namen[] = {"Anna", "Bernd", "Clara", "Dora"};
    for (int u = 1; u <= benutzer; ++u)
        d->benutzer(u).Name.setzeText(namen[u - 1]);
    return d;
}

} // namespace kk::test
