#pragma once
// Full-size data files for benchmarks: four users, every month slot full.
#include "Records.h"

namespace kk::bench {

void VolleDatenFuellen(TDaten& d, TTarife& t);

// Each user's slot of the month of `jetzt` full of bookings of this month,
// all before `jetzt`: a start at `jetzt` changes no month.
void MonatVonJetztFuellen(TDaten& d, double jetzt);

} // namespace kk::bench
