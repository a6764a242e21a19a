// One save of the full account record against writing the same bytes to a
// file and fsync-ing it.
#include "BenchDaten.h"
#include "Codec.h"
#include "Dateien.h"
#include "Datenordner.h"
#include "Seams.h"
#include "Zustand.h"

#include <benchmark/benchmark.h>

#include <memory>

#include <algorithm>
#include <chrono>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

namespace {

void DatenSpeichernVoll(benchmark::State& state) {
    const auto z = std::make_unique<kk::Zustand>();
    kk::bench::Datenordner v;
    kk::bench::VolleDatenFuellen(z->Daten, z->Tarife);
    for (auto _ : state)
        if (!kk::DatenSpeichern(*z).ok()) state.SkipWithError("save");
}
BENCHMARK(DatenSpeichernVoll)->Unit(benchmark::kMillisecond)->UseRealTime();

// The encoding alone: the share of a save that is not the file system's.
void DatenKodieren(benchmark::State& state) {
    const auto z = std::make_unique<kk::Zustand>();
    kk::bench::VolleDatenFuellen(z->Daten, z->Tarife);
    std::vector<uint8_t> bytes(kk::kDatenGroesse);
    for (auto _ : state) {
        kk::kodiereDaten(z->Daten, bytes.data());
        benchmark::DoNotOptimize(bytes.data());
    }
}
BENCHMARK(DatenKodieren)->Unit(benchmark::kMillisecond);

bool rohSchreiben(const QByteArray& pfad, const std::vector<uint8_t>& bytes) {
    const int fd = ::open(pfad.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) return false;
    const bool ok = ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
    ::fsync(fd);
    ::close(fd);
    return ok;
}

void RohSchreibenUndFsync(benchmark::State& state) {
    const auto z = std::make_unique<kk::Zustand>();
    kk::bench::Datenordner v;
    kk::bench::VolleDatenFuellen(z->Daten, z->Tarife);
    const auto bytes = kk::kodiereDaten(z->Daten);
    const QByteArray pfad = (v.pfad() + QStringLiteral("/roh.bin")).toLocal8Bit();
    for (auto _ : state)
        if (!rohSchreiben(pfad, bytes)) state.SkipWithError("write");
}
BENCHMARK(RohSchreibenUndFsync)->Unit(benchmark::kMillisecond)->UseRealTime();

double median(std::vector<double> werte) {
    std::sort(werte.begin(), werte.end());
    return werte[werte.size() / 2];
}

// One save, then one raw write, in turn: the disk's drift hits both alike,
// and the ratio is taken pair by pair. Counters: the medians of the save
// (ms), of the raw write (ms) and of their ratio.
void SpeichernGegenRoh(benchmark::State& state) {
    const auto z = std::make_unique<kk::Zustand>();
    kk::bench::Datenordner v;
    kk::bench::VolleDatenFuellen(z->Daten, z->Tarife);
    const auto bytes = kk::kodiereDaten(z->Daten);
    const QByteArray pfad = (v.pfad() + QStringLiteral("/roh.bin")).toLocal8Bit();
    using Uhr = std::chrono::steady_clock;
    std::vector<double> speichern, roh, verhaeltnis;
    for (auto _ : state) {
        const auto a = Uhr::now();
        if (!kk::DatenSpeichern(*z).ok()) state.SkipWithError("save");
        const auto b = Uhr::now();
        if (!rohSchreiben(pfad, bytes)) state.SkipWithError("write");
        const auto c = Uhr::now();
        const double s = std::chrono::duration<double, std::milli>(b - a).count();
        const double r = std::chrono::duration<double, std::milli>(c - b).count();
        speichern.push_back(s);
        roh.push_back(r);
        verhaeltnis.push_back(s / r);
        state.SetIterationTime((s + r) / 1000);
    }
    state.counters["Speichern_ms"] = median(speichern);
    state.counters["Roh_ms"] = median(roh);
    state.counters["Verhaeltnis"] = median(verhaeltnis);
}
BENCHMARK(SpeichernGegenRoh)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(200);

} // namespace

BENCHMARK_MAIN();
