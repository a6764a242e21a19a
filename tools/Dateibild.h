#pragma once
// Writes an account and a tariff record as Daten.kkd and Tarife.kkt into a
// directory, for tools that prepare data files (benchmarks, end-to-end runs).
#include "Records.h"

#include <string>

namespace kk {

// False when either file could not be written completely.
bool DatenUndTarifeSchreiben(const std::string& verzeichnis, const TDaten& daten,
                             const TTarife& tarife);

} // namespace kk
