#pragma once
// The main program's own files: Daten.kkd, Tarife.kkt and the side files
// Tarifzeiten.json and Limits.json beside them. They are read and written
// through the file module (Datei.h).
#include "Bereinigung.h"
#include "Datei.h"
#include "Gemeinsam.h"
#include "Journal.h"

#include <QString>

#include <optional>

namespace kk {

void DatenLaden();
void TarifeLaden();
Gespeichert DatenSpeichern(Melden melden = Melden::Einmal);
Gespeichert TarifeSpeichern(Melden melden = Melden::Einmal);

// The bands, after TarifeLaden: an entry counts only for the tariff it names.
// A file that cannot be read or has not the file's shape is kept under
// another name and the user told; every tariff then charges its flat price.
void TarifzeitenLaden();
// Writes the bands of the used slots; a missing file with nothing to hold is
// not created.
Gespeichert TarifzeitenSpeichern(Melden melden = Melden::Einmal);

// The monthly limits, after DatenLaden: an entry counts only for the user it
// names. A damaged file is kept under another name and the user told; no
// limit applies then.
void LimitsLaden();
// Writes the limits of the users in use; a missing file with nothing to hold
// is not created.
Gespeichert LimitsSpeichern(Melden melden = Melden::Einmal);

// Every file the settings change (Daten.kkd, Tarife.kkt and the side files
// that have something to hold) as one set, all or nothing: they never
// disagree. A failure names the file that stopped it and is told as
// DatenSpeichern tells it.
GemeinsamGespeichert EinstellungenSpeichern(Melden melden = Melden::Einmal);

// At start, before any data file is read: a set whose save was interrupted
// after its commit record was durable is finished; one interrupted before
// leaves the old files, and its temporary files are removed.
void SpeicherungVollenden();

// Called after every save that carried Daten.kkd, alone or in a set.
void DatenGespeichert();

// The journal of the running connection (Journal.h). A write that fails is
// not told: the booking itself is not at stake while the program runs.
Gespeichert JournalSchreiben(const Journal& j);
void JournalEntfernen();
// The journal found at start-up; nothing when there is none. One that cannot
// be read is kept as a copy, removed, and the user told.
std::optional<Journal> JournalLaden();
// Keeps the journal as a copy and removes it; the copy's path.
QString JournalAufbewahren();

// Data files beside a program that the user cannot write, found while the
// per-user folder `eigener` holds none yet: the user's own are copied there;
// those of another account are not (they may hold other people's bookings
// and password digests). What the user must be told, or empty.
QString DatenAusProgrammordner(const QString& programm, const QString& eigener);

QString DatenPfad();
QString TarifePfad();
QString TarifzeitenPfad();
QString LimitsPfad();
QString JournalPfad();
// The commit record of a set while its files are renamed.
QString SpeicherungPfad();

// Forgets which failures were already told and which copies were kept (for
// tests).
void DateienZuruecksetzen();

} // namespace kk
