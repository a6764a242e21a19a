// The account view's report lines and the RTF writer on hostile names and
// values. Every listed connection has exactly one line that ends with its
// whole tariff name, and no line holds a line break; the RTF is 7-bit ASCII
// with balanced braces and gives back every line byte for byte in
// Windows-1252, whatever the lines hold.
#include "Cp1252.h"
#include "Monatsbericht.h"
#include "Pruefen.h"
#include "Rtf.h"

#include <QLocale>

#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

using namespace kk;

namespace {

// Hands out the fuzzer's input byte by byte. Once it is used up, byte() gives zeros, so an input
// of any length fills a record to its end.
class Leser {
public:
    Leser(const uint8_t* daten, size_t groesse) : p_(daten), rest_(groesse) {}
    bool leer() const { return rest_ == 0; }
    uint8_t byte() {
        if (rest_ == 0) return 0;
        --rest_;
        return *p_++;
    }
    // Mostly plausible values, now and then any eight bytes.
    double zahl(double basis, double schritt) {
        // A 0xff here takes the next eight bytes as they are, which lets NaN, infinities and huge
        // values through.
        if (byte() == 0xff) {
            uint8_t roh[8];
            for (auto& b : roh)
                b = byte();
            double wert;
            std::memcpy(&wert, roh, sizeof wert);
            return wert;
        }
        // Two bytes give 0 to 65535 steps: with a step of 0.01 that is at most 655.35, with
        // 1/86400 of a day at most 18:12:15 hours.
        const int ganz = byte() | byte() << 8;
        return basis + ganz * schritt;
    }

private:
    const uint8_t* p_;
    size_t rest_;
};

// Covers the Unicode separators as well as the ASCII ones, since a name or a formatted value could
// carry either.
bool zeilenumbruch(QChar c) {
    return c == u'\n' || c == u'\r' || c == u'\v' || c == u'\f' || c == QChar(0x85) ||
           c == QChar::LineSeparator || c == QChar::ParagraphSeparator;
}

// The RTF as the lines it carries, in Windows-1252; nothing when it is not
// made of the header, one "\par" per line and the closing brace.
std::optional<std::vector<std::string>> rtfZeilen(const QByteArray& rtf) {
    static const QByteArray kopf = "{\\rtf1\\ansi\\ansicpg1252\\deff0"
                                   "{\\fonttbl{\\f0\\fswiss\\fcharset0 MS Sans Serif;}}\r\n"
                                   "\\viewkind4\\uc1\\pard\\f0\\fs16 ";
    static const QByteArray schluss = "}\r\n";
    if (!rtf.startsWith(kopf) || !rtf.endsWith(schluss)) return std::nullopt;
    const QByteArray rumpf = rtf.mid(kopf.size(), rtf.size() - kopf.size() - schluss.size());
    const auto hex = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        return -1;
    };
    std::vector<std::string> zeilen;
    std::string zeile;
    for (qsizetype i = 0; i < rumpf.size(); ++i) {
        const char c = rumpf[i];
        // Where char is signed, bytes from 0x80 up are negative and fail the test against 0x20;
        // where it is unsigned, the last test catches them.
        if (c == '{' || c == '}' || c < 0x20 || c > 0x7f) return std::nullopt;
        if (c != '\\') {
            zeile += c;
            continue;
        }
        // What follows the backslash. Each branch advances i by the length it consumed here, and
        // the loop's own ++i accounts for the backslash.
        const QByteArray weiter = rumpf.mid(i + 1);
        if (weiter.startsWith("par\r\n")) {
            zeilen.push_back(zeile);
            zeile.clear();
            i += 5;
        } else if (weiter.startsWith("tab ")) {
            zeile += '\t';
            i += 4;
        } else if (weiter.startsWith('\'') && weiter.size() >= 3 && hex(weiter[1]) >= 0 &&
                   hex(weiter[2]) >= 0) {
            // \'e4 becomes the single byte 0xe4; uppercase digits are refused by hex.
            zeile += static_cast<char>(hex(weiter[1]) << 4 | hex(weiter[2]));
            i += 3;
        } else if (weiter.startsWith('u') && weiter.size() >= 3) {
            // \uN? : a character beyond the code page, read as its fallback.
            qsizetype j = 1;
            if (weiter[j] == '-') ++j;
            const qsizetype ziffern = j;
            while (j < weiter.size() && weiter[j] >= '0' && weiter[j] <= '9')
                ++j;
            // At least one digit and the question mark must follow, otherwise the document counts
            // as malformed.
            if (j == ziffern || j >= weiter.size() || weiter[j] != '?') return std::nullopt;
            // One fallback per character: the second half of a pair adds none.
            int n = weiter.mid(1, j - 1).toInt();
            if (n < 0) n += 65536;
            if (n < 0xDC00 || n > 0xDFFF) zeile += '?';
            i += j + 1;
        } else if (weiter.startsWith('\\') || weiter.startsWith('{') || weiter.startsWith('}')) {
            zeile += weiter[0];
            i += 1;
        } else {
            return std::nullopt;
        }
    }
    // Text after the last \par would be a line without its end, so it is refused.
    if (!zeile.empty()) return std::nullopt;
    return zeilen;
}

// A backslash skips the character after it, so escaped braces do not count. A closing brace before
// its opening one fails at once, even if the totals would match.
bool klammernAusgeglichen(const QByteArray& rtf) {
    int tiefe = 0;
    for (qsizetype i = 0; i < rtf.size(); ++i) {
        if (rtf[i] == '\\')
            ++i;
        else if (rtf[i] == '{')
            ++tiefe;
        else if (rtf[i] == '}' && --tiefe < 0)
            return false;
    }
    return tiefe == 0;
}

// Reads the written RTF back with rtfZeilen, which is independent of the writer, and compares it
// with a direct conversion of each line. The line counts are compared first, as the loop indexes
// both lists.
void rtfPruefen(const QStringList& zeilen) {
    const QByteArray rtf = RtfDokument(zeilen);
    for (const char c : rtf)
        KK_PRUEFEN(static_cast<unsigned char>(c) < 0x80);
    KK_PRUEFEN(klammernAusgeglichen(rtf));
    const auto gelesen = rtfZeilen(rtf);
    KK_PRUEFEN(gelesen && gelesen->size() == static_cast<size_t>(zeilen.size()));
    for (qsizetype i = 0; i < zeilen.size(); ++i)
        KK_PRUEFEN((*gelesen)[static_cast<size_t>(i)] == utf8ZuCp1252(zeilen[i].toStdString()));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Fixed so that number and date formatting does not depend on the machine's locale, and a kept
    // input behaves the same elsewhere.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    return 0;
}

// Uses the same bytes twice: first as plain text for the RTF writer, then from the start again as
// a month of connections whose report is checked and sent through the writer too.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* daten, size_t groesse) {
    // Any text as lines straight into the writer.
    rtfPruefen(
        QString::fromUtf8(reinterpret_cast<const char*>(daten), static_cast<qsizetype>(groesse))
            .split(QLatin1Char('\n')));

    Leser leser(daten, groesse);
    const int monatNr = leser.byte();
    const int jahr = leser.byte() | leser.byte() << 8;
    // Kept between runs to save the allocation; leeren() must therefore come first, or connections
    // of the previous input would remain.
    static auto monat = std::make_unique<TMonat>();
    monat->leeren();
    size_t anzahl = 0;
    while (!leser.leer() && anzahl < kVerbindungenProMonat) {
        TVerbindung& v = monat->Verbindungen[anzahl++];
        // The length byte has to be set before the loop asks laenge(); the characters then follow
        // from index 1 up to and including that length.
        v.Tarifname.roh[0] = leser.byte();
        for (size_t i = 1; i <= v.Tarifname.laenge(); ++i)
            v.Tarifname.roh[i] = leser.byte();
        v.Zeitpunkt = leser.zahl(36526, 1.0 / 64); // from 1 January 2000 on
        v.Dauer = leser.zahl(0, 1.0 / 86400);
        v.Kosten = leser.zahl(0, 0.01);
    }

    const Monatsbericht bericht = BerichtErstellen(*monat);
    const size_t belegt = monat->anzahlBelegt();
    size_t gefunden = 0;
    // The report lists the connections in the reverse of their array order, so walking its lines
    // from the end meets them from index 0 upwards.
    for (qsizetype i = bericht.zeilen.size() - 1; i >= 0; --i) {
        const QString& zeile = bericht.zeilen[i];
        KK_PRUEFEN(std::none_of(zeile.begin(), zeile.end(), zeilenumbruch));
        // Only lines with "Datum: " stand for a connection; any other line must be a "  Am " line
        // and does not advance gefunden.
        if (!zeile.startsWith(QStringLiteral("Datum: "))) {
            KK_PRUEFEN(zeile.startsWith(QStringLiteral("  Am ")));
            continue;
        }
        // Checked before the index is used, so a surplus line stops the run here instead of
        // reading past the occupied connections.
        KK_PRUEFEN(gefunden < belegt);
        QString name = QString::fromStdString(monat->Verbindungen[gefunden++].Tarifname.text());
        // The report is expected to show a line break within a name as a space, one for one, so
        // the expected name gets the same change.
        for (QChar& c : name)
            if (zeilenumbruch(c)) c = u' ';
        KK_PRUEFEN(zeile.endsWith(QStringLiteral("    Tarif: ") + name));
    }
    // Together with the check in the loop this rules out both missing and surplus lines.
    KK_PRUEFEN(gefunden == belegt);
    const QString summe = Monatszeile(bericht, monat->Verbindungen[0].Kosten);
    KK_PRUEFEN(std::none_of(summe.begin(), summe.end(), zeilenumbruch));

    const QString ueberschrift = Ueberschrift(monatNr, jahr);
    // Month numbers from 0 to 255 and years up to 65535 come in here. This call and the next are
    // only run, their results are not compared.
    Auftragsname(monatNr, jahr);
    Druckform(bericht.zeilen, ueberschrift);
    // The finished report takes the same round trip as the raw text at the start, now with the
    // heading and the layout for saving.
    rtfPruefen(Speicherform(bericht.zeilen, ueberschrift));
    return 0;
}
