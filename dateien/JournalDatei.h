#pragma once
// A journal file: two records of equal size, written in turn, each with a
// sequence number and a checksum, so that a write torn by a crash leaves the
// other one whole. Its room is reserved at the first write; later writes go
// in place, into the older record, so a full disk stops it no more than a
// kill does. What the records hold is the caller's.
#include "Ergebnis.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <utility>

namespace kk {

// One record's size at least; a larger text doubles it.
constexpr qsizetype kJournalSatzGroesse = 16384;
// One record's bytes at its offset.
QByteArray JournalSatz(quint64 folge, const QByteArray& text);
// The newest whole record of a file (or the earlier format's plain JSON)
// and its sequence number, or why none is whole.
struct JournalGelesen {
    QByteArray text;
    quint64 folge = 0;
    qsizetype satzGroesse = 0; // 0: the earlier format
};
Wert<JournalGelesen> JournalAusDatei(const QByteArray& datei);

class JournalDatei {
public:
    explicit JournalDatei(QString pfad) : pfad_(std::move(pfad)) {}
    JournalDatei(const JournalDatei&) = delete;
    JournalDatei& operator=(const JournalDatei&) = delete;
    ~JournalDatei();

    const QString& pfad() const { return pfad_; }
    // Hands the newest record's text to `annehmen`, which says why not when
    // it is none of the caller's. True when it was taken, false when there
    // is no file; why not when it cannot be read, holds no whole record or
    // was refused.
    Wert<bool> laden(const std::function<Ergebnis(const QByteArray& text)>& annehmen);
    // A file that is made gets `modus`.
    Ergebnis schreiben(const QByteArray& text, unsigned modus);
    void entfernen();
    // Keeps the file as a copy and removes it; the copy's path.
    QString aufbewahren();

private:
    Ergebnis anlegen(const QByteArray& text, unsigned modus);
    void schliessen();
    QByteArray ziel() const;

    QString pfad_;
    int fd_ = -1;
    quint64 folge_ = 0;
    qsizetype satz_ = 0;
};

} // namespace kk
