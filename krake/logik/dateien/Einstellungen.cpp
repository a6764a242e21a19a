// The settings' files, written as one set.
#include "Dateien.h"
#include "Fassungen.h"

namespace kk {

GemeinsamGespeichert EinstellungenSpeichern(Melden melden) {
    // The bands after the tariffs: they name them.
    std::vector<Neufassung> satz{DatenFassung(), TarifeFassung()};
    for (auto& seitendatei : {TarifzeitenFassung(), LimitsFassung()})
        if (seitendatei) satz.push_back(*seitendatei);
    const GemeinsamGespeichert g = GemeinsamSpeichern(SpeicherungPfad(), std::move(satz), melden);
    if (g.ok) DatenGespeichert();
    return g;
}

void SpeicherungVollenden() {
    const Gespeichert g = GemeinsamVollenden(SpeicherungPfad());
    if (!g.ok) {
        // Its temporary files stay: they are what the record still renames.
        Sagen(QStringLiteral("Ein unterbrochenes Speichern der Einstellungen konnte nicht zu "
                             "Ende geführt werden: %1\n\nKostenkrake beginnt mit den Dateien, "
                             "wie sie sind, und versucht es beim nächsten Start erneut.")
                  .arg(g.grund));
        return;
    }
    for (const QString& pfad : {DatenPfad(), TarifePfad(), TarifzeitenPfad(), LimitsPfad()})
        ResteEntfernen(pfad);
}

} // namespace kk
