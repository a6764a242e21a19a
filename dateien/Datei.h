#pragma once
// The file module of both programs. Every file they write goes through
// DateiErsetzen: the same checks in the same order with the same reasons,
// and an atomic replace that keeps an existing file's mode. It answers with
// an Ergebnis and shows and remembers nothing: what a program tells its
// user, and which of its files it found damaged, is the program's own.
#include "Ergebnis.h"

#include <QByteArray>
#include <QString>

#include <functional>

namespace kk {

// The reason for an errno value, as a German sentence.
QString SystemGrund(int fehler);

// What was read of a file: at most the bytes asked for, and its whole size.
// A file that is not there is read as none, not as a failure.
struct Gelesen {
    QByteArray bytes;
    qint64 groesse = 0;
    bool vorhanden = true;
};

// Reads the start of a regular file, `hoechstens` bytes at most, or says why
// it cannot be read.
Wert<Gelesen> DateiLesen(const QString& pfad, qint64 hoechstens);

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
    // Asked, once the checks above passed, whether the existing file of
    // this size may be replaced; a failure refuses it with its reason.
    std::function<Ergebnis(qint64 groesse)> pruefen;
};

// Replaces the file at `pfad`, or the end of its chain of links, with
// `inhalt`. Refused, in this order: something that is a folder or not a
// regular file, a write-protected file, what `pruefen` refuses. Nothing is
// changed then.
Ergebnis DateiErsetzen(const QString& pfad, const QByteArray& inhalt, const Schreibart& art = {});

// Removes the file at `pfad` (a link itself, not what it leads to). A file
// that is not there counts as removed.
Ergebnis DateiEntfernen(const QString& pfad);

// Copies the file to the first free name of `endung`, `endung`2, `endung`3
// … beside it. The copy's path, or empty when none could be made.
QString KopieBehalten(const QString& pfad, const QString& endung = QStringLiteral(".gesichert"));

// Removes temporary files that an interrupted write of `pfad` left.
void ResteEntfernen(const QString& pfad);

// Narrows a folder to its owner: the folder to 0700 and the regular files in
// it to 0600 (links are left alone).
void OrdnerEinschraenken(const QString& ordner);

} // namespace kk
