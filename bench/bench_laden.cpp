// Loading the full account file at start-up, and its two steps: decoding the
// bytes into the record, and checking every booking's values.
#include "BenchDaten.h"
#include "Bereinigung.h"
#include "Codec.h"
#include "Dateien.h"
#include "Datenordner.h"
#include "Seams.h"
#include "Zustand.h"

#include <benchmark/benchmark.h>

namespace {

void DatenLadenVoll(benchmark::State& state) {
    kk::bench::Datenordner v;
    kk::bench::VolleDatenFuellen(kk::Daten, kk::Tarife);
    if (!kk::DatenSpeichern().ok()) state.SkipWithError("save");
    for (auto _ : state)
        kk::DatenLaden();
}
BENCHMARK(DatenLadenVoll)->Unit(benchmark::kMicrosecond);

void DatenDekodieren(benchmark::State& state) {
    kk::bench::VolleDatenFuellen(kk::Daten, kk::Tarife);
    const auto bytes = kk::kodiereDaten(kk::Daten);
    for (auto _ : state)
        kk::dekodiereDaten(bytes.data(), kk::Daten);
}
BENCHMARK(DatenDekodieren)->Unit(benchmark::kMicrosecond);

void DatenPruefen(benchmark::State& state) {
    kk::bench::VolleDatenFuellen(kk::Daten, kk::Tarife);
    for (auto _ : state)
        kk::DatenBereinigen(kk::Daten);
}
BENCHMARK(DatenPruefen)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
