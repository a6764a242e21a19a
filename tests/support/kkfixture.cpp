// Writes small data files for end-to-end runs: one user with a tariff in force,
// rolled to the given month, with an optional password, the options "always on
// top" and "start minimised", and optional bookings (ten minutes at 0,16 DM,
// each ending at noon of a given day, in that day's month slot).
#include "Dateibild.h"
#include "DatumZeit.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

int main(int argc, char* argv[]) {
    if (argc < 3) {
        std::fprintf(stderr, "Aufruf: kkfixture VERZEICHNIS MONAT [KENNWORT] "
                             "[--oben] [--minimiert] [--buchungen JJJJ-MM-TT ...]\n");
        return 2;
    }
    auto d = std::make_unique<kk::TDaten>();
    auto t = std::make_unique<kk::TTarife>();
    d->Anzahl = 1;
    d->Startbenutzer = 1;
    d->benutzer(1).Name.setzeText("Prüfer");
    d->benutzer(1).Tarif = 1;
    d->benutzer(1).Monat = static_cast<uint8_t>(std::atoi(argv[2]));
    int i = 3;
    // Stored as an earlier version did, in plain text; the program takes it.
    if (argc > 3 && std::strncmp(argv[3], "--", 2) != 0)
        d->benutzer(1).Kennwort.setzeText(argv[i++]);
    for (; i < argc && std::strcmp(argv[i], "--buchungen") != 0; ++i) {
        if (std::strcmp(argv[i], "--oben") == 0) {
            d->ImVordergrund = 3;
        } else if (std::strcmp(argv[i], "--minimiert") == 0) {
            d->MinimiertStarten = 1;
        } else {
            std::fprintf(stderr, "kkfixture: unbekannte Angabe: %s\n", argv[i]);
            return 2;
        }
    }
    if (i < argc && std::strcmp(argv[i], "--buchungen") == 0)
        for (++i; i < argc; ++i) {
            int jahr = 0, monat = 0, tag = 0;
            if (std::sscanf(argv[i], "%d-%d-%d", &jahr, &monat, &tag) != 3 || monat < 1 ||
                monat > 12) {
                std::fprintf(stderr, "kkfixture: kein Datum: %s\n", argv[i]);
                return 2;
            }
            kk::TMonat& slot = d->benutzer(1).Monate[static_cast<size_t>(monat)];
            kk::TVerbindung& v = slot.Verbindungen[slot.anzahlBelegt()];
            v.Tarifname.setzeText("Testtarif");
            v.Kosten = 0.16;
            v.Dauer = 10.0 / 1440;
            v.Zeitpunkt = kk::kodiereDatumZeit({jahr, monat, tag, 12, 0, 0, 0});
            slot.Gesamtkosten += v.Kosten;
            slot.Gesamtdauer += v.Dauer;
        }
    t->tarif(1).Name.setzeText("Testtarif");
    t->tarif(1).Preis = 6;
    t->tarif(1).Einwahl = 10;
    if (!kk::DatenUndTarifeSchreiben(argv[1], *d, *t)) {
        std::fprintf(stderr, "Dateien in %s konnten nicht geschrieben werden\n", argv[1]);
        return 1;
    }
    return 0;
}
