// One write of the running connection's journal, as the counter makes it
// every five seconds while online: in place, into the file's older record.
// Budget: under 1 ms of CPU ("CPU" column; "Time" adds the wait for the
// disk's sync).
#include "Datenordner.h"
#include "Verbindungsjournal.h"

#include <benchmark/benchmark.h>

namespace {

void JournalSchreibenEinmal(benchmark::State& state) {
    kk::bench::Datenordner v;
    kk::JournalInhalt inhalt;
    kk::Journal& j = inhalt.laufend.emplace();
    j.verbindung.tarif.Name.setzeText("Ortstarif Köln");
    j.verbindung.tarif.Preis = 2.9;
    j.verbindung.tarif.Einwahl = 6;
    j.verbindung.beginn = 46372.5;
    j.benutzerName = QStringLiteral("Standardbenutzer");
    j.bootId = QStringLiteral("0d6e6a51-6b1e-4d5e-9d1a-3f2b8a7c9e10");
    kk::Verbindungsjournal datei;
    if (!datei.schreiben(inhalt).ok()) state.SkipWithError("reserve");
    for (auto _ : state) {
        j.verbindung.vergangenMs += 5000;
        if (!datei.schreiben(inhalt).ok()) state.SkipWithError("write");
    }
}
BENCHMARK(JournalSchreibenEinmal)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
