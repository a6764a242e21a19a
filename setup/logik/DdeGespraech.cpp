/*
 * Passes requests and commands on to the in-process service while the conversation is open.
 * VerbindungSetzen has to come before Oeffnen, which checks the stored names; while closed,
 * Anfordern gives no answer and Ausfuehren an error.
 */
#include "DdeGespraech.h"

#include "Programmgruppen.h"

namespace kk::setup {

void DienstGespraech::VerbindungSetzen(const QString& dienst, const QString& thema) {
    dienstName_ = dienst;
    thema_ = thema;
}

void DienstGespraech::Oeffnen() {
    // Wrong names are not reported here; they show only as offen_ staying false.
    offen_ = dienstName_.compare(QLatin1String("PROGMAN"), Qt::CaseInsensitive) == 0 &&
             thema_.compare(QLatin1String("PROGMAN"), Qt::CaseInsensitive) == 0;
}

Antwort DienstGespraech::Anfordern(const QString& element) {
    if (!offen_) return std::nullopt;
    return dienst_.Anfrage(element);
}

Ergebnis DienstGespraech::Ausfuehren(const QString& befehl) {
    if (!offen_)
        return Ergebnis::Fehler(QStringLiteral("Keine Verbindung zum Dienst für Programmgruppen."));
    return dienst_.Ausfuehren(befehl);
}

} // namespace kk::setup
