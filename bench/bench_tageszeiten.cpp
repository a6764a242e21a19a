// One tick of the counter on a tariff with prices by time of day: the cost of
// a 10-hour connection through 20 bands, worked out afresh as every tick does.
#include "Tageszeiten.h"

#include "DatumZeit.h"

#include <benchmark/benchmark.h>

namespace {

// 20 bands: every weekday in two-hour steps from 06:00, and a weekend night.
kk::TarifZeiten zwanzigBaender() {
    kk::TarifZeiten z;
    z.feiertageWieSonntag = true;
    for (int i = 0; i < 18; ++i) {
        kk::Zeitband b;
        b.tage = static_cast<uint8_t>(1 << (i % 5));
        b.von = 6 * 60 + (i / 5) * 240 + (i % 2) * 120;
        b.bis = b.von + 120;
        b.preis = 1.5 + i;
        z.zeiten.push_back(b);
    }
    kk::Zeitband nacht;
    nacht.tage = 0x60;
    nacht.von = 22 * 60;
    nacht.bis = 6 * 60;
    nacht.preis = 0.9;
    z.zeiten.push_back(nacht);
    kk::Zeitband wochenende = nacht;
    wochenende.von = 6 * 60;
    wochenende.bis = 22 * 60;
    wochenende.preis = 2.4;
    z.zeiten.push_back(wochenende);
    return z;
}

void BM_TickZehnStunden(benchmark::State& state) {
    const kk::TarifZeiten zeiten = zwanzigBaender();
    kk::TTarif tarif;
    tarif.Name.setzeText("Bench");
    tarif.Preis = 6;
    tarif.Einwahl = 10;
    // A Friday evening into Saturday, with a band change every two hours.
    kk::DatumZeit dz;
    dz.jahr = 2024;
    dz.monat = 3;
    dz.tag = 8;
    dz.stunde = 17;
    dz.minute = 12;
    dz.sekunde = 7;
    const double beginn = kk::kodiereDatumZeit(dz);
    long long ms = 10LL * 3600 * 1000 + 12345;
    for (auto _ : state) {
        // The counter asks for the system's zone at every tick too.
        benchmark::DoNotOptimize(
            kk::Verbindungskosten(ms, tarif, zeiten, beginn, QTimeZone::systemTimeZone()));
        ms += 1000;
        if (ms > 11LL * 3600 * 1000) ms = 10LL * 3600 * 1000;
    }
}
BENCHMARK(BM_TickZehnStunden)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
