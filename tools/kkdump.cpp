// Prints an account file (Daten.kkd), a tariff file (Tarife.kkt) or the
// archive (Archiv.sqlite) as JSON. Reads only; never writes.
#include "Codec.h"
#include "DatumZeit.h"
#include "Records.h"

#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QVariant>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using namespace kk;

namespace {

// Returns the text with its quotation marks, so callers insert it as it is. Bytes from 0x80 up
// pass through unchanged, which keeps UTF-8 sequences whole. The loop variable must be unsigned:
// as a signed char such a byte would be negative, fall below 0x20 and be escaped.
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
    // JSON knows neither NaN nor infinity, so both become null.
    if (!std::isfinite(v)) return "null";
    char b[40];
    // 17 significant digits tell every double from its neighbours, so a reader can get back the
    // exact stored value.
    std::snprintf(b, sizeof b, "%.17g", v);
    return b;
}

// The quotation marks are part of the result; passing it through jsonText as well would quote it
// twice.
std::string isoZeit(double v) {
    const DatumZeit dz = dekodiereDatumZeit(v);
    char b[40];
    std::snprintf(b, sizeof b, "\"%04d-%02d-%02dT%02d:%02d:%02d\"", dz.jahr, dz.monat, dz.tag,
                  dz.stunde, dz.minute, dz.sekunde);
    return b;
}

// Writes the whole account record as one JSON object. Of a password only its presence is told,
// true or false, never its text.
void datenAusgeben(const TDaten& d, std::ostream& o) {
    o << "{\n  \"Anzahl\": " << int(d.Anzahl) << ",\n  \"Startbenutzer\": " << int(d.Startbenutzer)
      << ",\n  \"ImVordergrund\": " << int(d.ImVordergrund)
      << ",\n  \"MinimiertStarten\": " << int(d.MinimiertStarten) << ",\n  \"Benutzer\": [";
    // Users count from 1, so the comma goes before every entry but the first.
    for (int i = 1; i <= 4; ++i) {
        const TBenutzer& b = d.benutzer(i);
        o << (i > 1 ? "," : "") << "\n    {\"Nummer\": " << i
          << ", \"Name\": " << jsonText(b.Name.text())
          << ", \"Kennwort\": " << (b.Kennwort.leer() ? "false" : "true")
          << ", \"Tarif\": " << int(b.Tarif) << ", \"Monat\": " << int(b.Monat)
          << ", \"Monate\": [";
        // Months are printed with their array index, from 0 to kMonate - 1, whether or not they
        // hold connections.
        for (size_t m = 0; m < kMonate; ++m) {
            const TMonat& mo = b.Monate[m];
            o << (m > 0 ? "," : "") << "\n      {\"Monat\": " << m
              << ", \"Gesamtdauer\": " << jsonZahl(mo.Gesamtdauer)
              << ", \"Gesamtkosten\": " << jsonZahl(mo.Gesamtkosten) << ", \"Verbindungen\": [";
            // Only the first anzahlBelegt() entries are printed; the slots behind them are left
            // out. A month without any gives an empty array.
            for (size_t j = 0, n = mo.anzahlBelegt(); j < n; ++j) {
                // Time and duration appear both as stored and converted. Dividing by 1000.0 rather
                // than 1000 keeps the fraction: 1500 milliseconds become 1.5 seconds.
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
    // Free slots are skipped, so the index cannot decide about the comma: with slot 1 free and
    // slot 2 used, a test for i > 1 would put a comma before the first entry. The printed number
    // stays the slot's own, gaps included.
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

// Why a file cannot be read, in words; the system's own text only where no
// German one fits.
std::string leseFehler(int fehler) {
    // Each text continues a sentence that the caller has begun with the file's path, hence the
    // lower case and the missing full stop.
    switch (fehler) {
    case ENOENT:
        return "ist nicht vorhanden";
    case EACCES:
    case EPERM:
        return "darf nicht gelesen werden (keine Leserechte)";
    default:
        return std::string("kann nicht gelesen werden (") + std::strerror(fehler) + ")";
    }
}

// The file's bytes when it is a regular file of one of the two record sizes;
// otherwise a message on stderr. Type and size come from the open file before
// anything is read, so a device, a FIFO or a huge file is never read.
std::optional<std::vector<uint8_t>> lesen(const char* pfad) {
    // O_NONBLOCK: opening a FIFO does not wait for a writer.
    const int fd = ::open(pfad, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        std::cerr << "kkdump: " << pfad << " " << leseFehler(errno) << "\n";
        return std::nullopt;
    }
    // fstat asks the open descriptor, not the path, so what is checked here is the very file read
    // below, even if the path is replaced meanwhile.
    struct stat st {};
    std::optional<std::vector<uint8_t>> bytes;
    if (::fstat(fd, &st) != 0) {
        std::cerr << "kkdump: " << pfad << " " << leseFehler(errno) << "\n";
    } else if (S_ISDIR(st.st_mode)) {
        // Opening a directory for reading succeeds, so it has to be caught here to get a message
        // of its own.
        std::cerr << "kkdump: " << pfad << " ist ein Verzeichnis, keine Datei\n";
    } else if (!S_ISREG(st.st_mode)) {
        std::cerr << "kkdump: " << pfad
                  << " ist keine gewöhnliche Datei (Gerät, FIFO oder Socket) und wird nicht "
                     "gelesen\n";
    } else if (static_cast<size_t>(st.st_size) != kDatenGroesse &&
               static_cast<size_t>(st.st_size) != kTarifeGroesse) {
        std::cerr << "kkdump: " << pfad << " hat " << st.st_size << " Bytes; erwartet werden "
                  << kDatenGroesse << " (Kontodatei) oder " << kTarifeGroesse << " (Tarifdatei)\n";
    } else {
        // The size is one of the two record sizes by now, so this allocation is bounded whatever
        // file was named.
        std::vector<uint8_t> puffer(static_cast<size_t>(st.st_size));
        size_t gelesen = 0;
        int fehler = 0;
        // read may deliver less than asked for, so the loop goes on behind the bytes it already
        // has. An interrupted call is repeated; any other error is kept in fehler for the message
        // after the loop; 0 means the file ended early.
        while (gelesen < puffer.size()) {
            const ssize_t n = ::read(fd, puffer.data() + gelesen, puffer.size() - gelesen);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) fehler = errno;
            if (n <= 0) break;
            gelesen += static_cast<size_t>(n);
        }
        // Only a full buffer counts as success. A short one is either a read error or, with fehler
        // still 0, a file that shrank after fstat.
        if (gelesen == puffer.size())
            bytes = std::move(puffer);
        else if (fehler != 0)
            std::cerr << "kkdump: " << pfad << " " << leseFehler(fehler) << "\n";
        else
            std::cerr << "kkdump: " << pfad << " wurde beim Lesen kürzer (" << gelesen
                      << " Bytes)\n";
    }
    ::close(fd);
    // Empty after any failure, whose message is already out; the caller need only end with an
    // error code.
    return bytes;
}

// Whether the file is an SQLite database: its first 16 bytes.
bool istDatenbank(const char* pfad) {
    // Says nothing when the file cannot be opened or is too short: the answer is just false, and
    // main then calls lesen, which opens the path again and reports the reason.
    const int fd = ::open(pfad, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st {};
    // The literal has 15 characters, and its terminating zero is the 16th byte compared; the file
    // must have that zero too.
    char kopf[16] = {};
    const bool ja = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) &&
                    ::read(fd, kopf, sizeof kopf) == ssize_t(sizeof kopf) &&
                    std::memcmp(kopf, "SQLite format 3", sizeof kopf) == 0;
    ::close(fd);
    return ja;
}

std::string zahlFeld(const QVariant& v) {
    return v.isNull() ? "null" : jsonZahl(v.toDouble());
}

// The archive, row by row: never held whole.
int archivAusgeben(const char* pfad, std::ostream& o) {
    // QCoreApplication keeps a reference to argc, so this must be a variable that lives as long as
    // app. Qt loads its SQL drivers as plugins and needs the application object for that.
    int argc = 0;
    QCoreApplication app(argc, nullptr);
    if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QSQLITE"))) {
        std::cerr << "kkdump: der SQLite-Treiber von Qt fehlt (Paket libqt6sql6-sqlite)\n";
        return 1;
    }
    // Becomes 1 when one of the two table queries fails. The reading loops are then skipped, but
    // the JSON is still closed.
    int rc = 0;
    {
        // The inner block ends the life of db and q before removeDatabase is called; Qt requires
        // that no connection object or query is still using the name.
        QSqlDatabase db =
            QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("kkdump"));
        db.setDatabaseName(QString::fromLocal8Bit(pfad));
        // Without this option SQLite would create a missing file instead of failing.
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        QSqlQuery q(db);
        // SQLite may open a file without looking into it, so the first query is what shows whether
        // it can be read. Nothing has gone to the output yet, so a failure here leaves it empty.
        if (!db.open() || !q.exec(QStringLiteral("PRAGMA user_version")) || !q.next()) {
            std::cerr << "kkdump: " << pfad << " ist kein lesbares Archiv: "
                      << (db.isOpen() ? q.lastError() : db.lastError()).text().toStdString()
                      << "\n";
            return 1;
        }
        const int schema = q.value(0).toInt();
        o << "{\n  \"Schema\": " << schema << ",\n  \"Buchungen\": [";
        bool erste = true;
        // Schema 2 added each booking's volume and link.
        if (!q.exec(QStringLiteral(
                        "SELECT id, benutzer, monat, eintrag, zeitpunkt, dauer, kosten, tarif, "
                        "gesamtkosten_vorher, gesamtdauer_vorher, grundgebuehr, art, jahr, "
                        "kalendermonat, kosten_jetzt, storniert") +
                    (schema >= 2 ? QStringLiteral(", runter, hoch, link_name, link_art, link_nm")
                                 : QString()) +
                    QStringLiteral(" FROM buchung ORDER BY id")))
            rc = 1;
        // The numbers given to q.value are positions in the SELECT list above: 0 to 15 in every
        // schema, 16 to 20 from schema 2 on. A column put in between shifts all that follow.
        while (rc == 0 && q.next()) {
            o << (erste ? "" : ",") << "\n    {\"Nummer\": " << q.value(0).toLongLong()
              << ", \"Benutzer\": " << q.value(1).toInt() << ", \"Monat\": " << q.value(2).toInt()
              << ", \"Eintrag\": " << q.value(3).toInt()
              << ", \"Zeitpunkt\": " << jsonZahl(q.value(4).toDouble())
              << ", \"ZeitpunktText\": " << isoZeit(q.value(4).toDouble())
              << ", \"Dauer\": " << jsonZahl(q.value(5).toDouble())
              << ", \"Kosten\": " << jsonZahl(q.value(6).toDouble())
              << ", \"Tarif\": " << jsonText(q.value(7).toString().toStdString())
              << ", \"GesamtkostenVorher\": " << jsonZahl(q.value(8).toDouble())
              << ", \"GesamtdauerVorher\": " << jsonZahl(q.value(9).toDouble())
              << ", \"Grundgebuehr\": " << zahlFeld(q.value(10))
              << ", \"Rest\": " << (q.value(11).toInt() == 1 ? "true" : "false")
              << ", \"Jahr\": " << q.value(12).toInt()
              << ", \"Kalendermonat\": " << q.value(13).toInt()
              << ", \"KostenJetzt\": " << jsonZahl(q.value(14).toDouble())
              << ", \"Storniert\": " << (q.value(15).toInt() != 0 ? "true" : "false");
            // Has to be the same condition as in the query, or columns would be read that were not
            // selected. For older schemas these keys are absent, not null.
            if (schema >= 2) {
                // Whole bytes, exact: no JSON number of a double.
                const auto bytes = [&](int i) {
                    // A double is exact only up to 2^53: 9007199254740993 would come out as
                    // 9007199254740992.
                    return q.value(i).isNull() ? std::string("null")
                                               : std::to_string(q.value(i).toLongLong());
                };
                o << ", \"Empfangen\": " << bytes(16) << ", \"Gesendet\": " << bytes(17)
                  << ", \"Link\": ";
                // The link's name alone decides: if it is NULL the whole object is null. A NULL in
                // the other two columns becomes an empty string.
                if (q.value(18).isNull())
                    o << "null";
                else
                    o << "{\"Name\": " << jsonText(q.value(18).toString().toStdString())
                      << ", \"Art\": " << jsonText(q.value(19).toString().toStdString())
                      << ", \"NmId\": " << jsonText(q.value(20).toString().toStdString()) << "}";
            }
            o << "}";
            erste = false;
        }
        o << "\n  ],\n  \"Korrekturen\": [";
        erste = true;
        // Runs only if the bookings' query worked; another exec would overwrite the error that q
        // keeps for the message at the end.
        if (rc == 0 &&
            !q.exec(QStringLiteral("SELECT id, buchung, zeitpunkt, storniert, kosten, grund "
                                   "FROM korrektur ORDER BY id")))
            rc = 1;
        while (rc == 0 && q.next()) {
            o << (erste ? "" : ",") << "\n    {\"Nummer\": " << q.value(0).toLongLong()
              << ", \"Buchung\": " << q.value(1).toLongLong()
              << ", \"Zeitpunkt\": " << jsonZahl(q.value(2).toDouble())
              << ", \"Storniert\": " << (q.value(3).toInt() != 0 ? "true" : "false")
              << ", \"Kosten\": " << jsonZahl(q.value(4).toDouble())
              << ", \"Grund\": " << jsonText(q.value(5).toString().toStdString()) << "}";
            erste = false;
        }
        o << "\n  ]\n}\n";
        if (rc != 0)
            std::cerr << "kkdump: " << pfad
                      << " ist kein lesbares Archiv: " << q.lastError().text().toStdString()
                      << "\n";
    }
    QSqlDatabase::removeDatabase(QStringLiteral("kkdump"));
    return rc;
}

constexpr const char* kAufruf =
    "Aufruf: kkdump DATEI\n"
    "\n"
    "Gibt eine Datendatei von Kostenkrake (Daten.kkd, Tarife.kkt oder das Archiv\n"
    "Archiv.sqlite) als JSON auf der Standardausgabe aus. Die Datei wird nur\n"
    "gelesen, nie geschrieben.\n"
    "\n"
    "  -h, --help    zeigt diese Hilfe und endet\n";

} // namespace

// Ends with 0 on success, 1 when the file cannot be read or printed, and 2 on a wrong call. Help
// that was asked for goes to standard output, the same text after a wrong call to standard error.
int main(int argc, char* argv[]) {
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        std::cout << kAufruf;
        return 0;
    }
    if (argc != 2) {
        std::cerr << kAufruf;
        return 2;
    }
    // Must come before lesen, which accepts only the two record sizes and would turn an archive
    // away.
    if (istDatenbank(argv[1])) return archivAusgeben(argv[1], std::cout);
    const auto bytes = lesen(argv[1]);
    if (!bytes) return 1;
    // The decoders get a bare pointer without a length, so the size checked in lesen is what
    // vouches for enough bytes. It lets only two sizes through, hence the plain else for the
    // tariff file.
    if (bytes->size() == kDatenGroesse) {
        auto d = std::make_unique<TDaten>();
        dekodiereDaten(bytes->data(), *d);
        datenAusgeben(*d, std::cout);
    } else {
        auto t = std::make_unique<TTarife>();
        dekodiereTarife(bytes->data(), *t);
        tarifeAusgeben(*t, std::cout);
    }
    return 0;
}
