// Prints an account file (Daten.kkd) or a tariff file (Tarife.kkt) as JSON.
// Reads only; never writes.
#include "Codec.h"
#include "DatumZeit.h"
#include "Records.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

using namespace kk;

namespace {

std::string jsonText(const std::string& utf8) {
    std::string out = "\"";
    for (unsigned char c : utf8) {
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (c < 0x20) {
                char b[8];
                std::snprintf(b, sizeof b, "\\u%04x", c);
                out += b;
            } else {
                out += static_cast<char>(c);
            }
        }
    }
    return out + "\"";
}

std::string jsonZahl(double v) {
    if (!std::isfinite(v)) return "null";
    char b[40];
    std::snprintf(b, sizeof b, "%.17g", v);
    return b;
}

std::string isoZeit(double v) {
    const DatumZeit dz = dekodiereDatumZeit(v);
    char b[40];
    std::snprintf(b, sizeof b, "\"%04d-%02d-%02dT%02d:%02d:%02d\"", dz.jahr, dz.monat, dz.tag,
                  dz.stunde, dz.minute, dz.sekunde);
    return b;
}

void datenAusgeben(const TDaten& d, std::ostream& o) {
    o << "{\n  \"Anzahl\": " << int(d.Anzahl) << ",\n  \"Startbenutzer\": " << int(d.Startbenutzer)
      << ",\n  \"ImVordergrund\": " << int(d.ImVordergrund)
      << ",\n  \"MinimiertStarten\": " << int(d.MinimiertStarten) << ",\n  \"Benutzer\": [";
    for (int i = 1; i <= 4; ++i) {
        const TBenutzer& b = d.benutzer(i);
        o << (i > 1 ? "," : "") << "\n    {\"Nummer\": " << i
          << ", \"Name\": " << jsonText(b.Name.text())
          << ", \"Kennwort\": " << (b.Kennwort.leer() ? "false" : "true")
          << ", \"Tarif\": " << int(b.Tarif) << ", \"Monat\": " << int(b.Monat)
          << ", \"Monate\": [";
        for (size_t m = 0; m < kMonate; ++m) {
            const TMonat& mo = b.Monate[m];
            o << (m > 0 ? "," : "") << "\n      {\"Monat\": " << m
              << ", \"Gesamtdauer\": " << jsonZahl(mo.Gesamtdauer)
              << ", \"Gesamtkosten\": " << jsonZahl(mo.Gesamtkosten) << ", \"Verbindungen\": [";
            for (size_t j = 0; j < mo.anzahlBelegt(); ++j) {
                const TVerbindung& v = mo.Verbindungen[j];
                o << (j > 0 ? "," : "")
                  << "\n        {\"Tarifname\": " << jsonText(v.Tarifname.text())
                  << ", \"Zeitpunkt\": " << jsonZahl(v.Zeitpunkt)
                  << ", \"ZeitpunktText\": " << isoZeit(v.Zeitpunkt)
                  << ", \"Dauer\": " << jsonZahl(v.Dauer) << ", \"DauerSekunden\": "
                  << jsonZahl(static_cast<double>(dauerInMillisekunden(v.Dauer)) / 1000.0)
                  << ", \"Kosten\": " << jsonZahl(v.Kosten) << "}";
            }
            o << "]}";
        }
        o << "]}";
    }
    o << "\n  ]\n}\n";
}

void tarifeAusgeben(const TTarife& t, std::ostream& o) {
    o << "{\n  \"Tarife\": [";
    bool erster = true;
    for (int i = 1; i <= 99; ++i) {
        const TTarif& x = t.tarif(i);
        if (x.frei()) continue;
        o << (erster ? "" : ",") << "\n    {\"Nummer\": " << i
          << ", \"Name\": " << jsonText(x.Name.text()) << ", \"Preis\": " << jsonZahl(x.Preis)
          << ", \"Grundgebuehr\": " << jsonZahl(x.Grundgebuehr)
          << ", \"Einwahl\": " << jsonZahl(x.Einwahl) << "}";
        erster = false;
    }
    o << "\n  ]\n}\n";
}

} // namespace

int main(int argc, char* argv[]) {
    if (argc != 2) {
        std::cerr << "Aufruf: kkdump DATEI   (Daten.kkd oder Tarife.kkt)\n";
        return 2;
    }
    std::ifstream datei(argv[1], std::ios::binary);
    if (!datei) {
        std::cerr << "kkdump: " << argv[1] << " kann nicht gelesen werden\n";
        return 1;
    }
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(datei)),
                                     std::istreambuf_iterator<char>());
    if (bytes.size() == kDatenGroesse) {
        auto d = std::make_unique<TDaten>();
        dekodiereDaten(bytes.data(), *d);
        datenAusgeben(*d, std::cout);
    } else if (bytes.size() == kTarifeGroesse) {
        auto t = std::make_unique<TTarife>();
        dekodiereTarife(bytes.data(), *t);
        tarifeAusgeben(*t, std::cout);
    } else {
        std::cerr << "kkdump: " << argv[1] << " hat " << bytes.size() << " Bytes; erwartet werden "
                  << kDatenGroesse << " (Kontodatei) oder " << kTarifeGroesse << " (Tarifdatei)\n";
        return 1;
    }
    return 0;
}
