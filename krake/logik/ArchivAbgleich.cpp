/*
 * Looks up each journaled booking in both stores and completes the one that lacks it. The archive
 * is written at once, while bookings for `daten` are collected and entered only after the loop;
 * those found in neither are handed back to the caller.
 */
#include "ArchivAbgleich.h"

namespace kk {

Ergebnis
ArchivVervollstaendigen(Archiv& archiv, TDaten& daten, const std::vector<JournalBuchung>& journal,
                        Abgleich& ergebnis,
                        const std::function<std::optional<double>(const QString&)>& gebuehr) {
    ergebnis = {};
    // Holding these back keeps `daten` untouched when a later booking makes the function return
    // early. The pointers refer to `journal`, which does not change meanwhile.
    std::vector<const JournalBuchung*> nachtragen;
    for (const JournalBuchung& b : journal) {
        if (!JournalGehoertZu(b, daten)) continue;
        const auto imArchiv = archiv.enthaelt(b);
        // No answer is not the same as "not there".
        if (!imArchiv)
            return Ergebnis::Fehler(
                QStringLiteral("Das Archiv kann nicht gelesen werden; offene Buchungen werden "
                               "beim nächsten Start abgeglichen."));
        const bool inDaten = BuchungVorhanden(daten, b);
        if (inDaten && !*imArchiv) {
            if (Ergebnis e = archiv.buchen(b, gebuehr ? gebuehr(b.tarifName) : std::nullopt);
                !e.ok())
                return e;
            ++ergebnis.insArchiv;
        } else if (inDaten && (b.volumen || !b.link.name.isEmpty())) {
            // In both: the archive's row gains the volume and link it lacks.
            if (Ergebnis e = archiv.buchen(b, gebuehr ? gebuehr(b.tarifName) : std::nullopt);
                !e.ok())
                return e;
        } else if (!inDaten && *imArchiv) {
            nachtragen.push_back(&b);
        } else if (!inDaten) {
            ergebnis.inKeinem.push_back(b);
        }
    }
    for (const JournalBuchung* b : nachtragen) {
        BuchungNachtragen(daten, *b);
        ++ergebnis.inDaten;
    }
    return {};
}

} // namespace kk
