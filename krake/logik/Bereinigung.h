#pragma once
// Values that the program never writes, found after a load. Numbers it could
// never have written are damage, not prices: each such field becomes 0 and
// is named, so the user sees and mends it; values within the limits stay
// exactly as they are. Counts and numbers that only index the records are
// brought into range silently, so no code reads outside a record.
#include "Records.h"

#include <QStringList>

namespace kk {

// Highest price per minute and dial-in charge in Pfennig, highest base fee in
// DM that a tariff can hold; larger values are damage.
constexpr double kMaxPfennig = 100000;
constexpr double kMaxGrundgebuehr = 1000000;
// A booking longer than this, or dearer, is damage.
constexpr double kMaxDauerTage = 31;
constexpr double kMaxKostenDM = 100000;

// Each returns what was set to 0, one line per field, in German.
QStringList DatenBereinigen(TDaten& daten);
QStringList TarifeBereinigen(TTarife& tarife);

} // namespace kk
