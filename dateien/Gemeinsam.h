#pragma once
// Files that one action changes together reach the disk together or not at
// all: each new content is written and flushed beside its file, a commit
// record naming them is made durable, then they are renamed into place. A
// start that finds the record finishes the renames (GemeinsamVollenden).
#include "Datei.h"

#include <utility>
#include <vector>

namespace kk {

// One file of a set and its new content; `art` as for DateiErsetzen
// (direktErlaubt does not apply: a set needs new files beside its own).
struct Neufassung {
    QString pfad;
    QByteArray inhalt;
    Schreibart art;
};

// The outcome of a set; on failure `pfad()` names the file that stopped it.
class GemeinsamGespeichert : public Ergebnis {
public:
    GemeinsamGespeichert() = default;
    GemeinsamGespeichert(Ergebnis e, QString pfad = {})
        : Ergebnis(std::move(e)), m_pfad(std::move(pfad)) {}
    const QString& pfad() const { return m_pfad; }

private:
    QString m_pfad;
};

// Replaces every file of `dateien` with its content, each checked as
// DateiErsetzen checks it, in order; `protokoll` is where the commit record
// lies while the files are renamed, made with `modus`. Refused or failed
// before the record is durable: nothing has changed and no temporary file
// is left.
GemeinsamGespeichert GemeinsamErsetzen(const QString& protokoll,
                                       const std::vector<Neufassung>& dateien,
                                       unsigned modus = 0644);

// At start, before any file of a set is read: a durable record found at
// `protokoll` is carried out to its end and removed; one that is no record
// (never made durable, or damaged) is removed and its files stand as they
// are. A failure leaves the record for the next start.
Ergebnis GemeinsamVollenden(const QString& protokoll);

} // namespace kk
