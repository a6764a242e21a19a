#pragma once
// What Krake's and setup's main() do before the application object exists:
// the command line, and a start without a usable display ended in German.
#include "Befehlszeile.h"

#include <QString>

#include <cstdio>
#include <optional>

namespace kk {

// Writes the text as UTF-8 and flushes it.
void Ausgeben(std::FILE* wohin, const QString& text);

// Reads the command line. Where the program does not start (help, version, a
// wrong option, no display) it has said so; the exit status. Else nothing.
std::optional<int> BefehlszeileAusfuehren(int argc, char* argv[], const QString& version,
                                          const Programmtexte& texte);

// Between these two calls (around the making of the application object):
// Qt's abort for a display it cannot open becomes the German sentence and
// exit status 1; Qt's other messages pass as before.
void AnzeigeFehlerAbfangen(const Programmtexte& texte);
void AnzeigeFehlerFreigeben();

} // namespace kk
