// Writes full-size Daten.kkd and Tarife.kkt into a directory, for benchmarks.
#include "BenchDaten.h"
#include "Codec.h"

#include <cstdio>
#include <fstream>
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
    const auto daten = kk::kodiereDaten(*d);
    const auto tarife = kk::kodiereTarife(*t);
    std::ofstream(std::string(argv[1]) + "/Daten.kkd", std::ios::binary)
        .write(reinterpret_cast<const char*>(daten.data()),
               static_cast<std::streamsize>(daten.size()));
    std::ofstream(std::string(argv[1]) + "/Tarife.kkt", std::ios::binary)
        .write(reinterpret_cast<const char*>(tarife.data()),
               static_cast<std::streamsize>(tarife.size()));
    return 0;
}
