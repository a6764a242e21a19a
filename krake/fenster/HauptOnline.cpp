// The online counter and the booking of a finished connection.
#include "Abrechnung.h"
#include "Dateien.h"
#include "DatumZeit.h"
#include "Haupt.h"
#include "Seams.h"
#include "Tageszeiten.h"
#include "Texte.h"
#include "TrayIcon.h"
#include "Zustand.h"

#include <QLabel>
#include <QTimer>

namespace kk {

double Beginn = 0;
double Ende = 0;
double Onlinedauer = 0;
double Onlinekosten = 0;
qint64 BeginnMonoton = 0;

namespace {

double vergangeneTage(qint64 ms) {
    return static_cast<double>(ms) / kMillisekundenProTag;
}

qint64 vergangeneMs() {
    return plattform().uhr->monotonMs() - BeginnMonoton;
}

} // namespace

void TForm1::InternetDetect1Connect(QObject*) {
    if (geschlossen_) return;
    online_ = true;
    Beginn = plattform().uhr->jetzt();
    BeginnMonoton = plattform().uhr->monotonMs();
    Timer1->start();
    Onlinekosten = 0;
    kostenText_.clear();
    zeitZaehler_.festhalten(ZeitLabel, QStringLiteral("00:00:00"));
    kostenZaehler_.festhalten(KostenLabel, QStringLiteral("0,00 DM"));
}

void TForm1::Timer1Timer() {
    // Worked out afresh from the start, so a late or missed tick changes nothing.
    const qint64 ms = vergangeneMs();
    // The system time zone is read from disk each time: only bands need it.
    const QTimeZone zone = AktuelleZeiten.hatZeiten() ? QTimeZone::systemTimeZone() : QTimeZone();
    Onlinekosten = Verbindungskosten(ms, AktuellerTarif, AktuelleZeiten, Beginn, zone);
    const QString zeit = ZeitText(vergangeneTage(ms));
    if (kostenText_.isNull() || Onlinekosten != kostenWert_) {
        kostenWert_ = Onlinekosten;
        kostenText_ = GeldText(Onlinekosten);
    }
    kostenZaehler_.setzen(KostenLabel, kostenText_);
    zeitZaehler_.setzen(ZeitLabel, zeit);
    if (TrayIcon1) TrayIcon1->SetHint(zeit + QStringLiteral(" - ") + kostenText_);
    MonatslimitPruefen(Onlinekosten, false);
}

void TForm1::InternetDetect1Disconnect(QObject*) {
    if (geschlossen_ || !online_) return;
    const QString text = VerbindungAbschliessen();
    DatenSpeichern();
    MonatslimitPruefen(0, true);
    plattform().dialoge->nachricht(text);
}

QString TForm1::VerbindungAbschliessen() {
    online_ = false;
    Timer1->stop();
    Ende = plattform().uhr->jetzt();
    Onlinedauer = vergangeneTage(vergangeneMs());
    ZeitLabel->setText(ZeitText(Onlinedauer));
    KostenLabel->setText(GeldText(Onlinekosten));
    Zaehlerlabel::freigeben(ZeitLabel);
    Zaehlerlabel::freigeben(KostenLabel);

    TBenutzer& benutzer = Angemeldeter();
    TMonat& slot = benutzer.Monate.at(benutzer.Monat);
    const Buchung buchung = VerbindungBuchen(slot, AktuellerTarif, Onlinekosten, Onlinedauer, Ende);
    const double monat = AufPfennig(Monatssumme(slot) + AktuellerTarif.Grundgebuehr);
    Label1->setText(QStringLiteral("Diesen Monat: ") + GeldText(monat));

    // The text is made before the wait: a connection booked while the box is
    // open changes the running values.
    QString text = QStringLiteral("Die Verbindung kostete: ") + GeldText(Onlinekosten);
    if (buchung.listeVoll())
        text += QStringLiteral("\nDie Verbindungsliste dieses Monats ist voll (600 Einträge). Die "
                               "Verbindung wurde nur in die Monatssummen übernommen.");
    return text;
}

void TForm1::SystemBeenden() {
    systemEnde_ = true;
    if (online_ && !geschlossen_) {
        Timer1Timer(); // the cost as of this moment
        VerbindungAbschliessen();
    }
    close();
}

} // namespace kk
