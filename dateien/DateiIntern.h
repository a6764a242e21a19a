#pragma once
// For the file module's own files: the steps that a single replace and a
// set written together share.
#include "Datei.h"

#include <QByteArray>
#include <QString>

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

// The checks of DateiErsetzen, in its order; why not when the file must not
// be replaced.
Wert<Vorbereitet> ErsetzenVorbereiten(const QString& pfad, const QByteArray& inhalt,
                                      const Schreibart& art);

} // namespace kk
