#pragma once
// The journal of the running connection and of bookings not yet saved: what
// is needed to book a connection exactly once when the program ends without
// saving it (a crash, a kill, a power cut, a full disk).
#include "Verbindung.h"
#include "Verbrauch.h"
#include "Zaehlerstand.h"

#include <QByteArray>
#include <QString>

#include <optional>
#include <vector>

namespace kk {

// How often the running connection is journaled. Half the ten seconds a
// crash may cost, so that a tick that comes late still keeps that promise.
constexpr qint64 kJournalAbstandMs = 5000;

struct Journal {
    LaufendeVerbindung verbindung; // its elapsed time as of the write
    QString benutzerName;          // the user's name then: a renamed user is not booked
    int linkIndex = 0;             // interface index of the link
    QString bootId;                // the boot whose monotonic clock `verbindung` counts on
    LinkAngaben link;              // the counted link; no name where unknown
    Zaehlerstand zaehler;          // its byte counters, as of the write
};

// A booking made in memory whose save may not have reached the disk: its
// identity in Daten.kkd. A start finds it there (entry, or for a full slot the
// totals moved on) or books it once more, exactly as it was.
struct JournalBuchung {
    uint8_t benutzer = 1;
    QString benutzerName;
    int monat = 0;                 // slot
    int eintrag = -1;              // entry, -1 for a full slot
    double gesamtkostenVorher = 0; // the slot's totals before it
    double gesamtdauerVorher = 0;
    double zeitpunkt = 0;
    double dauer = 0;
    double kosten = 0;
    QString tarifName; // as charged
    // What it carried and over which link, where known (not part of its
    // identity).
    std::optional<Volumen> volumen;
    LinkAngaben link; // no name where unknown

    bool operator==(const JournalBuchung&) const = default;
};

struct JournalInhalt {
    std::optional<Journal> laufend;
    std::vector<JournalBuchung> gebucht; // in booking order
    bool leer() const { return !laufend && gebucht.empty(); }
};

// The journal as JSON; reads the current and the earlier format (a running
// connection only). Nothing, with `grund` saying why, when the text is not a
// journal.
QByteArray JournalText(const JournalInhalt& inhalt);
std::optional<JournalInhalt> JournalAusText(const QByteArray& text, QString* grund);

// Whether the journal belongs to a user of `daten` (number and name).
bool JournalGehoertZu(const Journal& j, const TDaten& daten);
bool JournalGehoertZu(const JournalBuchung& b, const TDaten& daten);

// The identity of a booking just made by VerbindungAbschliessen.
JournalBuchung BuchungsIdentitaet(const TDaten& daten, const LaufendeVerbindung& v,
                                  const Abschluss& a);
// Whether `daten` already holds the booking.
bool BuchungVorhanden(const TDaten& daten, const JournalBuchung& b);
// Books it into `daten` exactly as it was booked before.
void BuchungNachtragen(TDaten& daten, const JournalBuchung& b);

} // namespace kk
