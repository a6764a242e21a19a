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

void DienstGespraech::Ausfuehren(const QString& befehl) {
    // Like the shell's answer to an execute, the outcome is not passed back.
    if (offen_) dienst_.Ausfuehren(befehl);
}

} // namespace kk::setup
