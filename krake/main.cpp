#include "Auswahldialoge.h"
#include "Befehlszeile.h"
#include "Benachrichtigungen.h"
#include "Dateien.h"
#include "Einzelinstanz.h"
#include "Haupt.h"
#include "Info.h"
#include "Konto.h"
#include "Plattform.h"
#include "PppLinkAbfrage.h"
#include "Settings.h"
#include "Signale.h"
#include "Stil.h"
#include "Symbol.h"
#include "Texte.h"

#include <QApplication>
#include <QTimer>
#include <QTranslator>

#include <cstdio>
#include <unistd.h>

using namespace kk;

namespace {

void ausgeben(FILE* wohin, const QString& text) {
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), wohin);
    std::fflush(wohin);
}

// While the application object is made: Qt ends a start whose display it
// cannot open (DISPLAY names no running server) with an abort; the user gets
// Qt's own warnings, then a German sentence and exit status 1.
QtMessageHandler qtsMeldungen = nullptr;
void meldungBeimAnfang(QtMsgType art, const QMessageLogContext& ort, const QString& text) {
    if (art == QtFatalMsg) {
        ausgeben(stderr, KeineAnzeigeText());
        _exit(1);
    }
    if (qtsMeldungen)
        qtsMeldungen(art, ort, text);
    else
        ausgeben(stderr, text + QLatin1Char('\n'));
}

} // namespace

int main(int argc, char* argv[]) {
    QStringList argumente;
    for (int i = 0; i < argc; ++i)
        argumente << QString::fromLocal8Bit(argv[i]);
    const Befehlszeile befehl = BefehlszeileLesen(
        argumente, QProcessEnvironment::systemEnvironment(), QStringLiteral(KK_VERSION));
    if (befehl.art != Befehlszeile::Art::Starten) {
        const bool gut =
            befehl.art == Befehlszeile::Art::Hilfe || befehl.art == Befehlszeile::Art::Version;
        ausgeben(gut ? stdout : stderr, befehl.ausgabe);
        return befehl.ende;
    }

    SignaleZurueckhalten();
    qtsMeldungen = qInstallMessageHandler(meldungBeimAnfang);
    QApplication app(argc, argv);
    qInstallMessageHandler(qtsMeldungen);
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
    PppLinkAbfrage link;
    DBusBenachrichtigungen dienst;
    benachrichtigungen() = &dienst;
    plattform().uhr = &uhr;
    plattform().link = &link;
    plattform().dialoge = &dialoge;
    plattform().oeffner = &oeffner;
    plattform().verzeichnis = &verzeichnis;
    auswahldialoge() = &auswahl;

    const auto sperre = EinzelinstanzSichern(verzeichnis.pfad());
    if (!sperre) return 0;

    Form1 = new TForm1;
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
    Form2 = new TForm2(Form1);
    Form3 = new TForm3(Form1);
    Form4 = new TForm4(Form1);
    Form1->Anzeigen();
    // Benchmark seam (bench/start.sh): end as the icon's "Beenden" does, with
    // no save, at the first event after the window was shown.
    if (qEnvironmentVariableIsSet("KK_NACH_START_ENDEN"))
        QTimer::singleShot(0, Form1, &TForm1::Beenden2Click);
    const int ergebnis = QApplication::exec();
    delete Form1;
    return ergebnis;
}
