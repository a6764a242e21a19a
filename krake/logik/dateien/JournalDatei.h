#pragma once
// Verbindung.json: the journal of the running connection and of bookings not
// yet saved, beside the data. Its room is reserved at the first write (two
// records, see Journal.h); later writes go in place, into the older record,
// so a full disk stops it no more than a kill does.
#include "Datei.h"
#include "Journal.h"

#include <QString>

#include <optional>

namespace kk {

class JournalDatei {
public:
    JournalDatei() = default;
    JournalDatei(const JournalDatei&) = delete;
    JournalDatei& operator=(const JournalDatei&) = delete;
    ~JournalDatei();

    // The journal found at start-up; nothing when there is none. One that
    // cannot be read is kept as a copy, removed, and the user told.
    std::optional<JournalInhalt> laden();
    Gespeichert schreiben(const JournalInhalt& inhalt);
    void entfernen();
    // Keeps the journal as a copy and removes it; the copy's path.
    QString aufbewahren();

private:
    Gespeichert anlegen(const QByteArray& text);
    void schliessen();

    int fd_ = -1;
    quint64 folge_ = 0;
    qsizetype satz_ = 0;
};

} // namespace kk
