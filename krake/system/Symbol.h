#pragma once
// The program's own picture, drawn from the SVG in the resources.
#include <QIcon>

namespace kk {

// The icon in the usual sizes (16 to 256 pixels), rendered here so that no
// icon-engine plugin is needed.
QIcon ProgrammSymbol();

} // namespace kk
