#pragma once
// For the file module's own files: the steps that a single replace and a
// set written together share.
#include "Datei.h"

#include <QByteArray>
#include <QString>

#include <optional>
#include <sys/types.h>

namespace kk {

// A file that passed the checks of DateiErsetzen: where the bytes go (the
// end of its chain of links), the bytes with the old file's rest carried
// over, and the mode it keeps or gets.
struct Vorbereitet {
    QByteArray ziel;
    QByteArray bytes;
    mode_t modus = 0644;
    bool vorhanden = false;
};

// The checks of DateiErsetzen, in its order, with a damaged file kept as a
// copy first. Nothing, with `grund` set, when the file must not be replaced.
std::optional<Vorbereitet> ErsetzenVorbereiten(const QString& pfad, const QByteArray& inhalt,
                                               const Schreibart& art, QString& grund);

// The outcome of a save of the program's own file `pfad`: a failure is told
// once (`melden`), until a save of that file works again.
void SpeichernMelden(const QString& pfad, const Gespeichert& g, Melden melden);

} // namespace kk
