#pragma once
// The charging rule and the booking of a connection into a month slot: logic
// without windows.
#include "Records.h"

namespace kk {

// Billed minutes of an elapsed time: every started minute from its first full
// second on; whole hours beyond a day count too.
long long AbgerechneteMinuten(long long millisekunden);

// Cost in DM: round(minutes × Preis) Pfennig (halves to even) plus the dial-in charge.
double Verbindungskosten(long long millisekunden, const TTarif& tarif);

// Name under which a connection is booked while no tariff is in force, so the
// entry is listed and not taken by the next booking.
constexpr const char* kOhneTarif = "(kein Tarif)";

struct Buchung {
    int eintrag = -1; // entry filled, or -1 when the month's list was full
    bool listeVoll() const { return eintrag < 0; }
};

// Books a finished connection into the first free entry of the slot and adds
// it to the slot's sums. A full slot only gets the sums.
Buchung VerbindungBuchen(TMonat& monat, const TTarif& tarif, double kosten, double dauer,
                         double zeitpunkt);

} // namespace kk
