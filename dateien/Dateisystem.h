#pragma once
// The system calls under the file module: following a file that is a
// symbolic link, replacing a file atomically, reading without blocking,
// clearing our own leftovers. Paths are in the file system's encoding;
// errors are errno values.
#include <QByteArray>

#include <cstdint>
#include <sys/types.h>

namespace kk {

// The file that writing `pfad` must change: `pfad` itself, or the end of the
// chain when it is a symbolic link (also a dangling one).
QByteArray SchreibZiel(const QByteArray& pfad);

// Replaces `ziel` with `inhalt`: written to a new, uniquely named file in the
// same directory (created exclusively, never through a link) with `modus`,
// flushed, and renamed over `ziel`. Returns 0 or the errno of the failure;
// `ziel` is then untouched and no temporary file is left.
int AtomarErsetzen(const QByteArray& ziel, const QByteArray& inhalt, mode_t modus);

// Writes `inhalt` to a new, uniquely named file beside `ziel` (the name
// AtomarErsetzen uses), with `modus`, and flushes it; its path in `temp`.
// 0 or the errno of the failure; then no temporary file is left.
int TempSchreiben(const QByteArray& ziel, const QByteArray& inhalt, mode_t modus, QByteArray& temp);

// Flushes the directory that holds `pfad`: renames and removals in it reach
// the disk. 0 or the errno of the failure.
int OrdnerSichern(const QByteArray& pfad);

// Whether `temp` is a name TempSchreiben gives for `ziel`.
bool IstTempVon(const QByteArray& temp, const QByteArray& ziel);

// Writes `inhalt` over the existing file itself, for a folder that takes no
// new file. 0 or the errno of the failure.
int DirektSchreiben(const QByteArray& ziel, const QByteArray& inhalt);

// Writes `inhalt` at `stelle` of the open file and waits until its data is
// on the disk. 0 or the errno of the failure.
int AnStelleSchreiben(int fd, qint64 stelle, const QByteArray& inhalt);

// At most `hoechstens` bytes from the start of a regular file, opened without
// blocking (a FIFO in its place must not stop the program), and the file's
// size. 0, kKeineDatei for something that is not a regular file, or the
// errno of the failure.
constexpr int kKeineDatei = -1;
int Lesen(const QByteArray& pfad, qint64 hoechstens, QByteArray& bytes, qint64& groesse);

// The start of a regular file as `Lesen` gives it, but mapped instead of
// copied: a record of megabytes is decoded straight from the page cache,
// without a buffer whose every page costs a fault. Where the file system
// cannot map, it holds a copy. Saves replace a file by renaming; only the
// program that holds the folder's lock writes one in place (in a folder that
// takes no new file), and not while it reads: what is mapped stays whole.
class Abbild {
public:
    Abbild() = default;
    Abbild(const Abbild&) = delete;
    Abbild& operator=(const Abbild&) = delete;
    ~Abbild();
    const uint8_t* daten() const;
    qint64 laenge() const;
    qint64 groesse = 0; // the whole file's

private:
    friend int Abbilden(const QByteArray&, qint64, Abbild&);
    void* karte_ = nullptr;
    size_t kartenLaenge_ = 0;
    QByteArray kopie_;
};
int Abbilden(const QByteArray& pfad, qint64 hoechstens, Abbild& abbild);

// Removes temporary files that an interrupted save of `ziel` left behind.
void ResteEntfernen(const QByteArray& ziel);

} // namespace kk
