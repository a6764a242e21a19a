#pragma once
// Files that one action changes together reach the disk together or not at
// all: each new content is written and flushed beside its file, a commit
// record naming them is made durable, then they are renamed into place. A
// start that finds the record finishes the renames (GemeinsamVollenden).
#include "Datei.h"

#include <vector>

namespace kk {

// One file of a set and its new content; `art` as for DateiErsetzen
// (direktErlaubt does not apply: a set needs new files beside its own).
struct Neufassung {
    QString pfad;
    QByteArray inhalt;
    Schreibart art;
};

// The outcome of a set; on failure `pfad` names the file that stopped it.
struct GemeinsamGespeichert {
    bool ok = true;
    QString grund;
    QString pfad;
};

// Replaces every file of `dateien` with its content, each checked as
// DateiErsetzen checks it, in order; `protokoll` is where the commit record
// lies while the files are renamed. Refused or failed before the record is
// durable: nothing has changed and no temporary file is left.
GemeinsamGespeichert GemeinsamErsetzen(const QString& protokoll,
                                       const std::vector<Neufassung>& dateien);

// The same for the program's own files: new files get ProgrammModus(), and a
// failure is told as DateiSpeichern tells it.
GemeinsamGespeichert GemeinsamSpeichern(const QString& protokoll, std::vector<Neufassung> dateien,
                                        Melden melden);

// At start, before any file of a set is read: a durable record found at
// `protokoll` is carried out to its end and removed; one that is no record
// (never made durable, or damaged) is removed and its files stand as they
// are. A failure leaves the record for the next start.
Gespeichert GemeinsamVollenden(const QString& protokoll);

} // namespace kk
