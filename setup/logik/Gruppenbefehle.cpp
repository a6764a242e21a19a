/*
 * Builds and parses the command texts and turns group and item names into file name stems.
 * BefehleLesen moves one Leser forward through the text, and the first mismatch makes the whole
 * result nullopt, so a caller gets all commands or none. The builders quote through
 * InAnfuehrungszeichen, which gequotet reverses. Both stem functions rely on NameZulaessig to
 * refuse a name.
 */
#include "Gruppenbefehle.h"

namespace kk::setup {

namespace {

bool leerzeichen(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

class Leser {
public:
    explicit Leser(std::string_view t) : text_(t) {}

    bool amEnde() const { return pos_ >= text_.size(); }
    // Reads without a bounds check: callers test amEnde() first.
    char zeichen() const { return text_[pos_]; }
    void weiter() { ++pos_; }
    void leerUeberspringen() {
        while (!amEnde() && leerzeichen(zeichen()))
            weiter();
    }
    // Blanks are skipped even when the character does not match, which does no harm because every
    // caller allows blanks there.
    bool nimm(char c) {
        leerUeberspringen();
        if (amEnde() || zeichen() != c) return false;
        weiter();
        return true;
    }

    std::optional<std::string> befehlsname() {
        leerUeberspringen();
        std::string name;
        while (!amEnde()) {
            const char c = zeichen();
            const bool buchstabe = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                                   (c >= '0' && c <= '9') || c == '_';
            if (!buchstabe) break;
            name += c;
            weiter();
        }
        if (name.empty()) return std::nullopt;
        return name;
    }

    // An empty argument is valid and gives an empty string: (a,,b) has three arguments. A
    // quotation mark or square bracket inside an unquoted one makes the text unreadable, which
    // nullopt reports.
    std::optional<std::string> argument() {
        leerUeberspringen();
        if (!amEnde() && zeichen() == '"') return gequotet();
        std::string wert;
        while (!amEnde() && zeichen() != ',' && zeichen() != ')') {
            if (zeichen() == '"' || zeichen() == '[' || zeichen() == ']') return std::nullopt;
            wert += zeichen();
            weiter();
        }
        while (!wert.empty() && leerzeichen(wert.back()))
            wert.pop_back();
        return wert;
    }

private:
    std::optional<std::string> gequotet() {
        weiter(); // opening quotation mark
        std::string wert;
        while (!amEnde()) {
            const char c = zeichen();
            weiter();
            if (c != '"') {
                wert += c;
                continue;
            }
            // A second mark right after the first stands for one mark, so "a""b" reads as a"b;
            // otherwise the mark just passed was the closing one.
            if (!amEnde() && zeichen() == '"') {
                wert += '"';
                weiter();
                continue;
            }
            return wert;
        }
        return std::nullopt; // no closing quotation mark
    }

    std::string_view text_;
    size_t pos_ = 0;
};

std::optional<Gruppenbefehl> einBefehl(Leser& l) {
    if (!l.nimm('[')) return std::nullopt;
    auto name = l.befehlsname();
    if (!name) return std::nullopt;
    Gruppenbefehl b{*name, {}};
    if (l.nimm('(')) {
        l.leerUeberspringen();
        // "()" has to be caught before the loop, since argument() would read an empty argument
        // there. "[Name]" without parentheses is accepted too.
        if (!l.nimm(')')) {
            while (true) {
                auto arg = l.argument();
                if (!arg) return std::nullopt;
                b.argumente.push_back(std::move(*arg));
                if (l.nimm(',')) continue;
                if (l.nimm(')')) break;
                return std::nullopt;
            }
        }
    }
    if (!l.nimm(']')) return std::nullopt;
    return b;
}

} // namespace

std::optional<std::vector<Gruppenbefehl>> BefehleLesen(std::string_view text) {
    // The conversation hands the text over with its terminating zero byte.
    if (const auto null = text.find('\0'); null != std::string_view::npos)
        text = text.substr(0, null);
    Leser l(text);
    std::vector<Gruppenbefehl> befehle;
    l.leerUeberspringen();
    while (!l.amEnde()) {
        auto b = einBefehl(l);
        if (!b) return std::nullopt;
        befehle.push_back(std::move(*b));
        l.leerUeberspringen();
    }
    // A text of blanks alone counts as unreadable, not as an empty list.
    if (befehle.empty()) return std::nullopt;
    return befehle;
}

std::string InAnfuehrungszeichen(std::string_view argument) {
    std::string s = "\"";
    for (const char c : argument) {
        if (c == '"') s += '"';
        s += c;
    }
    s += '"';
    return s;
}

std::string CreateGroupBefehl(std::string_view gruppe) {
    // The blank before the comma is accepted on reading, because nimm skips blanks before it
    // compares.
    return "[CreateGroup(" + InAnfuehrungszeichen(gruppe) + " ,1)]";
}

std::string ShowGroupBefehl(std::string_view gruppe) {
    return "[ShowGroup(" + InAnfuehrungszeichen(gruppe) + " ,2)]";
}

std::string AddItemBefehl(std::string_view programm, std::string_view name) {
    return "[AddItem(" + InAnfuehrungszeichen(programm) + ", " + InAnfuehrungszeichen(name) + ", " +
           InAnfuehrungszeichen(programm) + ")]\r\n";
}

bool NameZulaessig(std::string_view name) {
    // The limit counts bytes, so an umlaut in UTF-8 counts as two. A stem from GruppenDateiname
    // then has at most 12 + 200 characters, which leaves room for a file extension.
    if (name.empty() || name.size() > 100 || name == "." || name == "..") return false;
    for (const char c : name) {
        // Where char is signed, UTF-8 bytes from 0x80 up are negative and would pass for control
        // characters without the cast.
        const auto u = static_cast<unsigned char>(c);
        if (c == '/' || u < 0x20 || u == 0x7f) return false;
    }
    return true;
}

std::optional<std::string> GruppenDateiname(std::string_view name) {
    if (!NameZulaessig(name)) return std::nullopt;
    static constexpr char ziffern[] = "0123456789abcdef";
    std::string s = "kostenkrake-";
    for (const char c : name) {
        // High half first: "Büro" gives the bytes 42 c3 bc 72 6f and the stem
        // "kostenkrake-42c3bc726f".
        const auto u = static_cast<unsigned char>(c);
        s += ziffern[u >> 4];
        s += ziffern[u & 0xf];
    }
    return s;
}

std::optional<std::string> EintragDateiname(std::string_view name) {
    if (!NameZulaessig(name)) return std::nullopt;
    std::string s;
    bool zeichenDabei = false;
    for (const char c : name) {
        if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) {
            s += c;
            zeichenDabei = true;
        } else if (c >= 'A' && c <= 'Z') {
            s += static_cast<char>(c - 'A' + 'a');
            zeichenDabei = true;
        } else {
            // Works byte by byte: "Köln" becomes "k--ln", as the umlaut has two bytes.
            s += '-';
        }
    }
    // Such a name would be dashes alone, so its hex form is used: "++" gives "eintrag-2b2b". 12 is
    // the length of "kostenkrake-"; the stem exists because the name was accepted above.
    if (!zeichenDabei) return "eintrag-" + GruppenDateiname(name)->substr(12);
    return s;
}

} // namespace kk::setup
