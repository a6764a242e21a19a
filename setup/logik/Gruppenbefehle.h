#pragma once
// Command texts of the program-group conversation: building them in setup and
// reading them in the service. Plain C++ without Qt (it is a fuzz target).
//
// A command text is a sequence of "[Name(arg, arg, ...)]", blanks and line
// breaks allowed between the parts. An argument is either quoted ("...", a
// doubled quotation mark inside standing for one) or unquoted (up to the next
// comma or closing parenthesis, outer blanks dropped).
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kk::setup {

struct Gruppenbefehl {
    std::string name;
    std::vector<std::string> argumente;
    bool operator==(const Gruppenbefehl&) const = default;
};

// All commands of the text, or nullopt when the text does not follow the form.
std::optional<std::vector<Gruppenbefehl>> BefehleLesen(std::string_view text);

// The argument in quotation marks, inner quotation marks doubled.
std::string InAnfuehrungszeichen(std::string_view argument);

std::string CreateGroupBefehl(std::string_view gruppe);
std::string ShowGroupBefehl(std::string_view gruppe);
// Program path as command line and icon file, the item's name between them.
std::string AddItemBefehl(std::string_view programm, std::string_view name);

// A group or item name the service accepts: not empty, no '/', not
// "." or "..", no control characters, at most 100 bytes.
bool NameZulaessig(std::string_view name);

// File name stem for a group: "kostenkrake-" and the name's bytes in hex, so
// every accepted name has its own file and none leaves its folder. nullopt
// for a name that is not accepted.
std::optional<std::string> GruppenDateiname(std::string_view name);

// File name stem for an item: the name's ASCII letters and digits in lower
// case, every other byte a '-'. nullopt for a name that is not accepted.
std::optional<std::string> EintragDateiname(std::string_view name);

} // namespace kk::setup
