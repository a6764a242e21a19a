#pragma once
// File operations the data files rely on: following a data file that is a
// symbolic link, replacing a file atomically, clearing our own leftovers.
// Paths are in the file system's encoding; errors are errno values.
#include <QByteArray>

#include <cstddef>
#include <cstdint>

namespace kk {

// The file that writing `pfad` must change: `pfad` itself, or the end of the
// chain when it is a symbolic link (also a dangling one).
QByteArray SchreibZiel(const QByteArray& pfad);

// Replaces `ziel` with the bytes: written to a new, uniquely named file in the
// same directory (created exclusively, never through a link), flushed, and
// renamed over `ziel`. Returns 0 or the errno of the failure; `ziel` is then
// untouched and no temporary file is left.
int AtomarErsetzen(const QByteArray& ziel, const uint8_t* daten, size_t laenge, unsigned modus);

// Removes temporary files that an interrupted save of `ziel` left behind.
void ResteEntfernen(const QByteArray& ziel);

} // namespace kk
