#include "Zustand.h"

#include "Archiv.h"
#include "ArchivBenutzer.h"
#include "ArchivBetrieb.h"
#include "BenutzerVerwaltung.h"
#include "Monat.h"

#include <utility>

namespace kk {
namespace {

int angemeldet(int nr) {
    return nr >= 1 && nr <= static_cast<int>(kMaxBenutzer) ? nr : 1;
}

} // namespace

Zustand::Zustand(QObject* parent) : QObject(parent) {}

Zustand::~Zustand() = default;

void Zustand::ArchivSetzen(std::unique_ptr<Archiv> archiv) {
    archiv_ = std::move(archiv);
    // Users removed from Daten.kkd while the archive missed it (a stop
    // between the two saves): it follows before anything reads or writes.
    // Daten as loaded names the users as saved: the archive opens before
    // any change of users (after the main window shows, with the settings).
    if (archiv_)
        archiv_->beimOeffnen([this] { return BenutzerAbgleichen(*archiv_, BenutzerNamen(Daten)); });
}

void Zustand::KorrekturMelden() const {
    // The signal tells the windows; the state itself does not change.
    emit const_cast<Zustand*>(this)->korrigiert();
}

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

bool Zustand::MonatPruefen(double jetzt, QStringList* meldungen, std::vector<int>* geleert) {
    const int vorher = Angemeldeter().Monat;
    QStringList texte;
    const bool gewechselt = archiv_
                                ? MonatswechselMitArchiv(*archiv_, Daten, jetzt, AktiverBenutzer,
                                                         GebuehrAus(Tarife), texte, geleert)
                                : Monatswechsel(Daten, jetzt, AktiverBenutzer);
    if (meldungen) *meldungen << texte;
    if (!gewechselt) return false;
    if (Angemeldeter().Monat != vorher) emit monatGewechselt();
    return true;
}

void Zustand::VordergrundSetzen(bool oben) {
    Daten.ImVordergrund = oben ? 3 : 0;
    emit vordergrundGeaendert();
}

} // namespace kk
