// Cost of one read of a link's byte counters, as every tick of a connection
// makes it: through the real link query, on the loopback link of the network
// namespace the benchmark runs in (the kernel answers alike for every link).
// Budget: under 50 µs.
#include "SystemLinkAbfrage.h"

#include <benchmark/benchmark.h>

#include <net/if.h>

using namespace kk;

namespace {

void BM_Zaehler(benchmark::State& state) {
    const int index = static_cast<int>(::if_nametoindex("lo"));
    SystemLinkAbfrage abfrage;
    std::optional<Volumen> zaehler;
    for (auto _ : state) {
        zaehler = abfrage.zaehler(index);
        benchmark::DoNotOptimize(zaehler);
    }
    if (!zaehler) state.SkipWithError("Zähler von lo nicht lesbar");
}
BENCHMARK(BM_Zaehler)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
