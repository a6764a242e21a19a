/*
 * Settles once, at construction, which folder holds the data: the program's own where
 * DatenNebenProgramm accepts it, else a per-user folder, created and restricted before
 * DatenAusProgrammordner gets both paths.
 */
#include "Datenverzeichnis.h"

#include "Datei.h"
#include "Dateien.h"
#include "Datenort.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>

namespace kk {

// A QCoreApplication must exist already, since applicationDirPath() depends on it.
ProgrammDatenVerzeichnis::ProgrammDatenVerzeichnis() {
    const QString programm = QCoreApplication::applicationDirPath();
    if (DatenNebenProgramm(programm)) {
        pfad_ = programm;
        return;
    }
    pfad_ = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
            QStringLiteral("/Kostenkrake");
    QDir().mkpath(pfad_);
    OrdnerEinschraenken(pfad_);
    privat_ = true;
    hinweis_ = DatenAusProgrammordner(programm, pfad_);
}

} // namespace kk
