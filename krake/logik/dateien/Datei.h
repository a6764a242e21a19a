#pragma once
// The one file module of both programs. Every file they write goes through
// DateiErsetzen: the same checks in the same order, the same messages, a
// damaged file kept as a copy before it is replaced, and an atomic replace
// that keeps an existing file's mode.
#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

namespace kk {

// Outcome of a write; the reason is a German sentence for the user.
struct Gespeichert {
    bool ok = true;
    QString grund;
};

// The reason for an errno value, as a German sentence.
QString SystemGrund(int fehler);

// What was read of a file: at most the bytes asked for, and its whole size.
struct Gelesen {
    QByteArray bytes;
    qint64 groesse = 0;
};

// Reads the start of a regular file, `hoechstens` bytes at most. Nothing when
// it cannot be read: `fehlt` tells a missing file apart, `grund` says why.
std::optional<Gelesen> DateiLesen(const QString& pfad, qint64 hoechstens, QString* grund = nullptr,
                                  bool* fehlt = nullptr);

// Mode of a new file that follows the umask, as saved documents do.
constexpr unsigned kModusNachUmask = 0x10000;

struct Schreibart {
    // Mode of a file that is created; an existing file keeps its own.
    unsigned neuModus = 0644;
    // Bytes of the old file beyond the new content are carried over.
    bool restBehalten = false;
    // A writable file in a folder that takes no new file is written in
    // place (exports to a folder the user may not change).
    bool direktErlaubt = false;
    // Asked, once the checks passed, whether the existing file of this size
    // is damaged; it then calls BeschaedigtAufbewahren.
    std::function<void(qint64 groesse)> pruefen;
};

// Replaces the file at `pfad`, or the end of its chain of links, with
// `inhalt`. Refused, in this order: something that is a folder or not a
// regular file, a write-protected file, a damaged file (see below, and
// `pruefen`) that could not be kept. Nothing is changed then.
Gespeichert DateiErsetzen(const QString& pfad, const QByteArray& inhalt,
                          const Schreibart& art = {});

// Removes the file at `pfad` (a link itself, not what it leads to). A file
// that is not there counts as removed.
Gespeichert DateiEntfernen(const QString& pfad);

// Whether a failed save of the program's own files tells the user itself
// (once, until a save of that file works again) or leaves that to the
// caller, as the closing steps do.
enum class Melden { Einmal, Nicht };
// A new file gets ProgrammModus().
Gespeichert DateiSpeichern(const QString& pfad, const QByteArray& inhalt, Melden melden,
                           const Schreibart& art = {});

// Copies the file to the first free name of `endung`, `endung`2, `endung`3
// … beside it. The copy's path, or empty when none could be made.
QString KopieBehalten(const QString& pfad, const QString& endung = QStringLiteral(".gesichert"));

// Removes temporary files that an interrupted write of `pfad` left.
void ResteEntfernen(const QString& pfad);

// A file that holds what the program cannot read or use as it is. It is kept
// as a copy now and the user told: `was` is the sentence that names the file
// and what is wrong with it, `folgeGesichert` what happens now that the copy
// exists, `folgeUngesichert` what holds while no copy could be made. Until a
// copy exists, DateiErsetzen keeps it first and refuses to write over it
// without one. True when the copy was made.
struct Schaden {
    QString was;
    QString folgeGesichert;
    QString folgeUngesichert;
};
bool BeschaedigtAufbewahren(const QString& pfad, const Schaden& schaden);
// The sentence for a file that could not be read, for `was`.
QString NichtGelesen(const QString& pfad, const QString& grund);
// Whether the damaged file at `pfad` was already seen (kept or not) since it
// was last written.
bool BeschaedigtBekannt(const QString& pfad);
// Forgets a damaged file: read again, it is judged afresh.
void BeschaedigtVergessen(const QString& pfad);

// Tells the user through the dialogs seam, where there is one.
void Sagen(const QString& text);

// The per-user data folder is its user's alone: the folder is narrowed to
// 0700 and the regular files in it to 0600 (links are left alone), and from
// then on every file the program makes for itself is 0600, whatever the
// umask. Elsewhere (a data folder beside the program, which several users
// may share) new files are 0644 and existing ones keep their mode.
void OrdnerPrivatMachen(const QString& ordner);
bool PrivateDateien();
// Mode of a new file of the program's own: 0600 or 0644, as above.
unsigned ProgrammModus();

// Forgets every damaged file and every failure told (for tests).
void DateiModulZuruecksetzen();

} // namespace kk
