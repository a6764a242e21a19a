// Writes full-size Daten.kkd and Tarife.kkt into a directory, for benchmarks.
// Every slot holds bookings of a year ago, so a start today clears this
// month's slot (a month change); with --ohne-monatswechsel this month's slot
// holds this month's bookings instead and a start changes nothing.
#include "BenchDaten.h"
#include "Dateibild.h"
#include "DatumZeit.h"

#include <cstdio>
#include <cstring>
#include <ctime>
#include <memory>
#include <string>

namespace {

double jetzt() {
    const std::time_t t = std::time(nullptr);
    std::tm z{};
    localtime_r(&t, &z);
    return kk::kodiereDatumZeit(
        {z.tm_year + 1900, z.tm_mon + 1, z.tm_mday, z.tm_hour, z.tm_min, z.tm_sec, 0});
}

} // namespace

int main(int argc, char* argv[]) {
    const bool ohneWechsel = argc == 3 && std::strcmp(argv[2], "--ohne-monatswechsel") == 0;
    if (argc != 2 && !ohneWechsel) {
        std::fprintf(stderr, "Aufruf: volle_dateien VERZEICHNIS [--ohne-monatswechsel]\n");
        return 2;
    }
    auto d = std::make_unique<kk::TDaten>();
    auto t = std::make_unique<kk::TTarife>();
    kk::bench::VolleDatenFuellen(*d, *t);
    if (ohneWechsel) kk::bench::MonatVonJetztFuellen(*d, jetzt());
    if (!kk::DatenUndTarifeSchreiben(argv[1], *d, *t)) {
        std::fprintf(stderr, "Dateien in %s konnten nicht geschrieben werden\n", argv[1]);
        return 1;
    }
    return 0;
}
