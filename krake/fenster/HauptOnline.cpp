// The online counter and the booking of a finished connection.
#include "Dateien.h"
#include "DatumZeit.h"
#include "Haupt.h"
#include "Seams.h"
#include "Texte.h"
#include "TrayIcon.h"
#include "Verbindung.h"
#include "Zustand.h"

#include <QCoreApplication>
#include <QLabel>
#include <QTimer>

namespace kk {

void TForm1::InternetDetect1Connect(QObject*) {
    if (geschlossen_) return;
    online_ = true;
    // Booked into the month in which it begins.
    MonatPruefen(false);
    verbindung_ = VerbindungBeginnen(plattform().uhr->jetzt(), plattform().uhr->monotonMs());
    JournalFortschreiben();
    ZaehlerStarten();
}

void TForm1::ZaehlerStarten() {
    Timer1->start();
    kostenText_.clear();
    zeitZaehler_.festhalten(ZeitLabel, QStringLiteral("00:00:00"));
    kostenZaehler_.festhalten(KostenLabel, QStringLiteral("0,00 DM"));
}

void TForm1::Timer1Timer() {
    VerbindungZaehlen(verbindung_, plattform().uhr->monotonMs());
    const QString zeit = ZeitText(verbindung_.vergangenMs / kMillisekundenProTag);
    if (kostenText_.isNull() || verbindung_.kosten != kostenWert_) {
        kostenWert_ = verbindung_.kosten;
        kostenText_ = GeldText(verbindung_.kosten);
    }
    kostenZaehler_.setzen(KostenLabel, kostenText_);
    zeitZaehler_.setzen(ZeitLabel, zeit);
    if (TrayIcon1) TrayIcon1->SetHint(zeit + QStringLiteral(" - ") + kostenText_);
    MonatslimitPruefen(verbindung_.kosten, false);
    if (verbindung_.vergangenMs - journalMs_ >= kJournalAbstandMs) JournalFortschreiben();
}

void TForm1::InternetDetect1Disconnect(QObject*) {
    if (geschlossen_ || !online_) return;
    const QString text = VerbindungBeenden();
    if (DatenSpeichern().ok) JournalEntfernen();
    MonatslimitPruefen(0, true);
    plattform().dialoge->nachricht(text);
}

QString TForm1::VerbindungBeenden() {
    online_ = false;
    Timer1->stop();
    InKraftSetzen(verbindung_);
    const Abschluss a =
        VerbindungAbschliessen(Daten, verbindung_, plattform().uhr->jetzt(),
                               plattform().uhr->monotonMs() - verbindung_.beginnMonoton);
    ZeitLabel->setText(ZeitText(a.dauer));
    KostenLabel->setText(GeldText(a.kosten));
    Zaehlerlabel::freigeben(ZeitLabel);
    Zaehlerlabel::freigeben(KostenLabel);
    Label1->setText(QStringLiteral("Diesen Monat: ") + GeldText(a.monatssumme));
    return a.meldung;
}

void TForm1::SystemBeenden() {
    systemEnde_ = true;
    if (online_ && !geschlossen_) VerbindungBeenden();
    // Already closing (a box of the closing steps waits): a second close()
    // would be ignored. Ending every wait lets the closing steps finish.
    if (geschlossen_)
        QCoreApplication::exit(0);
    else
        close();
}

} // namespace kk
