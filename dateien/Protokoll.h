#pragma once
// The commit record of a set written together: which temporary file becomes
// which file. Paths in the file system's encoding; errors are errno values.
#include <QByteArray>

#include <optional>
#include <sys/types.h>
#include <vector>

namespace kk {

struct Umbenennung {
    QByteArray temp;
    QByteArray ziel;
};
using Umbenennungen = std::vector<Umbenennung>;

QByteArray ProtokollKodieren(const Umbenennungen& liste);
// Nothing when `bytes` is no whole record, or names anything but a
// temporary file of TempSchreiben beside its absolute target.
std::optional<Umbenennungen> ProtokollDekodieren(const QByteArray& bytes);

// A record larger than this is none of ours.
constexpr qint64 kProtokollHoechstens = 1024 * 1024;

// Makes the record durable at `pfad`: written beside it, flushed, renamed
// into place, its folder flushed. 0 or the errno of the failure; the record
// is then gone.
int ProtokollSchreiben(const QByteArray& pfad, const Umbenennungen& liste, mode_t modus);

// Carries the record out: each temporary file still there is renamed over
// its target, the folders are flushed, the record removed. 0 or the errno of
// the failure; the record then stays for the next start.
int ProtokollAusfuehren(const QByteArray& pfad, const Umbenennungen& liste);

} // namespace kk
