#pragma once
// Where the main program keeps its data files.
#include "Seams.h"

namespace kk {

// The executable's directory where it is meant for the data
// (DatenNebenProgramm), else the per-user data directory (XDG_DATA_HOME).
class ProgrammDatenVerzeichnis : public DatenVerzeichnis {
public:
    ProgrammDatenVerzeichnis();
    QString pfad() const override { return pfad_; }
    QString hinweis() const override { return hinweis_; }
    bool privat() const override { return privat_; }

private:
    bool privat_ = false;
    QString pfad_;
    QString hinweis_;
};

} // namespace kk
