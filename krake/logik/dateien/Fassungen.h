#pragma once
// The new content of each of the main program's files, with the rules its
// save follows, for a save of one file or of a set.
#include "Gemeinsam.h"

#include <optional>

namespace kk {

// Brings clear-text passwords to their digest first.
Neufassung DatenFassung();
Neufassung TarifeFassung();
// Nothing when the file is missing and there is nothing to hold.
std::optional<Neufassung> TarifzeitenFassung();
std::optional<Neufassung> LimitsFassung();

// Saves files of the data folder as one set (Gemeinsam.h), its record
// beside them; one that carried Daten.kkd is followed by DatenGespeichert.
GemeinsamGespeichert SatzSpeichern(std::vector<Neufassung> satz, Melden melden);

} // namespace kk
