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

#include <memory>

namespace {

// The fill and one save run before the loop, so only the loading is timed. The Datenordner has to
// exist before the save, since its constructor puts the temporary directory in force.
void DatenLadenVoll(benchmark::State& state) {
    const auto z = std::make_unique<kk::Zustand>();
    kk::bench::Datenordner v;
    kk::bench::VolleDatenFuellen(z->Daten, z->Tarife);
    if (!kk::DatenSpeichern(*z).ok()) state.SkipWithError("save");
    for (auto _ : state)
        kk::DatenLaden(*z);
}
BENCHMARK(DatenLadenVoll)->Unit(benchmark::kMicrosecond);

void DatenDekodieren(benchmark::State& state) {
    const auto z = std::make_unique<kk::Zustand>();
    kk::bench::VolleDatenFuellen(z->Daten, z->Tarife);
    const auto bytes = kk::kodiereDaten(z->Daten);
    // Decodes into the record the bytes came from, so each pass writes the same values again and
    // the target needs no reset.
    for (auto _ : state)
        kk::dekodiereDaten(bytes.data(), z->Daten);
}
BENCHMARK(DatenDekodieren)->Unit(benchmark::kMicrosecond);

void DatenPruefen(benchmark::State& state) {
    const auto z = std::make_unique<kk::Zustand>();
    kk::bench::VolleDatenFuellen(z->Daten, z->Tarife);
    // The record is filled only once; each later pass checks what the pass before it left.
    for (auto _ : state)
        kk::DatenBereinigen(z->Daten);
}
BENCHMARK(DatenPruefen)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
