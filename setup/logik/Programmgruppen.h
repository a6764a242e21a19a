#pragma once
// The program-group service: takes the request "Groups" and the command texts
// of the conversation and carries them out on the freedesktop menu below a
// home of its own (the user's, or a temporary one in tests).
#include "DdeGespraech.h"

#include <QString>
#include <QStringList>

namespace kk::setup {

struct MenueOrte {
    QString daten;  // e.g. ~/.local/share
    QString konfig; // e.g. ~/.config
    // From XDG_DATA_HOME, XDG_CONFIG_HOME and HOME.
    static MenueOrte ausUmgebung();
};

class ProgrammgruppenDienst {
public:
    explicit ProgrammgruppenDienst(MenueOrte orte);

    // "Groups": every group name followed by CR LF; none for other items.
    Antwort Anfrage(const QString& element) const;
    // Carries out the commands in order; stops at the first one that is not
    // understood, refused or fails, and says why and where.
    Ergebnis Ausfuehren(const QString& befehle);

    // The group that CreateGroup or ShowGroup made active last; "" for none.
    QString AktiveGruppe() const { return aktiv_; }
    QStringList Gruppen() const;

    QString AnwendungsOrdner() const;
    QString IconDatei() const;

private:
    bool createGroup(const QString& name);
    bool showGroup(const QString& name);
    bool addItem(const QString& programm, const QString& name);
    QString kategorie(const QString& gruppe) const;
    // Writes the file anew (folders included); false with fehler_ set.
    bool schreiben(const QString& pfad, const std::string& inhalt);
    // false with fehler_ set when the service refuses the name.
    bool nameErlaubt(const QString& art, const QString& name);

    MenueOrte orte_;
    QString aktiv_;
    QString fehler_;
};

} // namespace kk::setup
