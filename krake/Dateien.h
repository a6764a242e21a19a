#pragma once
// The only code that reads or writes Daten.kkd and Tarife.kkt.
#include "Bereinigung.h"

#include <QString>

namespace kk {

// Outcome of a save; the reason is a German text for the user.
struct Gespeichert {
    bool ok = true;
    QString grund;
};

// Whether a failed save tells the user itself (once, until a save works
// again) or leaves that to the caller, as the closing steps do.
enum class Melden { Einmal, Nicht };

void DatenLaden();
void TarifeLaden();
Gespeichert DatenSpeichern(Melden melden = Melden::Einmal);
Gespeichert TarifeSpeichern(Melden melden = Melden::Einmal);

QString DatenPfad();
QString TarifePfad();

// Forgets which failures were already told and which copies were kept (for
// tests).
void DateienZuruecksetzen();

} // namespace kk
