#pragma once
// Removing users from the archive as from Daten.kkd, safe against a stop
// between the two: the removals are noted in the archive before Daten.kkd
// is saved and done after it; a note that a stop left behind is completed
// or dropped, by what Daten.kkd holds, the next time the archive opens.
// A booking never ends up under another user's number.
#include "Archiv.h"

#include <QStringList>

#include <vector>

namespace kk {

// Notes the removals `reihe` (in order, as BenutzerDatenEntfernen took
// them) with the names of the users in use before (as Daten.kkd holds
// them now) and after. Refused while an earlier note is still open.
Ergebnis BenutzerEntfernenVormerken(Archiv& archiv, const QStringList& vorher,
                                    const QStringList& nachher, const std::vector<int>& reihe);

// Drops the note: Daten.kkd was not saved.
Ergebnis VormerkungVerwerfen(Archiv& archiv);

enum class Vormerkung {
    Keine,     // none there (or the archive cannot answer)
    Vollendet, // Daten.kkd holds the removals: the archive followed
    Verworfen, // Daten.kkd holds the users before: the note went
    Offen,     // Daten.kkd holds neither: nothing changed, the note stays
};

// The note against `namen`, the users in use as Daten.kkd holds them
// (BenutzerNamen): the removals and the note's end in one transaction where
// Daten.kkd was saved with them.
Vormerkung BenutzerEntfernenVollenden(Archiv& archiv, const QStringList& namen);

// The step for Archiv::beimOeffnen: the note completed or dropped; where
// it stays open, the archive is not used (bookings would go under a number
// the archive gives another user), and the failure says why.
Ergebnis BenutzerAbgleichen(Archiv& archiv, const QStringList& namen);

} // namespace kk
