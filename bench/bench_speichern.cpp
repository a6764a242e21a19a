// One save of the full account record against writing the same bytes to a
// file and fsync-ing it.
#include "BenchDaten.h"
#include "Codec.h"
#include "Dateien.h"
#include "Seams.h"
#include "Zustand.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

namespace {

struct Verzeichnis : kk::DatenVerzeichnis {
    QTemporaryDir dir;
    QString pfad() const override { return dir.path(); }
};

void DatenSpeichernVoll(benchmark::State& state) {
    Verzeichnis v;
    kk::plattform().verzeichnis = &v;
    kk::bench::VolleDatenFuellen(kk::Daten, kk::Tarife);
    for (auto _ : state)
        kk::DatenSpeichern();
    kk::plattform().verzeichnis = nullptr;
}
BENCHMARK(DatenSpeichernVoll)->Unit(benchmark::kMillisecond)->UseRealTime();

// The encoding alone, into a sink that keeps nothing: the share of a save
// that is not the file system's.
void DatenKodieren(benchmark::State& state) {
    kk::bench::VolleDatenFuellen(kk::Daten, kk::Tarife);
    for (auto _ : state)
        kk::kodiereDatenStueckweise(kk::Daten, [](const uint8_t* p, size_t) {
            benchmark::DoNotOptimize(p);
            return true;
        });
}
BENCHMARK(DatenKodieren)->Unit(benchmark::kMillisecond);

void RohSchreibenUndFsync(benchmark::State& state) {
    Verzeichnis v;
    kk::bench::VolleDatenFuellen(kk::Daten, kk::Tarife);
    const auto bytes = kk::kodiereDaten(kk::Daten);
    const QByteArray pfad = (v.pfad() + QStringLiteral("/roh.bin")).toLocal8Bit();
    for (auto _ : state) {
        const int fd = ::open(pfad.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()))
            state.SkipWithError("write");
        ::fsync(fd);
        ::close(fd);
    }
}
BENCHMARK(RohSchreibenUndFsync)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
