#pragma once
// The tariff table: 99 slots that never move. A list line stands for the
// lowest-numbered slot whose name equals its text, so equal names act on the
// lower slot.
#include "Bereinigung.h"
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

// Why a field was refused.
struct TarifFeldFehler {
    enum class Art {
        KeineZahl,    // text that is not a number
        NichtEndlich, // "nan", "inf", "infinity"
        Negativ,
        ZuGross,
    };
    Art art = Art::KeineZahl;
    int feld = 0;    // 0 Preis, 1 Einwahl, 2 Grundgebuehr: the order they are read
    QString text;    // the field's text as typed
    QString meldung; // what the user is told
};

// Reads one amount field as the tariff fields are read: a finite number from 0
// up to `grenze`, with the regional decimal separator. `name` is the field's
// label and `einheit` its unit, both for the message.
std::optional<double> BetragLesen(const QString& text, const QString& name, double grenze,
                                  const QString& einheit, TarifFeldFehler* fehler);

// Reads all three fields with the regional decimal separator. Each must be a
// finite number from 0 up to its limit; otherwise nothing is returned and
// `fehler` describes the first field that is not.
std::optional<TarifWerte> TarifWerteLesen(const TarifEingabe& eingabe, TarifFeldFehler* fehler);

// "'text' ist kein gültiger Fließkommawert"
QString KeinFliesskommawert(const QString& text);

// Why a typed tariff name cannot be stored in slot `slot` (0 for a new
// tariff); empty when it can. Refused are an empty name, characters that
// Windows-1252 lacks and a name that another tariff already has (compared as
// stored, cut to 50 characters), because a list line stands for the lowest
// slot of its name. A slot keeping its own name is never refused, so a table
// that already holds equal names can still be edited.
QString TarifNameFehler(const TTarife& tarife, const QString& name, int slot);

// Stores name (cut to 50 characters) and values in one slot.
void TarifSchreiben(TTarif& tarif, const QString& name, const TarifWerte& werte);

void AlleTarifeLoeschen(TTarife& tarife);

} // namespace kk
