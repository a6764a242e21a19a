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
        if (c == '%') s += '%';
        s += c;
    }
    s += '"';
    return s;
}

std::string ExecZeile(std::string_view programm) {
    if (programm.find('%') == std::string_view::npos) return ExecArgument(programm);
    // GLib looks the first word of Exec up as it stands, "%%" and all, and
    // refuses the entry when no such file exists. So a path holding '%' goes
    // to the shell as an argument, where every launcher turns "%%" into '%';
    // the command itself stays fixed whatever the path holds.
    return "/bin/sh -c " + ExecArgument("exec \"$0\"") + " " + ExecArgument(programm);
}

std::string DesktopDatei(const Desktopeintrag& e) {
    std::string s = "[Desktop Entry]\n"
                    "Type=Application\n"
                    "Version=1.0\n";
    s += "Name=" + DesktopString(e.name) + "\n";
    s += "Comment=Online-Zeit und Kosten der Wählverbindung\n";
    s += "Exec=" + DesktopString(ExecZeile(e.programm)) + "\n";
    s += "Icon=" + DesktopString(e.icon) + "\n";
    s += "Terminal=false\n";
    s += "Categories=" + e.kategorien + "\n";
    return s;
}

} // namespace kk::setup
