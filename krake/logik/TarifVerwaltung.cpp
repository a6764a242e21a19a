/*
 * Looks up, checks and writes the entries of the fixed tariff table. Slots count from 1, list rows
 * from 0, and 0 as a slot stands for none or for a new tariff. Typed text passes TarifNameFehler
 * and TarifWerteLesen before TarifSchreiben, which checks nothing itself. The amount reader
 * reports the reason of a refusal through TarifFeldFehler and leaves the target values to its
 * caller.
 */
#include "TarifVerwaltung.h"

#include "Namen.h"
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

// The row is the number of used slots below t: with slots 1, 2 and 5 in use, slot 5 is row 2. The
// range is tested first, so tarif() is not asked for a slot outside 1 to kMaxTarife.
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

namespace {

// "nan", "inf" and "infinity" in any case, with or without sign.
bool nichtEndlichesWort(const QString& text) {
    QString wort = text.trimmed().toLower();
    // One sign is taken off, so "--inf" is not such a word and is refused as text that is no
    // number.
    if (wort.startsWith(QLatin1Char('+')) || wort.startsWith(QLatin1Char('-'))) wort.remove(0, 1);
    return wort == QLatin1String("nan") || wort == QLatin1String("inf") ||
           wort == QLatin1String("infinity");
}

struct Feld {
    // Both pointers refer to the input and the result of TarifWerteLesen, so a Feld must not
    // outlive that call.
    const QString* text;
    double* ziel;
    const char* name; // as labelled on the entry page
    double grenze;
    QString einheit;
};

} // namespace

std::optional<double> BetragLesen(const QString& text, const QString& name, double grenze,
                                  const QString& einheit, TarifFeldFehler* fehler) {
    const auto wert = ZahlLesen(text);
    TarifFeldFehler grund;
    grund.text = text;
    // Both arguments go in with one arg() call, so a "%2" typed by the user is not taken for a
    // place marker.
    const QString wo = QStringLiteral("Der Wert '%1' bei \"%2\"").arg(text.trimmed(), name);
    // ZahlLesen refuses these words as well. They must be tested before the missing number, or
    // they would be reported as KeineZahl.
    if (nichtEndlichesWort(text)) {
        grund.art = TarifFeldFehler::Art::NichtEndlich;
        grund.meldung = wo + QStringLiteral(" ist keine Zahl. Bitte geben Sie einen Betrag ein.");
    } else if (!wert) {
        grund.art = TarifFeldFehler::Art::KeineZahl;
        grund.meldung = KeinFliesskommawert(text);
    } else if (*wert < 0) {
        grund.art = TarifFeldFehler::Art::Negativ;
        grund.meldung = wo + QStringLiteral(" ist negativ. Bitte geben Sie einen Betrag von 0 "
                                            "oder mehr ein.");
    } else if (*wert > grenze) {
        // The limit itself is accepted, as is 0.
        grund.art = TarifFeldFehler::Art::ZuGross;
        grund.meldung = wo + QStringLiteral(" ist zu groß. Erlaubt sind höchstens %1 %2.")
                                 .arg(ZahlText(grenze), einheit);
    } else {
        return wert;
    }
    // A success returns earlier and leaves `fehler` untouched. The whole struct is replaced here,
    // with feld at 0.
    if (fehler) *fehler = grund;
    return std::nullopt;
}

std::optional<TarifWerte> TarifWerteLesen(const TarifEingabe& eingabe, TarifFeldFehler* fehler) {
    TarifWerte werte;
    const Feld felder[] = {
        {&eingabe.preis, &werte.preis, "Preis / Minute", kMaxPfennig, Kleingeldeinheit()},
        {&eingabe.einwahl, &werte.einwahl, "Einwahlkosten", kMaxPfennig, Kleingeldeinheit()},
        {&eingabe.grundgebuehr, &werte.grundgebuehr, "Grundgebühr / Monat", kMaxGrundgebuehr,
         Geldeinheit()}};
    for (int i = 0; i < 3; ++i) {
        const Feld& f = felder[i];
        const auto wert =
            BetragLesen(*f.text, QString::fromUtf8(f.name), f.grenze, f.einheit, fehler);
        if (!wert) {
            // Set after BetragLesen, which has just overwritten the struct and does not know the
            // field's index.
            if (fehler) fehler->feld = i;
            return std::nullopt;
        }
        *f.ziel = *wert;
    }
    return werte;
}

QString KeinFliesskommawert(const QString& text) {
    return QStringLiteral("'%1' ist kein gültiger Fließkommawert").arg(text);
}

QString TarifNameFehler(const TTarife& tarife, const QString& name, int slot) {
    // The lambda answers whether a name is taken. With "A" in slots 2 and 5, slot 5 may keep "A"
    // although TarifVonZeile finds slot 2.
    return NamensFehler(name, QStringLiteral("Der Tarif"), [&](const QString& g) {
        // Keeping its own name is no clash, also where a file holds two.
        const bool eigenerName = slot != 0 && TarifName(tarife.tarif(slot)) == g;
        return !eigenerName && TarifVonZeile(tarife, g) != 0;
    });
}

// Expects a name and values that were checked before.
void TarifSchreiben(TTarif& tarif, const QString& name, const TarifWerte& werte) {
    tarif.Name.setzeText(name.toStdString());
    tarif.Preis = werte.preis;
    tarif.Einwahl = werte.einwahl;
    tarif.Grundgebuehr = werte.grundgebuehr;
}

void AlleTarifeLoeschen(TTarife& tarife) {
    for (TTarif& t : tarife.Tarife)
        t.leeren();
}

} // namespace kk
