#pragma once
// The program's own picture.
#include <QIcon>

namespace kk {

// The icon in the usual sizes (16 to 256 pixels), drawn from the SVG at build
// time; each size is read from the resources only when it is first asked for.
QIcon ProgrammSymbol();

} // namespace kk
