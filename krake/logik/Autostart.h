#pragma once
// The entry that starts the program with the desktop session: a desktop file
// in the XDG autostart folder. Whether it is there is all there is to know;
// the account file keeps nothing of it.
#include "Datei.h"

#include <QByteArray>
#include <QString>

namespace kk {

// $XDG_CONFIG_HOME/autostart, or ~/.config/autostart.
QString AutostartOrdner();
QString AutostartPfad();

// The program a package installs; its entry starts the command on the PATH,
// so it stays right across updates.
inline const QString kPaketProgrammordner = QStringLiteral("/usr/lib/kostenkrake");

// One argument of a desktop file's Exec key, quoted where it holds a
// reserved character, as the key's value is written in the file.
QString ExecArgument(const QString& argument);

// The Exec value that starts `programm` (the running program's path).
QString AutostartBefehl(const QString& programm);
QByteArray AutostartInhalt(const QString& programm);

enum class Autostart {
    Fehlt,
    Aktuell,
    // There, but it starts something else (a moved or another build).
    Veraltet,
};
// Whether the entry is there and starts `programm`; `befehl` gets the Exec
// value of an entry that is there.
Autostart AutostartLesen(const QString& programm, QString* befehl = nullptr);

// Writes the entry for `programm` in place of whatever is there, or removes it.
Ergebnis AutostartSetzen(const QString& programm, bool an);

} // namespace kk
