#pragma once
// One conversation with the program-group service: set the link, open it,
// request an item, execute commands, close it.
#include "Ergebnis.h"

#include <QString>

#include <optional>

namespace kk::setup {

// The service's answer to a request: its text, or none when it has no
// answer for that item. An answer, not a failure: there is no reason to give.
using Antwort = std::optional<QString>;

class DdeGespraech {
public:
    virtual ~DdeGespraech() = default;
    virtual void VerbindungSetzen(const QString& dienst, const QString& thema) = 0;
    virtual void Oeffnen() = 0;
    virtual Antwort Anfordern(const QString& element) = 0;
    // Done when the service carried the command out, else why not.
    virtual Ergebnis Ausfuehren(const QString& befehl) = 0;
    virtual void Schliessen() = 0;
};

class ProgrammgruppenDienst;

// The conversation with the in-process service, which answers on the link
// "PROGMAN" / "PROGMAN" only.
class DienstGespraech : public DdeGespraech {
public:
    explicit DienstGespraech(ProgrammgruppenDienst& dienst) : dienst_(dienst) {}
    void VerbindungSetzen(const QString& dienst, const QString& thema) override;
    void Oeffnen() override;
    Antwort Anfordern(const QString& element) override;
    Ergebnis Ausfuehren(const QString& befehl) override;
    void Schliessen() override { offen_ = false; }
    bool Offen() const { return offen_; }

private:
    ProgrammgruppenDienst& dienst_;
    QString dienstName_;
    QString thema_;
    bool offen_ = false;
};

} // namespace kk::setup
