#pragma once
// Verbindung.json: the journal of the running connection and of bookings not
// yet saved, beside the data, in a journal file (JournalDatei.h).
#include "Journal.h"
#include "JournalDatei.h"

#include <QString>

#include <optional>

namespace kk {

class Verbindungsjournal {
public:
    // The journal found at start-up; nothing when there is none. One that
    // cannot be read is kept as a copy, removed, and the user told.
    std::optional<JournalInhalt> laden();
    Ergebnis schreiben(const JournalInhalt& inhalt);
    void entfernen() { datei().entfernen(); }
    // Keeps the journal as a copy and removes it; the copy's path.
    QString aufbewahren() { return datei().aufbewahren(); }

private:
    // Made at first use: the data folder is known by then.
    JournalDatei& datei();
    std::optional<JournalDatei> datei_;
};

} // namespace kk
