#pragma once
// The new content of each of the main program's files, with the rules its
// save follows, for a save of one file or of a set.
#include "Gemeinsam.h"

#include <optional>

namespace kk {

class Zustand;

// Brings clear-text passwords to their digest first.
Neufassung DatenFassung(Zustand& z);
Neufassung TarifeFassung(const Zustand& z);
// Nothing when the file is missing and there is nothing to hold.
std::optional<Neufassung> TarifzeitenFassung(const Zustand& z);
std::optional<Neufassung> LimitsFassung(const Zustand& z);
std::optional<Neufassung> LinkwahlFassung(const Zustand& z);

// Saves files of the data folder as one set (Gemeinsam.h), its record
// beside them; one that carried Daten.kkd is followed by z.datenGespeichert().
GemeinsamGespeichert SatzSpeichern(Zustand& z, std::vector<Neufassung> satz, Melden melden);

} // namespace kk
