#pragma once
// The main program's own files: Daten.kkd, Tarife.kkt and the side files
// Tarifzeiten.json and Limits.json beside them. They are read and written
// through the file module (Datei.h) under the program's rules
// (Dateiaufsicht.h).
#include "Bereinigung.h"
#include "Dateiaufsicht.h"

#include <QString>

namespace kk {

class Zustand;

// Each reads into, or writes from, the program's state `z`. A save that
// carried Daten.kkd, alone or in a set, is told by z.datenGespeichert().
void DatenLaden(Zustand& z);
void TarifeLaden(Zustand& z);
Ergebnis DatenSpeichern(Zustand& z, Melden melden = Melden::Einmal);
Ergebnis TarifeSpeichern(const Zustand& z, Melden melden = Melden::Einmal);

// The bands, after TarifeLaden: an entry counts only for the tariff it names.
// A file that cannot be read or has not the file's shape is kept under
// another name and the user told; every tariff then charges its flat price.
void TarifzeitenLaden(Zustand& z);
// Writes the bands of the used slots; a missing file with nothing to hold is
// not created.
Ergebnis TarifzeitenSpeichern(const Zustand& z, Melden melden = Melden::Einmal);

// The monthly limits, after DatenLaden: an entry counts only for the user it
// names. A damaged file is kept under another name and the user told; no
// limit applies then.
void LimitsLaden(Zustand& z);
// Writes the limits of the users in use; a missing file with nothing to hold
// is not created.
Ergebnis LimitsSpeichern(const Zustand& z, Melden melden = Melden::Einmal);

// "Überwachte Verbindung" (Linkwahl.json). A missing file means dial-up links
// only, except in a new data folder (`neuerOrdner`: no account saved yet),
// which starts with "Automatisch" and writes it at once. A damaged file is
// kept under another name and the user told; dial-up links count then.
void LinkwahlLaden(Zustand& z, bool neuerOrdner);
// Written once the choice differs from dial-up only, or the file exists.
Ergebnis LinkwahlSpeichern(const Zustand& z, Melden melden = Melden::Einmal);

// Every file the settings change (Daten.kkd, Tarife.kkt and the side files
// that have something to hold) as one set, all or nothing: they never
// disagree. A failure names the file that stopped it and is told as
// DatenSpeichern tells it.
GemeinsamGespeichert EinstellungenSpeichern(Zustand& z, Melden melden = Melden::Einmal);

// At start, before any data file is read: a set whose save was interrupted
// after its commit record was durable is finished; one interrupted before
// leaves the old files, and its temporary files are removed.
void SpeicherungVollenden();

// Data files beside a program whose data lives in the per-user folder
// `eigener` (Datenort.h), found while that folder holds none yet: the
// user's own are copied there, a pending journal along with the account;
// those of another account are not (they may hold other people's bookings
// and password digests). What the user must be told, or empty.
QString DatenAusProgrammordner(const QString& programm, const QString& eigener);

QString DatenPfad();
QString TarifePfad();
QString TarifzeitenPfad();
QString LimitsPfad();
QString LinkwahlPfad();
QString JournalPfad();
// The commit record of a set while its files are renamed.
QString SpeicherungPfad();

} // namespace kk
