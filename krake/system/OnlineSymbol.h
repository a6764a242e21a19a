#pragma once
// The program's picture while the link is up: a green light on it, ringed
// light and dark so it shows on light and dark panels alike.
#include <QIcon>

namespace kk {

// Drawn from the program's picture at each call: the caller keeps it.
QIcon OnlineSymbol();

} // namespace kk
