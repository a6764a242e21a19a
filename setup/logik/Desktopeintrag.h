#pragma once
// Desktop Entry texts (freedesktop Desktop Entry rules), plain C++.
#include <string>
#include <string_view>

namespace kk::setup {

// A value of type string: backslash, line breaks and tabs escaped, a leading
// blank as \s.
std::string DesktopString(std::string_view wert);

// One Exec argument, quoted by the Exec rules: in quotation marks, with '"',
// '`', '$' and '\' escaped by a backslash and '%' doubled. The result is
// still to be written through DesktopString.
std::string ExecArgument(std::string_view argument);

// The Exec value that runs the program at `programm`, quoted by the Exec
// rules; still to be written through DesktopString.
std::string ExecZeile(std::string_view programm);

struct Desktopeintrag {
    std::string name;
    std::string programm;   // full path of the program to run
    std::string icon;       // full path of the icon file
    std::string kategorien; // e.g. "Utility;"
};

// The whole file, UTF-8.
std::string DesktopDatei(const Desktopeintrag& e);

} // namespace kk::setup
