// Sets of the main program's files, saved together: their commit record
// beside the data, and a start that finishes what a crash interrupted.
#include "Dateien.h"
#include "Fassungen.h"
#include "Zustand.h"

#include <algorithm>

namespace kk {

GemeinsamGespeichert SatzSpeichern(Zustand& z, std::vector<Neufassung> satz, Melden melden) {
    const bool mitDaten = std::any_of(satz.begin(), satz.end(),
                                      [](const Neufassung& f) { return f.pfad == DatenPfad(); });
    GemeinsamGespeichert g =
        GemeinsamSpeichern(z.Aufsicht, SpeicherungPfad(), std::move(satz), melden);
    if (g.ok() && mitDaten) emit z.datenGespeichert();
    return g;
}

void SpeicherungVollenden() {
    const Ergebnis e = GemeinsamVollenden(SpeicherungPfad());
    if (!e.ok()) {
        // Its temporary files stay: they are what the record still renames.
        Sagen(QStringLiteral("Ein unterbrochenes Speichern mehrerer Dateien konnte nicht zu "
                             "Ende geführt werden: %1\n\nKostenkrake beginnt mit den Dateien, "
                             "wie sie sind, und versucht es beim nächsten Start erneut.")
                  .arg(e.grund()));
        return;
    }
    for (const QString& pfad :
         {DatenPfad(), TarifePfad(), TarifzeitenPfad(), LimitsPfad(), LinkwahlPfad()})
        ResteEntfernen(pfad);
}

} // namespace kk
