#pragma once
// Copies of the archive and what happens when it is damaged: a copy is made
// at each month change; a damaged archive is kept under another name and
// rebuilt from the newest copy and the month slots, and the user is told
// which period, if any, is missing.
#include "Archiv.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace kk {

// How many monthly copies are kept; the oldest goes when a new one is made.
constexpr int kArchivKopien = 2;

// The copies beside the archive, newest first.
QStringList ArchivKopien(const QString& archivPfad);

// The copy of the month of `jetzt`: `Archiv-Kopie-JJJJ-MM.sqlite` beside
// the archive.
QString ArchivKopiePfad(const QString& archivPfad, double jetzt);

// Checks the archive (PRAGMA quick_check) and copies its file, as one
// consistent state, to ArchivKopiePfad, written with the program's modes
// and flushed before it takes that name. A damaged archive is not copied
// (beschaedigt() is then set).
Ergebnis ArchivKopieren(Archiv& archiv, double jetzt);

// Whether the archive is whole (PRAGMA quick_check). Nothing when it could
// not be asked; false sets beschaedigt().
std::optional<bool> ArchivPruefen(Archiv& archiv);

struct Wiederaufbau {
    QString aufbewahrt;  // where the damaged archive now lies
    QString kopie;       // the copy it was rebuilt from; empty: none
    bool luecke = false; // a period may be missing
    double fehltVon = 0; // its start (0: from the beginning)
    double fehltBis = 0; // its end: the first month the slots still hold
    QString meldung;     // what the user is told
};

// Closes the archive, renames it (with its -wal and -shm files) aside to
// the first free `Archiv.sqlite.beschaedigt[N]`, takes the newest copy in its
// place (an empty archive where there is none), opens it and takes every
// slot of `daten` into it. A period is missing when the copy is older than
// the oldest month the slots still hold (twelve months back from `jetzt`).
Ergebnis ArchivWiederaufbauen(Archiv& archiv, const TDaten& daten, double jetzt, Wiederaufbau& w);

} // namespace kk
