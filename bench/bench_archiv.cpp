// One booking's write into the archive, with its sync (WAL, synchronous
// FULL), against a raw write of a booking's bytes with fsync, in turn, the
// ratio taken pair by pair. Budget: at most 1.3 (the save's budget).
#include "Archiv.h"
#include "Datenordner.h"

#include <QFile>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

namespace {

double median(std::vector<double> werte) {
    std::sort(werte.begin(), werte.end());
    return werte[werte.size() / 2];
}

// A booking's 76 bytes appended to a file, then fsync.
bool rohSchreiben(int fd, off_t& stelle) {
    char satz[76] = {};
    const bool ok = ::pwrite(fd, satz, sizeof satz, stelle) == ssize_t(sizeof satz);
    stelle += sizeof satz;
    return ok && ::fsync(fd) == 0;
}

kk::JournalBuchung buchung(int i) {
    kk::JournalBuchung b;
    b.benutzer = 1;
    b.monat = 1 + i % 12;
    b.eintrag = i % 600;
    b.zeitpunkt = 45000.5 + i / 20.0;
    b.dauer = 0.01;
    b.kosten = 0.37;
    b.tarifName = QStringLiteral("Ortstarif Köln");
    return b;
}

void ArchivGegenRoh(benchmark::State& state) {
    kk::bench::Datenordner v;
    kk::Archiv archiv(v.pfad() + QStringLiteral("/Archiv.sqlite"));
    if (!archiv.oeffnen().ok()) state.SkipWithError("open");
    // A filled archive, as after some years.
    std::vector<kk::JournalBuchung> vorher;
    for (int i = 0; i < 20000; ++i)
        vorher.push_back(buchung(i));
    if (!archiv.buchen(vorher).ok()) state.SkipWithError("fill");
    const int fd = ::open(QFile::encodeName(v.pfad() + QStringLiteral("/roh.bin")).constData(),
                          O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    off_t stelle = 0;
    using Uhr = std::chrono::steady_clock;
    std::vector<double> archivMs, roh, verhaeltnis;
    int i = 20000;
    for (auto _ : state) {
        const auto a = Uhr::now();
        if (!archiv.buchen(buchung(i++), 9.95).ok()) state.SkipWithError("write");
        const auto b = Uhr::now();
        if (!rohSchreiben(fd, stelle)) state.SkipWithError("raw");
        const auto c = Uhr::now();
        const double s = std::chrono::duration<double, std::milli>(b - a).count();
        const double r = std::chrono::duration<double, std::milli>(c - b).count();
        archivMs.push_back(s);
        roh.push_back(r);
        verhaeltnis.push_back(s / r);
        state.SetIterationTime((s + r) / 1000);
    }
    ::close(fd);
    state.counters["Archiv_ms"] = median(archivMs);
    state.counters["Roh_ms"] = median(roh);
    state.counters["Verhaeltnis"] = median(verhaeltnis);
}
BENCHMARK(ArchivGegenRoh)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(300);

} // namespace

BENCHMARK_MAIN();
