#pragma once
// File operations the data files rely on: following a data file that is a
// symbolic link, replacing a file atomically, clearing our own leftovers.
// Paths are in the file system's encoding; errors are errno values.
#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <functional>

namespace kk {

// The file that writing `pfad` must change: `pfad` itself, or the end of the
// chain when it is a symbolic link (also a dangling one).
QByteArray SchreibZiel(const QByteArray& pfad);

// Replaces `ziel` with the bytes: written to a new, uniquely named file in the
// same directory (created exclusively, never through a link), flushed, and
// renamed over `ziel`. Returns 0 or the errno of the failure; `ziel` is then
// untouched and no temporary file is left.
int AtomarErsetzen(const QByteArray& ziel, const uint8_t* daten, size_t laenge, unsigned modus);
// The same, with the new content written by `schreiben` into the open
// temporary file; it returns false with errno set when that fails.
int AtomarErsetzen(const QByteArray& ziel, unsigned modus,
                   const std::function<bool(int fd)>& schreiben);

// Writes all bytes to fd, also across short writes; false with errno set.
bool AllesSchreiben(int fd, const uint8_t* daten, size_t laenge);

// Removes temporary files that an interrupted save of `ziel` left behind.
void ResteEntfernen(const QByteArray& ziel);

} // namespace kk
