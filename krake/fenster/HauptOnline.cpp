// The online counter and the booking of a finished connection.
#include "Dateien.h"
#include "DatumZeit.h"
#include "Haupt.h"
#include "OnlineSymbol.h"
#include "Seams.h"
#include "Texte.h"
#include "TrayIcon.h"
#include "Verbindung.h"

#include <QApplication>
#include <QCoreApplication>
#include <QLabel>
#include <QTimer>

namespace kk {

void TForm1::InternetDetect1Connect(QObject*) {
    if (geschlossen_) return;
    // Booked into the month in which it begins.
    MonatPruefen(false);
    const LinkAngaben link = plattform().link->angaben();
    fuehrung_.beginnen(plattform().uhr->jetzt(), plattform().uhr->monotonMs(),
                       plattform().link->linkIndex(), plattform().uhr->bootId(), link);
    LinkZeigen(link);
    ZaehlerStarten();
    JournalMeldungZeigen();
}

void TForm1::JournalMeldungZeigen() {
    // Told after the tick: a box must not open inside it.
    if (const QString text = fuehrung_.meldungAbholen(); !text.isEmpty())
        QTimer::singleShot(0, this, [text] { plattform().dialoge->nachricht(text); });
}

void TForm1::ZaehlerStarten() {
    Timer1->start();
    if (TrayIcon1) {
        // Drawn at the first connection, not at start.
        if (onlineSymbol_.isNull()) onlineSymbol_ = OnlineSymbol();
        TrayIcon1->SetIcon(onlineSymbol_);
    }
    kostenText_.clear();
    zeitZaehler_.festhalten(ZeitLabel, QStringLiteral("00:00:00"));
    kostenZaehler_.festhalten(KostenLabel, MitEinheit(QStringLiteral("0,00")));
}

void TForm1::Timer1Timer() {
    if (!fuehrung_.online()) return;
    fuehrung_.zaehlen(plattform().uhr->monotonMs());
    const LaufendeVerbindung& v = fuehrung_.verbindung();
    const QString zeit = ZeitText(v.vergangenMs / kMillisekundenProTag);
    if (kostenText_.isNull() || v.kosten != kostenWert_) {
        kostenWert_ = v.kosten;
        kostenText_ = GeldText(v.kosten);
    }
    kostenZaehler_.setzen(KostenLabel, kostenText_);
    zeitZaehler_.setzen(ZeitLabel, zeit);
    if (TrayIcon1) TrayIcon1->SetHint(zeit + QStringLiteral(" - ") + kostenText_);
    MonatslimitPruefen(v.kosten, false);
    JournalMeldungZeigen();
}

void TForm1::InternetDetect1Disconnect(QObject*) {
    if (geschlossen_ || !fuehrung_.online()) return;
    const QString text = VerbindungBeenden();
    (void)fuehrung_.festschreiben(Melden::Einmal); // a failure is told
    MonatslimitPruefen(0, true);
    plattform().dialoge->nachricht(text);
}

QString TForm1::VerbindungBeenden() {
    Timer1->stop();
    if (TrayIcon1) TrayIcon1->SetIcon(QApplication::windowIcon());
    const Abschluss a = fuehrung_.beenden(plattform().uhr->jetzt(), plattform().uhr->monotonMs());
    ZeitLabel->setText(ZeitText(a.dauer));
    KostenLabel->setText(GeldText(a.kosten));
    Zaehlerlabel::freigeben(ZeitLabel);
    Zaehlerlabel::freigeben(KostenLabel);
    Label1->setText(QStringLiteral("Diesen Monat: ") + GeldText(a.monatssumme));
    LinkZeigen();
    return a.meldung;
}

void TForm1::SystemBeenden() {
    systemEnde_ = true;
    if (fuehrung_.online() && !geschlossen_) VerbindungBeenden();
    // Already closing (a box of the closing steps waits): a second close()
    // would be ignored. Ending every wait lets the closing steps finish.
    if (geschlossen_)
        QCoreApplication::exit(0);
    else
        close();
}

} // namespace kk
