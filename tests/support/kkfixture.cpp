// Writes small data files for end-to-end runs: one user with a tariff in force,
// rolled to the given month, with an optional password.
#include "Dateibild.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

int main(int argc, char* argv[]) {
    if (argc != 3 && argc != 4) {
        std::fprintf(stderr, "Aufruf: kkfixture VERZEICHNIS MONAT [KENNWORT]\n");
        return 2;
    }
    auto d = std::make_unique<kk::TDaten>();
    auto t = std::make_unique<kk::TTarife>();
    d->Anzahl = 1;
    d->Startbenutzer = 1;
    d->benutzer(1).Name.setzeText("Prüfer");
    d->benutzer(1).Tarif = 1;
    d->benutzer(1).Monat = static_cast<uint8_t>(std::atoi(argv[2]));
    // Stored as an earlier version did, in plain text; the program takes it.
    if (argc == 4) d->benutzer(1).Kennwort.setzeText(argv[3]);
    t->tarif(1).Name.setzeText("Testtarif");
    t->tarif(1).Preis = 6;
    t->tarif(1).Einwahl = 10;
    if (!kk::DatenUndTarifeSchreiben(argv[1], *d, *t)) {
        std::fprintf(stderr, "Dateien in %s konnten nicht geschrieben werden\n", argv[1]);
        return 1;
    }
    return 0;
}
