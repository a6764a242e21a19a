#pragma once
// The tariff table: 99 slots that never move. A list line stands for the
// lowest-numbered slot whose name equals its text, so equal names act on the
// lower slot.
#include "Records.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace kk {

QString TarifName(const TTarif& tarif);

// Names of the used slots in ascending slot order.
QStringList TarifNamen(const TTarife& tarife);

// Row of slot t in TarifNamen; -1 when t is 0, out of range or free.
int TarifZeile(const TTarife& tarife, int t);

// Lowest slot whose name equals the text exactly; 0 when there is none.
int TarifVonZeile(const TTarife& tarife, const QString& text);

// Lowest free slot; 0 when all 99 are used.
int FreierTarif(const TTarife& tarife);

struct TarifWerte {
    double preis = 0;        // Pf per minute
    double einwahl = 0;      // Pf per dial-in
    double grundgebuehr = 0; // DM per month
};

// The three number fields as typed, in the order they are read.
struct TarifEingabe {
    QString preis;
    QString einwahl;
    QString grundgebuehr;
};

// Reads all three fields with the regional decimal separator. When one is not
// a number, nothing is returned and `fehlerhaft` gets the text of the first
// such field.
std::optional<TarifWerte> TarifWerteLesen(const TarifEingabe& eingabe, QString* fehlerhaft);

// "'text' ist kein gültiger Fließkommawert"
QString KeinFliesskommawert(const QString& text);

// Stores name (cut to 50 characters) and values in one slot.
void TarifSchreiben(TTarif& tarif, const QString& name, const TarifWerte& werte);

void AlleTarifeLoeschen(TTarife& tarife);

} // namespace kk
