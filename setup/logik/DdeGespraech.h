#pragma once
// One conversation with the program-group service: set the link, open it,
// request an item, execute commands, close it.
#include <QString>

#include <optional>

namespace kk::setup {

class DdeGespraech {
public:
    virtual ~DdeGespraech() = default;
    virtual void VerbindungSetzen(const QString& dienst, const QString& thema) = 0;
    virtual void Oeffnen() = 0;
    // The answer, or nullopt when none came.
    virtual std::optional<QString> Anfordern(const QString& element) = 0;
    // true when the service carried the command out; else Fehler() says why.
    virtual bool Ausfuehren(const QString& befehl) = 0;
    // Why the last command was not carried out, as a German sentence.
    virtual QString Fehler() const = 0;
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
    std::optional<QString> Anfordern(const QString& element) override;
    bool Ausfuehren(const QString& befehl) override;
    QString Fehler() const override { return fehler_; }
    void Schliessen() override { offen_ = false; }
    bool Offen() const { return offen_; }

private:
    ProgrammgruppenDienst& dienst_;
    QString dienstName_;
    QString thema_;
    bool offen_ = false;
    QString fehler_;
};

} // namespace kk::setup
