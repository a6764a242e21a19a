// Writes full-size Daten.kkd and Tarife.kkt into a directory, for benchmarks.
#include "BenchDaten.h"
#include "Dateibild.h"

#include <cstdio>
#include <memory>
#include <string>

int main(int argc, char* argv[]) {
    if (argc != 2) {
        std::fprintf(stderr, "Aufruf: volle_dateien VERZEICHNIS\n");
        return 2;
    }
    auto d = std::make_unique<kk::TDaten>();
    auto t = std::make_unique<kk::TTarife>();
    kk::bench::VolleDatenFuellen(*d, *t);
    if (!kk::DatenUndTarifeSchreiben(argv[1], *d, *t)) {
        std::fprintf(stderr, "Dateien in %s konnten nicht geschrieben werden\n", argv[1]);
        return 1;
    }
    return 0;
}
