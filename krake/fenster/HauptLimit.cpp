// The monthly limit: its thresholds told by the desktop's notification
// service, else at the icon, else in a notice that does not stop the counter.
#include "Abrechnung.h"
#include "ArchivKorrekturen.h"
#include "Benachrichtigungen.h"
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
#include <QPointer>

namespace kk {

void TForm1::MonatslimitPruefen(double laufend, bool nachBuchung) {
    BenutzerLimit* eintrag = z_.Limits.fuer(z_.Daten, z_.AktiverBenutzer);
    const TBenutzer& benutzer = z_.Angemeldeter();
    // Month slot 0 belongs to no calendar month.
    if (!eintrag || benutzer.Monat < 1 || benutzer.Monat > 12) return;
    // What Label1 shows after a booking, plus the running connection.
    const double kosten = AngemeldeterMonatsbetrag(z_).gesamt + laufend;
    // The thresholds belong to the month the bookings go to, which is the
    // month of the last start even after midnight at a month's end.
    const int jahr = JahrDesMonats(plattform().uhr->jetzt(), benutzer.Monat);
    const LimitPruefung p =
        LimitPruefen(eintrag->limit, kosten, jahr, benutzer.Monat, eintrag->gemeldet);
    eintrag->gemeldet = p.gemeldet;
    if (TrayIcon1) TrayIcon1->SetAufmerksamkeit(p.gemeldet.stufe >= 100);
    if (!p.melden.empty()) {
        Benachrichtigungen* dienst = benachrichtigungen();
        // A bubble that no one can read (a StatusNotifierItem's without a
        // notification service) would count the warning as told.
        const LimitAusgabe a =
            LimitAusgeben(p.melden, kosten, eintrag->limit, dienst && dienst->verfuegbar(),
                          TrayIcon1 && TrayIcon1->BlaseLesbar());
        const QPointer<TForm1> fenster(this);
        for (qsizetype i = 0; i < a.meldungen.size(); ++i) {
            const QString& text = a.meldungen[i];
            if (a.weg == LimitWeg::Dienst)
                dienst->senden(Benachrichtigung{QApplication::applicationName(), text,
                                                a.kritisch.value(i),
                                                [fenster] {
                                                    if (fenster) fenster->KontoAusMeldung();
                                                }},
                               [fenster, text] {
                                   if (fenster) fenster->LimitOhneDienst(text);
                               });
            else
                LimitOhneDienst(text);
        }
    }
    // Saved with the booking, so a warning given is not given again after
    // the next start; a failure is told.
    if (nachBuchung) (void)LimitsSpeichern(z_);
}

void TForm1::KontoAusMeldung() {
    // With a dialog open (the account view too) the window only comes
    // forward: a second dialog over the first would wait inside it.
    const bool frei = angemeldet_ && !QApplication::activeModalWidget();
    NachVorne();
    if (frei) Konto1Click();
}

void TForm1::LimitOhneDienst(const QString& text) {
    if (!TrayIcon1 || !TrayIcon1->Meldung(QApplication::applicationName(), text))
        plattform().dialoge->hinweis(text);
}

} // namespace kk
