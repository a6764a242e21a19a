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
#include <QLoggingCategory>
#include <QTimer>

namespace kk {

namespace {
// Off unless QT_LOGGING_RULES="kk.zaehler.debug=true": which counters each
// step of a connection read.
Q_LOGGING_CATEGORY(zaehlerLog, "kk.zaehler", QtWarningMsg)
} // namespace

std::optional<Volumen> TForm1::Zaehlerstand(const char* wann) {
    const std::optional<Volumen> z = plattform().link->zaehler(zaehlLink_);
    if (z)
        qCDebug(zaehlerLog, "%s link %d runter %llu hoch %llu", wann, zaehlLink_,
                static_cast<unsigned long long>(z->runter),
                static_cast<unsigned long long>(z->hoch));
    else
        qCDebug(zaehlerLog, "%s link %d ohne Zaehler", wann, zaehlLink_);
    return z;
}

void TForm1::InternetDetect1Connect(QObject*) {
    if (geschlossen_) return;
    // Booked into the month in which it begins.
    MonatPruefen(false);
    zaehlLink_ = plattform().link->linkIndex();
    const LinkAngaben link = plattform().link->angaben();
    fuehrung_.beginnen(plattform().uhr->jetzt(), plattform().uhr->monotonMs(), zaehlLink_,
                       plattform().uhr->bootId(), link, Zaehlerstand("Beginn"));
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
    if (const auto v = fuehrung_.volumen())
        volumenZaehler_.festhalten(VolumenLabel, VolumenText(*v));
    VolumenLabel->setVisible(fuehrung_.volumen().has_value());
}

QString TForm1::VolumenZeigen() {
    const std::optional<Volumen> v = fuehrung_.volumen();
    if (!v) return QString();
    const QString text = VolumenText(*v);
    volumenZaehler_.setzen(VolumenLabel, text);
    // A switch of user clears the labels; the next tick shows them again.
    if (VolumenLabel->isHidden()) VolumenLabel->show();
    return text;
}

void TForm1::LinkNeuBegonnen() {
    // Booked up to its last counters; the new connection starts at once, so
    // no second goes uncounted while the message waits.
    const QString text = VerbindungBeenden();
    (void)fuehrung_.festschreiben(Melden::Einmal); // a failure is told
    MonatslimitPruefen(0, true);
    InternetDetect1Connect(nullptr);
    plattform().dialoge->nachricht(text);
}

void TForm1::Timer1Timer() {
    if (!fuehrung_.online()) return;
    fuehrung_.zaehlen(plattform().uhr->monotonMs(), Zaehlerstand("Takt"));
    if (fuehrung_.zaehlerZurueck()) {
        LinkNeuBegonnen();
        return;
    }
    const LaufendeVerbindung& v = fuehrung_.verbindung();
    const QString zeit = ZeitText(v.vergangenMs / kMillisekundenProTag);
    if (kostenText_.isNull() || v.kosten != kostenWert_) {
        kostenWert_ = v.kosten;
        kostenText_ = GeldText(v.kosten);
    }
    kostenZaehler_.setzen(KostenLabel, kostenText_);
    zeitZaehler_.setzen(ZeitLabel, zeit);
    const QString volumen = VolumenZeigen();
    if (TrayIcon1)
        TrayIcon1->SetHint(zeit + QStringLiteral(" - ") + kostenText_ +
                           (volumen.isEmpty() ? QString() : QStringLiteral(" - ") + volumen));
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
    // The final counters: a link that has just gone still answers with them.
    const Abschluss a = fuehrung_.beenden(plattform().uhr->jetzt(), plattform().uhr->monotonMs(),
                                          Zaehlerstand("Ende"));
    ZeitLabel->setText(ZeitText(a.dauer));
    KostenLabel->setText(GeldText(a.kosten));
    // The booked volume stays in view, as time and cost do.
    if (a.volumen) VolumenLabel->setText(VolumenText(*a.volumen));
    Zaehlerlabel::freigeben(ZeitLabel);
    Zaehlerlabel::freigeben(KostenLabel);
    Zaehlerlabel::freigeben(VolumenLabel);
    MonatssummeZeigen();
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
