#pragma once
// The main program's state: the records every window reads and changes in
// place. main() owns the one object for the whole run and hands it to each
// window; what other windows must show goes out as a signal.
#include "LimitsDatei.h"
#include "Records.h"
#include "Tageszeiten.h"

#include <QObject>

#include <cstdint>

namespace kk {

class Zustand : public QObject {
    Q_OBJECT
public:
    explicit Zustand(QObject* parent = nullptr);

    TDaten Daten;                   // the account record
    TTarife Tarife;                 // the tariff record
    uint8_t AktiverBenutzer = 1;    // the signed-in user, 1..4
    TTarif AktuellerTarif;          // copy of the tariff in force
    TarifzeitenTabelle Tarifzeiten; // bands of every slot
    TarifZeiten AktuelleZeiten;     // copy of the bands of the tariff in force
    LimitTabelle Limits;            // the users' monthly limits

    // Makes tariff slot t (1..99) with its bands the tariff in force; t = 0
    // (or out of range) gives an empty name, zero values and no bands.
    void TarifAktivieren(int t);

    // The signed-in user's record.
    TBenutzer& Angemeldeter();
    const TBenutzer& Angemeldeter() const;

    // Signs user nr in, also the one signed in already: the windows show that
    // user from a fresh counter.
    void Anmelden(int nr);

    // The month change for the signed-in user at `jetzt` (Monat.h); false
    // when the clock stands before the newest booking.
    bool MonatPruefen(double jetzt);

    // "Immer im Vordergrund" on or off.
    void VordergrundSetzen(bool oben);

signals:
    void benutzerGewechselt();
    void tarifGewechselt();
    void monatGewechselt();
    void vordergrundGeaendert();
    // A save carried Daten.kkd with every booking made so far.
    void datenGespeichert();
};

} // namespace kk
