#pragma once
// The main program's state: the records every window reads and changes in
// place. main() owns the one object for the whole run and hands it to each
// window; what other windows must show goes out as a signal.
#include "Dateiaufsicht.h"
#include "LimitsDatei.h"
#include "Linkwahl.h"
#include "Records.h"
#include "Tageszeiten.h"

#include <QObject>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <vector>

namespace kk {

class Archiv;

class Zustand : public QObject {
    Q_OBJECT
public:
    explicit Zustand(QObject* parent = nullptr);
    ~Zustand() override;

    TDaten Daten;                   // the account record
    TTarife Tarife;                 // the tariff record
    uint8_t AktiverBenutzer = 1;    // the signed-in user, 1..4
    TTarif AktuellerTarif;          // copy of the tariff in force
    TarifzeitenTabelle Tarifzeiten; // bands of every slot
    TarifZeiten AktuelleZeiten;     // copy of the bands of the tariff in force
    LimitTabelle Limits;            // the users' monthly limits
    Linkwahl Verbindungswahl;       // "Überwachte Verbindung", one per installation
    // What the program has seen and told of its files; a save of records
    // that it may not change still remembers that.
    mutable Dateiaufsicht Aufsicht;

    // Makes tariff slot t (1..99) with its bands the tariff in force; t = 0
    // (or out of range) gives an empty name, zero values and no bands.
    void TarifAktivieren(int t);

    // The signed-in user's record.
    TBenutzer& Angemeldeter();
    const TBenutzer& Angemeldeter() const;

    // Signs user nr in, also the one signed in already: the windows show that
    // user from a fresh counter.
    void Anmelden(int nr);

    // The month change for the signed-in user at `jetzt` (Monat.h), with the
    // archive where there is one (ArchivBetrieb.h); false when the clock
    // stands before the newest booking. What the user must be told is added
    // to `meldungen`, the users whose slot was cleared to `geleert`.
    bool MonatPruefen(double jetzt, QStringList* meldungen = nullptr,
                      std::vector<int>* geleert = nullptr);

    // "Immer im Vordergrund" on or off.
    void VordergrundSetzen(bool oben);

    // The archive beside Daten.kkd, opened at its first use; none where the
    // program runs without one. A handle to a file rather than a record, so
    // a window that only reads the records may still write to it.
    Archiv* archiv() const { return archiv_.get(); }
    // Makes `archiv` (or none) the program's archive.
    void ArchivSetzen(std::unique_ptr<Archiv> archiv);
    // A booking was corrected in the archive: every month figure changes.
    // Const as archiv(): the records stay as they are.
    void KorrekturMelden() const;

signals:
    void benutzerGewechselt();
    void tarifGewechselt();
    void monatGewechselt();
    void vordergrundGeaendert();
    void korrigiert();
    // A save carried Daten.kkd with every booking made so far.
    void datenGespeichert();

private:
    std::unique_ptr<Archiv> archiv_;
};

} // namespace kk
