#pragma once
// The only code that reads or writes Daten.kkd and Tarife.kkt.
#include <QString>

namespace kk {

void DatenLaden();
void TarifeLaden();
void DatenSpeichern();
void TarifeSpeichern();

QString DatenPfad();
QString TarifePfad();

// Brings values the program never writes into range after a load.
void DatenBereinigen();

// Forgets which failures were already told (for tests).
void DateienZuruecksetzen();

} // namespace kk
