#pragma once
// The month change and a clock that jumps, with the archive: a slot is
// cleared only when everything in it is archived or, where the archive
// cannot take it, kept in a side copy first; a slot found empty at a start
// is filled again from the archive.
#include "Archiv.h"

#include <QString>

#include <optional>

namespace kk {

// Whether every booking of the slot is in the archive: each listed entry,
// and for a full slot the bookings its totals hold beyond them (a chain of
// archived rows from the listed entries to the totals). Nothing when the
// archive cannot answer.
std::optional<bool> SlotArchiviert(Archiv& archiv, const TDaten& daten, int benutzer, int slot);

struct Leeren {
    bool erlaubt = false;
    QString seitenkopie; // the side copy made, if any
    QString meldung;     // what the user is told; empty when all went into the archive
};

// Before the month change clears user `benutzer`'s slot `slot`: archived,
// or archived now, or kept in a side copy in `ordner` (then the user is told
// where). Not allowed when neither works: the slot keeps its bookings.
Leeren VorDemLeeren(Archiv& archiv, const QString& ordner, const TDaten& daten, int benutzer,
                    int slot, double jetzt);

// The side copy of a slot's listed bookings, in the journal's format with
// their identities: `Buchungen-<Benutzer>-<Slot>-<Zeit>.json` in `ordner`,
// written as the program writes its own files. Its path, or why not.
Ergebnis SeitenkopieSchreiben(const QString& ordner, const TDaten& daten, int benutzer, int slot,
                              double jetzt, QString& pfad);

// Side copies in `ordner` are taken into the archive and, once there,
// removed. How many bookings were taken; a copy that cannot be read stays.
int SeitenkopienUebernehmen(Archiv& archiv, const QString& ordner);

// At a start with the right clock: user `benutzer`'s slot of the month of
// `jetzt` that holds none of this month's bookings (empty, or only bookings
// dated after `jetzt`, made under a clock that ran ahead) is filled again
// with the archived bookings of this month, at their own entries; the later
// bookings follow them with their dates as they are, and the archive learns
// their new entries. How many bookings came back; 0 when nothing was to do,
// nothing when the archive could not answer.
std::optional<int> SlotWiederherstellen(Archiv& archiv, TDaten& daten, int benutzer, double jetzt);

// "Der Monat März 2024 von Anna wurde aus dem Archiv wiederhergestellt
// (3 Buchungen)."
QString WiederhergestelltText(const TDaten& daten, int benutzer, double jetzt, int anzahl);

} // namespace kk
