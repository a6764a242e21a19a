#pragma once
// The program's own picture.
#include <QIcon>

namespace kk {

// The icon in the usual sizes (16 to 256 pixels), drawn from the SVG at build
// time.
QIcon ProgrammSymbol();

} // namespace kk
