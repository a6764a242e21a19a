#include "DdeGespraech.h"

#include "Programmgruppen.h"

namespace kk::setup {

void DienstGespraech::VerbindungSetzen(const QString& dienst, const QString& thema) {
    dienstName_ = dienst;
    thema_ = thema;
}

void DienstGespraech::Oeffnen() {
    offen_ = dienstName_.compare(QLatin1String("PROGMAN"), Qt::CaseInsensitive) == 0 &&
             thema_.compare(QLatin1String("PROGMAN"), Qt::CaseInsensitive) == 0;
}

std::optional<QString> DienstGespraech::Anfordern(const QString& element) {
    if (!offen_) return std::nullopt;
    return dienst_.Anfrage(element);
}

bool DienstGespraech::Ausfuehren(const QString& befehl) {
    if (!offen_) {
        fehler_ = QStringLiteral("Keine Verbindung zum Dienst für Programmgruppen.");
        return false;
    }
    const bool ok = dienst_.Ausfuehren(befehl);
    fehler_ = ok ? QString() : dienst_.Fehler();
    return ok;
}

} // namespace kk::setup
