/*
 * Builds the text of a desktop entry file. A value passes through DesktopString for the file's own
 * escapes; the program path is first quoted by ExecArgument for the command line.
 */
#include "Desktopeintrag.h"

namespace kk::setup {

std::string DesktopString(std::string_view wert) {
    std::string s;
    for (size_t i = 0; i < wert.size(); ++i) {
        const char c = wert[i];
        switch (c) {
        case '\\':
            s += "\\\\";
            break;
        case '\n':
            s += "\\n";
            break;
        case '\t':
            s += "\\t";
            break;
        case '\r':
            s += "\\r";
            break;
        // Readers drop blanks after the "=", so only a leading space needs the escape.
        case ' ':
            s += i == 0 ? "\\s" : " ";
            break;
        default:
            s += c;
        }
    }
    return s;
}

std::string ExecArgument(std::string_view argument) {
    std::string s = "\"";
    for (const char c : argument) {
        if (c == '"' || c == '`' || c == '$' || c == '\\') s += '\\';
        // A single % would start a field code, so "a%b" becomes "a%%b".
        if (c == '%') s += '%';
        s += c;
    }
    s += '"';
    return s;
}

std::string DesktopDatei(const Desktopeintrag& e) {
    std::string s = "[Desktop Entry]\n"
                    "Type=Application\n"
                    "Version=1.0\n";
    s += "Name=" + DesktopString(e.name) + "\n";
    s += "Comment=Online-Zeit und Kosten der Wählverbindung\n";
    // Quoting comes first, then the file's escapes: /a$b becomes "/a\$b" and then "/a\\$b". A
    // reader undoes them in the opposite order.
    s += "Exec=" + DesktopString(ExecArgument(e.programm)) + "\n";
    s += "Icon=" + DesktopString(e.icon) + "\n";
    s += "Terminal=false\n";
    s += "Categories=" + e.kategorien + "\n";
    return s;
}

} // namespace kk::setup
