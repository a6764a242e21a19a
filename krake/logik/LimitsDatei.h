#pragma once
// The monthly limits of the users and the warnings already given, as kept in
// Limits.json beside the account file.
#include "Monatslimit.h"
#include "Records.h"

#include <QByteArray>
#include <QJsonObject>
#include <QString>

#include <array>
#include <optional>

namespace kk {

// One user's limit. It belongs to the user of its slot only while that user
// is called `name`.
struct BenutzerLimit {
    QString name;
    double limit = 0; // DM; 0: no limit
    LimitGemeldet gemeldet;
    QJsonObject weitere; // keys of the file that the program does not know
};

struct LimitTabelle {
    std::array<BenutzerLimit, kMaxBenutzer> benutzer; // index: user number - 1
    QJsonObject weitere;

    // The entry of user k (1..4) while it names that user; nullptr otherwise.
    BenutzerLimit* fuer(const TDaten& daten, int k);
    const BenutzerLimit* fuer(const TDaten& daten, int k) const;
};

// The limit of user k; 0 when none is set for that user.
double LimitVon(const LimitTabelle& tabelle, const TDaten& daten, int k);

// Sets user k's limit (0: none). A changed limit forgets the warnings given.
void LimitSetzen(LimitTabelle& tabelle, const TDaten& daten, int k, double limit);

// User k was removed and the later users moved down one slot: their
// entries move with them.
void LimitsNachEntfernen(LimitTabelle& tabelle, int k);

// Reads the file's text. An entry counts for user `nummer` only while that
// user has the same name; other entries are left out. Nothing when the text
// does not have the file's shape; `grund` then says why.
// Entries for a removed or other user are left out and, when `verworfen` is
// given, named there ("Benutzer 2 „Anna“").
std::optional<LimitTabelle> LimitsDekodieren(const QByteArray& text, const TDaten& daten,
                                             QString* grund, QStringList* verworfen = nullptr);

// The file's text for the users in use that have a limit, a warning given or
// keys the program does not know.
QByteArray LimitsKodieren(const LimitTabelle& tabelle, const TDaten& daten);

// Whether the table has anything that must reach the file.
bool LimitsZuSchreiben(const LimitTabelle& tabelle, const TDaten& daten);

} // namespace kk
