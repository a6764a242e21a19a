#include "Zustand.h"

#include "Monat.h"

namespace kk {
namespace {

int angemeldet(int nr) {
    return nr >= 1 && nr <= static_cast<int>(kMaxBenutzer) ? nr : 1;
}

} // namespace

Zustand::Zustand(QObject* parent) : QObject(parent) {}

void Zustand::TarifAktivieren(int t) {
    if (t >= 1 && t <= static_cast<int>(kMaxTarife)) {
        AktuellerTarif = Tarife.tarif(t);
        AktuelleZeiten = Tarifzeiten.zu(t);
    } else {
        AktuellerTarif = TTarif{};
        AktuelleZeiten = TarifZeiten{};
    }
    emit tarifGewechselt();
}

TBenutzer& Zustand::Angemeldeter() {
    return Daten.benutzer(angemeldet(AktiverBenutzer));
}

const TBenutzer& Zustand::Angemeldeter() const {
    return Daten.benutzer(angemeldet(AktiverBenutzer));
}

void Zustand::Anmelden(int nr) {
    AktiverBenutzer = static_cast<uint8_t>(nr);
    emit benutzerGewechselt();
}

bool Zustand::MonatPruefen(double jetzt) {
    const int vorher = Angemeldeter().Monat;
    if (!Monatswechsel(Daten, jetzt, AktiverBenutzer)) return false;
    if (Angemeldeter().Monat != vorher) emit monatGewechselt();
    return true;
}

void Zustand::VordergrundSetzen(bool oben) {
    Daten.ImVordergrund = oben ? 3 : 0;
    emit vordergrundGeaendert();
}

} // namespace kk
