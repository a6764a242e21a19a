#pragma once
// The running connection and its closing into the account: logic without
// windows. Every way a connection ends books it through
// VerbindungAbschliessen.
#include "Abrechnung.h"
#include "Records.h"
#include "Tageszeiten.h"
#include "Verbrauch.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace kk {

class Zustand;

struct LaufendeVerbindung {
    uint8_t benutzer = 1;     // the user it is booked to, 1..4
    TTarif tarif;             // the tariff as charged
    TarifZeiten zeiten;       // its bands
    double beginn = 0;        // wall-clock date-time it was reported up
    qint64 beginnMonoton = 0; // monotonic milliseconds at `beginn`
    qint64 vergangenMs = 0;   // elapsed on the monotonic clock, as of the latest tick
    double kosten = 0;        // DM, as of the latest tick
    int tarifNummer = 0;      // slot of the tariff in force, 0 for none
    int monat = -1;           // month slot it is booked into: its user's month at its start
};

// A connection that has just come up for the signed-in user with the tariff
// in force.
LaufendeVerbindung VerbindungBeginnen(const Zustand& z, double jetzt, qint64 monotonMs);

// The signed-in user and the tariff in force become the connection's.
void InKraftSetzen(const Zustand& z, LaufendeVerbindung& v);

// One tick: the user and tariff in force now (a switch of user charges the
// whole connection anew), the elapsed time and the cost worked out afresh
// from the start, so a late or missed tick changes nothing.
void VerbindungZaehlen(const Zustand& z, LaufendeVerbindung& v, qint64 monotonMs);

// What closing a connection did.
struct Abschluss {
    double kosten = 0;             // DM booked
    double dauer = 0;              // days booked
    double zeitpunkt = 0;          // wall-clock moment of the booking
    Buchung buchung;               // the entry of the slot, or a full list
    int monat = 0;                 // the slot booked into
    double gesamtkostenVorher = 0; // the slot's totals before the booking
    double gesamtdauerVorher = 0;
    QString meldung; // what the user is told
    // What it carried, where its link's counters were read.
    std::optional<Volumen> volumen;
};

// Books the connection, ended at `ende` (wall clock) after `vergangenMs`,
// into its month slot of its user (the user's Monat where it has none):
// first free entry, slot totals and the message. The month line is the
// state's (AngemeldeterMonatsbetrag), with the archive's corrections. The cost
// booked is the charging rule applied to the duration booked, dial-in charge
// included.
Abschluss VerbindungAbschliessen(TDaten& daten, const LaufendeVerbindung& v, double ende,
                                 qint64 vergangenMs);

} // namespace kk
