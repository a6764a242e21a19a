#pragma once
// The program's picture while the link is up: a green light on it, ringed
// light and dark so it shows on light and dark panels alike.
#include <QIcon>

namespace kk {

// Drawn at the first call, from the program's picture; the same object after.
QIcon OnlineSymbol();

} // namespace kk
