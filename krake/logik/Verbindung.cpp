/*
 * Follows a running connection from its start over the ticks to its booking in a month slot. Ticks
 * and closing both get the cost from kostenNach over the whole elapsed time, so nothing is summed
 * up between them. Durations come from the monotonic clock; wall-clock times serve as start and
 * booking moment.
 */
#include "Verbindung.h"

#include "DatumZeit.h"
#include "Monat.h"
#include "Texte.h"
#include "Zustand.h"

#include <QTimeZone>

namespace kk {
namespace {

double kostenNach(const LaufendeVerbindung& v, qint64 ms) {
    // The system time zone is read from disk each time: only bands need it.
    const QTimeZone zone = v.zeiten.hatZeiten() ? QTimeZone::systemTimeZone() : QTimeZone();
    return Verbindungskosten(ms, v.tarif, v.zeiten, v.beginn, zone);
}

} // namespace

// Leaves the start and `monat` alone, so a switch of user keeps the month slot chosen at the
// start.
void InKraftSetzen(const Zustand& z, LaufendeVerbindung& v) {
    v.benutzer = z.AktiverBenutzer;
    v.tarif = z.AktuellerTarif;
    v.zeiten = z.AktuelleZeiten;
    v.tarifNummer = z.Angemeldeter().Tarif;
}

LaufendeVerbindung VerbindungBeginnen(const Zustand& z, double jetzt, qint64 monotonMs) {
    LaufendeVerbindung v;
    InKraftSetzen(z, v);
    v.beginn = jetzt;
    v.beginnMonoton = monotonMs;
    v.monat = z.Angemeldeter().Monat;
    return v;
}

void VerbindungZaehlen(const Zustand& z, LaufendeVerbindung& v, qint64 monotonMs) {
    InKraftSetzen(z, v);
    v.vergangenMs = monotonMs - v.beginnMonoton;
    v.kosten = kostenNach(v, v.vergangenMs);
}

Abschluss VerbindungAbschliessen(TDaten& daten, const LaufendeVerbindung& v, double ende,
                                 qint64 vergangenMs) {
    Abschluss a;
    a.kosten = kostenNach(v, vergangenMs);
    a.dauer = static_cast<double>(vergangenMs) / kMillisekundenProTag;
    a.zeitpunkt = ende;
    // A user number outside 1 to kMaxBenutzer is booked to user 1.
    const int nr = v.benutzer >= 1 && v.benutzer <= kMaxBenutzer ? v.benutzer : 1;
    TBenutzer& benutzer = daten.benutzer(nr);
    // The default of -1 falls outside 0 to 12 and leads to the user's current month.
    const bool eigener = v.monat >= 0 && v.monat <= 12;
    a.monat = eigener ? v.monat : benutzer.Monat;
    TMonat& slot = benutzer.Monate.at(static_cast<size_t>(a.monat));
    // Read before VerbindungBuchen, which is handed the slot itself.
    a.gesamtkostenVorher = slot.Gesamtkosten;
    a.gesamtdauerVorher = slot.Gesamtdauer;
    a.buchung = VerbindungBuchen(slot, v.tarif, a.kosten, a.dauer, a.zeitpunkt);
    a.meldung = QStringLiteral("Die Verbindung kostete: ") + GeldText(a.kosten);
    if (a.buchung.listeVoll())
        a.meldung += QStringLiteral("\nDie Verbindungsliste dieses Monats ist voll (600 Einträge). "
                                    "Die Verbindung wurde nur in die Monatssummen übernommen.");
    return a;
}

} // namespace kk
