#include "ArchivBetrieb.h"
#include "Auswahldialoge.h"
#include "Befehlszeile.h"
#include "Benachrichtigungen.h"
#include "Dateien.h"
#include "Datenverzeichnis.h"
#include "Einzelinstanz.h"
#include "Haupt.h"
#include "Info.h"
#include "Konto.h"
#include "Plattform.h"
#include "Programmstart.h"
#include "Settings.h"
#include "Signale.h"
#include "Stil.h"
#include "Symbol.h"
#include "SystemLinkAbfrage.h"
#include "Texte.h"
#include "Zustand.h"

#include <QApplication>
#include <QTimer>
#include <QTranslator>

#include <memory>

using namespace kk;

int main(int argc, char* argv[]) {
    if (const auto ende =
            BefehlszeileAusfuehren(argc, argv, QStringLiteral(KK_VERSION), KrakeTexte()))
        return *ende;

    SignaleZurueckhalten();
    AnzeigeFehlerAbfangen(KrakeTexte());
    QApplication app(argc, argv);
    AnzeigeFehlerFreigeben();
    QApplication::setApplicationName(QStringLiteral("Kostenkrake"));
    QApplication::setQuitOnLastWindowClosed(false);
    QApplication::setStyle(new KrakenStil(QApplication::style()->name()));
    QApplication::setWindowIcon(ProgrammSymbol());
    // The installed menu entry's name: a Wayland desktop matches the window to it.
    QGuiApplication::setDesktopFileName(QStringLiteral("de.kostenkrake.Kostenkrake"));

    GebietsschemaFestlegen();
    QTranslator qtDeutsch;
    if (QtDeutschLaden(qtDeutsch)) QApplication::installTranslator(&qtDeutsch);

    SystemUhr uhr;
    QtDialoge dialoge;
    QtAuswahldialoge auswahl;
    DesktopLinkOeffner oeffner;
    ProgrammDatenVerzeichnis verzeichnis;
    DBusBenachrichtigungen dienst;
    benachrichtigungen() = &dienst;
    plattform().uhr = &uhr;
    plattform().dialoge = &dialoge;
    plattform().oeffner = &oeffner;
    plattform().verzeichnis = &verzeichnis;
    auswahldialoge() = &auswahl;

    qint64 laufend = 0;
    const auto sperre = EinzelinstanzSichern(verzeichnis.pfad(), &laufend);
    if (!sperre) {
        Ausgeben(stderr, UebergabeText(laufend, verzeichnis.pfad()));
        return 0;
    }

    // The program's records, for the whole run; the windows change them in place.
    // (On the heap: the account record is large.)
    const auto zustand = std::make_unique<Zustand>();
    // Opened at its first use, not here: an ordinary start does not pay for it.
    zustand->ArchivSetzen(std::make_unique<Archiv>(ArchivPfadBei(DatenPfad())));
    // Counts the link that "Überwachte Verbindung" chooses, as it is set now.
    SystemLinkAbfrage link([z = zustand.get()] { return z->Verbindungswahl; });
    plattform().link = &link;
    linkUebersicht() = &link;
    Form1 = new TForm1(*zustand);
    Signale signale(
        [] {
            if (Form1) Form1->SystemBeenden();
        },
        [] {
            if (Form1) Form1->NachVorne();
        });
    QObject::connect(&app, &QGuiApplication::commitDataRequest, [] {
        if (Form1) Form1->SystemBeenden();
    });
    // A signal during start-up closes the window before the message loop runs.
    if (!Form1->FormCreate() || Form1->Geschlossen()) {
        delete Form1;
        return 0;
    }
    Form2 = new TForm2(*zustand, Form1);
    Form3 = new TForm3(Form1);
    Form4 = new TForm4(*zustand, Form1);
    Form1->Anzeigen();
    // Benchmark seam (bench/start.sh): end as the icon's "Beenden" does, with
    // no save, at the first event after the window was shown.
    if (qEnvironmentVariableIsSet("KK_NACH_START_ENDEN"))
        QTimer::singleShot(0, Form1, &TForm1::Beenden2Click);
    const int ergebnis = QApplication::exec();
    delete Form1;
    return ergebnis;
}
