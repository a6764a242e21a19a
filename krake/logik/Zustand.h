#pragma once
// Program-wide state of the main program, shared by all windows and changed
// in place.
#include "LimitsDatei.h"
#include "Records.h"
#include "Tageszeiten.h"

#include <cstdint>

namespace kk {

extern TDaten Daten;                   // the account record
extern TTarife Tarife;                 // the tariff record
extern uint8_t AktiverBenutzer;        // the signed-in user, 1..4
extern TTarif AktuellerTarif;          // copy of the tariff in force
extern TarifzeitenTabelle Tarifzeiten; // bands of every slot
extern TarifZeiten AktuelleZeiten;     // copy of the bands of the tariff in force
extern LimitTabelle Limits;            // the users' monthly limits

// Makes tariff slot t (1..99) with its bands the tariff in force; t = 0 (or
// out of range) gives an empty name, zero values and no bands.
void TarifAktivieren(int t);

// The signed-in user's record.
TBenutzer& Angemeldeter();

// Back to a zero-filled start, for tests.
void ZustandZuruecksetzen();

} // namespace kk
