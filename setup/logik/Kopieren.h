#pragma once
// Block copy of one file, as the copy step installs the program.
#include <QString>

#include <functional>

class QIODevice;

namespace kk::setup {

constexpr qint64 kBlockGroesse = 4096;

// How far a copy has come, in percent of the source's size; called each time
// the figure grows, and with 100 at the end.
using Fortschritt = std::function<void(int prozent)>;

// Moves everything from quelle to ziel in blocks of up to kBlockGroesse bytes
// through one buffer; false at the first read or write failure.
bool BloeckeKopieren(QIODevice& quelle, QIODevice& ziel, const Fortschritt& fortschritt = {});

// True when both paths name the same existing file (same device and inode,
// links followed), whatever their text.
bool DieselbeDatei(const QString& a, const QString& b);

// Copies the file quelle onto ziel (created, or emptied if it exists) and
// gives ziel the permissions of quelle. On failure: the error box naming both
// paths, and false. A source that cannot be opened leaves ziel untouched; a
// ziel that is quelle itself is left as it is.
bool DateiKopieren(const QString& quelle, const QString& ziel, const Fortschritt& fortschritt = {});

} // namespace kk::setup
