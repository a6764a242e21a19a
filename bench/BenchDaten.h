#pragma once
// Full-size data files for benchmarks: four users, every month slot full.
#include "Records.h"

namespace kk::bench {

void VolleDatenFuellen(TDaten& d, TTarife& t);

} // namespace kk::bench
