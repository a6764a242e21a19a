/*
 * Works on the tariff table, whose slots are numbered from 1, and translates between slots and the
 * rows of a list that leaves out free slots. The searches run upwards and stop at the first match,
 * with 0 meaning no slot. Typed values are parsed completely before a separate step stores them in
 * a slot.
 */
#include "TarifVerwaltung.h"

#include "Texte.h"

namespace kk {

QString TarifName(const TTarif& tarif) {
    return QString::fromStdString(tarif.Name.text());
}

QStringList TarifNamen(const TTarife& tarife) {
    QStringList namen;
    for (const TTarif& t : tarife.Tarife)
        if (!t.frei()) namen << TarifName(t);
    return namen;
}

// The row is the number of used slots below t. With slots 1, 3 and 4 used, slot 4 gives row 2,
// because slot 2 is skipped.
int TarifZeile(const TTarife& tarife, int t) {
    if (t < 1 || t > static_cast<int>(kMaxTarife) || tarife.tarif(t).frei()) return -1;
    int zeile = 0;
    for (int i = 1; i < t; ++i)
        if (!tarife.tarif(i).frei()) ++zeile;
    return zeile;
}

int TarifVonZeile(const TTarife& tarife, const QString& text) {
    for (int i = 1; i <= static_cast<int>(kMaxTarife); ++i)
        if (TarifName(tarife.tarif(i)) == text) return i;
    return 0;
}

int FreierTarif(const TTarife& tarife) {
    for (int i = 1; i <= static_cast<int>(kMaxTarife); ++i)
        if (tarife.tarif(i).frei()) return i;
    return 0;
}

std::optional<TarifWerte> TarifWerteLesen(const TarifEingabe& eingabe, QString* fehlerhaft) {
    TarifWerte werte;
    const std::pair<const QString*, double*> felder[] = {
        {&eingabe.preis, &werte.preis},
        {&eingabe.einwahl, &werte.einwahl},
        {&eingabe.grundgebuehr, &werte.grundgebuehr}};
    // Stops at the first field that does not parse, so a caller never receives a partly filled
    // result.
    for (const auto& [text, ziel] : felder) {
        const auto wert = ZahlLesen(*text);
        if (!wert) {
            if (fehlerhaft) *fehlerhaft = *text;
            return std::nullopt;
        }
        *ziel = *wert;
    }
    return werte;
}

QString KeinFliesskommawert(const QString& text) {
    return QStringLiteral("'%1' ist kein gültiger Fließkommawert").arg(text);
}

void TarifSchreiben(TTarif& tarif, const QString& name, const TarifWerte& werte) {
    tarif.Name.setzeText(name.toStdString());
    tarif.Preis = werte.preis;
    tarif.Einwahl = werte.einwahl;
    tarif.Grundgebuehr = werte.grundgebuehr;
}

// Empties each slot in place, so the slot numbers stay as they are.
void AlleTarifeLoeschen(TTarife& tarife) {
    for (TTarif& t : tarife.Tarife)
        t.leeren();
}

} // namespace kk
