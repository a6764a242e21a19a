#pragma once
// Which folder holds the data files: beside the program only where that
// folder is meant for them, else the per-user folder, so that neither a
// rebuild nor the removal of a package takes the user's bookings along.
#include <QString>

namespace kk {

// setup's mark in the folder it installs into: the data lives there.
inline constexpr char kDatenMarke[] = ".kostenkrake-daten";
// The build's mark in the folders it puts programs into (CMakeLists.txt
// writes it under the same name): a build tree is never the data's home.
inline constexpr char kBauMarke[] = ".kostenkrake-bauordner";

// Whether the data of the program in folder `programm` lives there: the
// folder is writable and carries setup's mark, or it already holds Daten.kkd
// and is neither below /usr nor a build tree.
bool DatenNebenProgramm(const QString& programm);

// Whether an absolute, canonical path lies in /usr or below it.
bool UnterUsr(const QString& pfad);

// Writes setup's mark into `ordner`; false when that fails.
bool DatenMarkeSetzen(const QString& ordner);

} // namespace kk
