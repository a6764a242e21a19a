// Cost of one poll of the real link query, in the network namespace the
// benchmark runs in (see bench/README.md for a run with a fake dial-up link).
#include "IntDetect.h"
#include "Seams.h"
#include "SystemLinkAbfrage.h"

#include <QCoreApplication>
#include <QObject>

#include <benchmark/benchmark.h>

#include <net/if.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>

using namespace kk;

namespace {

void BM_LinkAbfrage(benchmark::State& state) {
    SystemLinkAbfrage abfrage;
    QString ip;
    for (auto _ : state) {
        ip = abfrage.ipText();
        benchmark::DoNotOptimize(ip);
    }
    state.SetLabel(ip.isEmpty() ? "keine Verbindung" : ip.toStdString());
}
BENCHMARK(BM_LinkAbfrage)->Unit(benchmark::kMicrosecond);

// The query after each link change, which lists the links anew: the loopback
// link's MTU changes before every query (needs CAP_NET_ADMIN, so run it in a
// namespace of its own). Only the query is timed.
void BM_LinkAbfrageNachAenderung(benchmark::State& state) {
    const int s = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    ifreq frage{};
    std::strcpy(frage.ifr_name, "lo");
    if (s < 0 || ::ioctl(s, SIOCGIFMTU, &frage) != 0) {
        state.SkipWithError("MTU von lo nicht lesbar");
        if (s >= 0) ::close(s);
        return;
    }
    const int mtu = frage.ifr_mtu;
    SystemLinkAbfrage abfrage;
    QString ip;
    int n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        frage.ifr_mtu = mtu - (++n & 1);
        const bool geaendert = ::ioctl(s, SIOCSIFMTU, &frage) == 0;
        state.ResumeTiming();
        if (!geaendert) {
            state.SkipWithError("MTU von lo nicht änderbar (CAP_NET_ADMIN fehlt)");
            break;
        }
        ip = abfrage.ipText();
        benchmark::DoNotOptimize(ip);
    }
    frage.ifr_mtu = mtu;
    ::ioctl(s, SIOCSIFMTU, &frage);
    ::close(s);
    state.SetLabel(ip.isEmpty() ? "keine Verbindung" : ip.toStdString());
}
BENCHMARK(BM_LinkAbfrageNachAenderung)->Unit(benchmark::kMicrosecond);

// The detector's whole poll on the real query.
void BM_Poll(benchmark::State& state) {
    SystemLinkAbfrage abfrage;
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
