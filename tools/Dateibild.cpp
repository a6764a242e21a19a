/*
 * Encodes both records and writes each to its file, leaving the tariffs unwritten if the account
 * data already failed.
 */
#include "Dateibild.h"

#include "Codec.h"

#include <fstream>
#include <vector>

namespace kk {
namespace {

bool schreibe(const std::string& pfad, const std::vector<uint8_t>& bytes) {
    std::ofstream datei(pfad, std::ios::binary | std::ios::trunc);
    datei.write(reinterpret_cast<const char*>(bytes.data()),
                static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the buffer, so a disk that fills up late still shows in the state tested
    // below.
    datei.close();
    return static_cast<bool>(datei);
}

} // namespace

bool DatenUndTarifeSchreiben(const std::string& verzeichnis, const TDaten& daten,
                             const TTarife& tarife) {
    return schreibe(verzeichnis + "/Daten.kkd", kodiereDaten(daten)) &&
           schreibe(verzeichnis + "/Tarife.kkt", kodiereTarife(tarife));
}

} // namespace kk
