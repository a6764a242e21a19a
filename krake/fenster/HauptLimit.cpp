// The monthly limit: its thresholds told at the icon, or in a notice that
// does not stop the counter where there is no notification area.
#include "Abrechnung.h"
#include "Dateien.h"
#include "Haupt.h"
#include "Monat.h"
#include "Monatsbericht.h"
#include "Monatslimit.h"
#include "Seams.h"
#include "Texte.h"
#include "TrayIcon.h"
#include "Zustand.h"

#include <QApplication>

namespace kk {

void TForm1::MonatslimitPruefen(double laufend, bool nachBuchung) {
    BenutzerLimit* eintrag = Limits.fuer(Daten, AktiverBenutzer);
    const TBenutzer& benutzer = Angemeldeter();
    // Month slot 0 belongs to no calendar month.
    if (!eintrag || benutzer.Monat < 1 || benutzer.Monat > 12) return;
    // What Label1 shows after a booking, plus the running connection.
    const double kosten =
        AufPfennig(Monatssumme(benutzer.Monate.at(benutzer.Monat)) + AktuellerTarif.Grundgebuehr) +
        laufend;
    // The thresholds belong to the month the bookings go to, which is the
    // month of the last start even after midnight at a month's end.
    const int jahr = JahrDesMonats(plattform().uhr->jetzt(), benutzer.Monat);
    const LimitPruefung p =
        LimitPruefen(eintrag->limit, kosten, jahr, benutzer.Monat, eintrag->gemeldet);
    eintrag->gemeldet = p.gemeldet;
    for (const int schwelle : p.melden) {
        const QString text = LimitMeldung(schwelle, kosten, eintrag->limit);
        if (!TrayIcon1 || !TrayIcon1->Meldung(QApplication::applicationName(), text))
            plattform().dialoge->hinweis(text);
    }
    // Saved with the booking, so a warning given is not given again after
    // the next start.
    if (nachBuchung) LimitsSpeichern();
}

} // namespace kk
