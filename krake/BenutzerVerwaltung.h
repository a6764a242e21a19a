#pragma once
// The up to four users: listing, adding, removing and switching. Users in use
// are numbers 1..Anzahl without gaps; a list line stands for the lowest user
// of that name.
#include "Records.h"

#include <QString>
#include <QStringList>

#include <cstdint>

namespace kk {

QString BenutzerName(const TBenutzer& benutzer);

// Names of users 1..Anzahl in order.
QStringList BenutzerNamen(const TDaten& daten);

// Lowest user from 1 to Anzahl whose name equals the text exactly; 0 when none.
int BenutzerVonZeile(const TDaten& daten, const QString& text);

enum class Entfernbar {
    Ja,
    LetzterBenutzer, // at least one user must stay
    Angemeldet,      // the signed-in user stays in use
};
Entfernbar EntfernenPruefen(const TDaten& daten, int k, int aktiver);

// Frees a user record: name, password, tariff, month and all 13 month slots.
void BenutzerLeeren(TBenutzer& benutzer);

// Removes user k with all bookings: the later users move down one slot whole,
// the freed slot is emptied and Anzahl decreases. `aktiver` and Startbenutzer
// keep naming the same persons; a Startbenutzer that named k becomes 1. False
// and nothing changed when only one user is in use or k is not in use.
bool BenutzerDatenEntfernen(TDaten& daten, int k, uint8_t& aktiver);

// Takes the next free slot for a new user: Anzahl grows by one. The slot is
// emptied whole and starts in calendar month `monat` (1..12), as the month
// change at start-up would leave it, so the first booking lands in a month the
// account view shows. Returns the new user's number, or 0 when four users are
// in use already.
int BenutzerPlatzNehmen(TDaten& daten, int monat);

// Proposed name for new user n: "Benutzer n", or the next "Benutzer m" that
// no user has, so that taking the proposal never runs into a refusal.
QString NeuerBenutzerVorschlag(const TDaten& daten, int n);

// Why a typed user name cannot be stored; empty when it can. Refused are an
// empty name, characters that Windows-1252 lacks and a name that another user
// in use already has (compared as stored, cut to 50 characters), because a
// list line stands for the lowest user of its name.
QString BenutzerNameFehler(const TDaten& daten, const QString& name);

enum class NeuesKennwort {
    Ok,
    ZuLang,      // first entry longer than 25 characters
    Verschieden, // first entry differs from the confirmation cut to 25
};
NeuesKennwort NeuesKennwortPruefen(const QString& erstes, const QString& bestaetigung);

// Whether the typed text lets user k be signed in: always for a user without
// password, else when it matches the stored digest or earlier plain value.
bool DarfAnmelden(const TBenutzer& benutzer, const QString& eingabe);

} // namespace kk
