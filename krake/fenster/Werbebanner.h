#pragma once
// The advertising banner of the account view: its picture and a clickable image.
#include <QImage>
#include <QLabel>

namespace kk {

// 640 x 93, 24 bits: light blue to white from top to bottom, two yellow lines
// of bold italic capitals.
QImage WerbebannerBild();

} // namespace kk
