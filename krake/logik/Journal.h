#pragma once
// The journal of the running connection: what is needed to book it when the
// program ends without booking it (a crash, a kill, a power cut). Written
// beside the data at connect and then every few seconds; removed once the
// booking is saved.
#include "Verbindung.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace kk {

// How often the running connection is journaled.
constexpr qint64 kJournalAbstandMs = 10000;

struct Journal {
    LaufendeVerbindung verbindung; // its elapsed time as of the write
    QString benutzerName;          // the user's name then: a renamed user is not booked
    int linkIndex = 0;             // interface index of the link
    QString bootId;                // the boot whose monotonic clock `verbindung` counts on
};

QByteArray JournalText(const Journal& j);
// Nothing, with `grund` saying why, when the text is not a journal.
std::optional<Journal> JournalAusText(const QByteArray& text, QString* grund);

// Whether the journal belongs to a user of `daten` (number and name).
bool JournalGehoertZu(const Journal& j, const TDaten& daten);

} // namespace kk
