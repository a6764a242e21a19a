// Cost of one poll of the real link query, in the network namespace the
// benchmark runs in (see bench/README.md for a run with a fake dial-up link).
#include "IntDetect.h"
#include "PppLinkAbfrage.h"
#include "Seams.h"

#include <QCoreApplication>
#include <QObject>

#include <benchmark/benchmark.h>

using namespace kk;

namespace {

void BM_LinkAbfrage(benchmark::State& state) {
    PppLinkAbfrage abfrage;
    QString ip;
    for (auto _ : state) {
        ip = abfrage.ipText();
        benchmark::DoNotOptimize(ip);
    }
    state.SetLabel(ip.isEmpty() ? "keine Verbindung" : ip.toStdString());
}
BENCHMARK(BM_LinkAbfrage)->Unit(benchmark::kMicrosecond);

// The detector's whole poll on the real query.
void BM_Poll(benchmark::State& state) {
    PppLinkAbfrage abfrage;
    plattform().link = &abfrage;
    QObject besitzer;
    TInternetDetect detektor(&besitzer);
    for (auto _ : state)
        detektor.Poll(nullptr);
    state.SetLabel(detektor.Connected() ? "verbunden" : "getrennt");
    plattform().link = nullptr;
}
BENCHMARK(BM_Poll)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
