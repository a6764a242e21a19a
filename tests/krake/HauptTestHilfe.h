#pragma once
// The main window on the test seams: its records, the link poll and the
// counter's clock.
#include "Codec.h"
#include "DateiTestHilfe.h"
#include "Haupt.h"
#include "IntDetect.h"

#include <QCoreApplication>
#include <QString>

#include <memory>

namespace kk::test {

// Writes the records as the files the program finds.
inline void DateienAblegen(const TDaten& d, const TTarife& t) {
    schreiben(DatenPfad(), kodiereDaten(d));
    schreiben(TarifePfad(), kodiereTarife(t));
}

// Anna, the only user, booking into March on tariff 2 "Abend"; the test sets
// the tariff's prices.
inline void AnnaMitAbend(TDaten& d, TTarife& t) {
    d.Anzahl = 1;
    d.Startbenutzer = 1;
    d.benutzer(1).Name.setzeText("Anna");
    d.benutzer(1).Monat = 3;
    d.benutzer(1).Tarif = 2;
    t.tarif(2).Name.setzeText("Abend");
}

// The files of AnnaMitAbend, with these prices of "Abend".
inline void AnnaMitAbendAblegen(double preis, double einwahl) {
    auto d = std::make_unique<TDaten>();
    auto t = std::make_unique<TTarife>();
    AnnaMitAbend(*d, *t);
    t->tarif(2).Preis = preis;
    t->tarif(2).Einwahl = einwahl;
    DateienAblegen(*d, *t);
}

class HauptFenster : public FrischeDateien {
protected:
    std::unique_ptr<TForm1> form;

    // The window is created, not started: the test lays down the files first.
    void anfangen(double wand) {
        FrischeDateien::anfangen();
        p->uhr.wand = wand;
        form = std::make_unique<TForm1>(*z);
    }
    void aufhoeren() {
        form.reset();
        FrischeDateien::aufhoeren();
    }
    // The detector's poll sees the link up with `ip`, or down when it is empty.
    void pollen(const QString& ip) {
        p->link.ip = ip;
        form->InternetDetect1->Poll(nullptr);
        QCoreApplication::sendPostedEvents();
    }
    void verbinden() { pollen(QStringLiteral("192.0.2.1")); }
    void trennen() { pollen(QString()); }
    // Moves both clocks on and lets the counter tick.
    void weiter(qint64 ms) {
        p->uhr.weiter(ms);
        form->Timer1Timer();
    }
};

} // namespace kk::test
