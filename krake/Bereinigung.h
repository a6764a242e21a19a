#pragma once
// Brings values that the program never writes into range after a load, so no
// code reads outside a record and no sum turns into NaN.
#include "Records.h"

namespace kk {

// Highest price per minute and dial-in charge in Pfennig, highest base fee in
// DM that a tariff can hold; larger values are damage.
constexpr double kMaxPfennig = 100000;
constexpr double kMaxGrundgebuehr = 1000000;

// `heute` is today's date-time: a damaged month of a user is decided by the
// dates of that user's bookings in today's slot, so no booking is dropped.
void DatenBereinigen(TDaten& daten, double heute);
void TarifeBereinigen(TTarife& tarife);

} // namespace kk
