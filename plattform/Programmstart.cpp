/*
 * Ends a start early with a text and an exit status, either because the command line asks for it
 * or because Qt gives up. Between AnzeigeFehlerAbfangen and AnzeigeFehlerFreigeben a fatal Qt
 * message is reported as a missing display, while other messages go on to the handler found
 * before.
 */
#include "Programmstart.h"

#include <QProcessEnvironment>
#include <QStringList>
#include <QtGlobal>

#include <unistd.h>

namespace kk {

namespace {

QtMessageHandler qtsMeldungen = nullptr;
const Programmtexte* waechterTexte = nullptr;

void meldungBeimAnfang(QtMsgType art, const QMessageLogContext& ort, const QString& text) {
    if (art == QtFatalMsg) {
        Ausgeben(stderr, KeineAnzeigeText(*waechterTexte));
        // Leaves before Qt can abort, and without running exit handlers.
        _exit(1);
    }
    if (qtsMeldungen)
        qtsMeldungen(art, ort, text);
    else
        Ausgeben(stderr, text + QLatin1Char('\n'));
}

} // namespace

void Ausgeben(std::FILE* wohin, const QString& text) {
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), wohin);
    // Needed before _exit, which does not empty the buffers of stdio.
    std::fflush(wohin);
}

std::optional<int> BefehlszeileAusfuehren(int argc, char* argv[], const QString& version,
                                          const Programmtexte& texte) {
    QStringList argumente;
    for (int i = 0; i < argc; ++i)
        argumente << QString::fromLocal8Bit(argv[i]);
    const Befehlszeile befehl =
        BefehlszeileLesen(argumente, QProcessEnvironment::systemEnvironment(), version, texte);
    if (befehl.art == Befehlszeile::Art::Starten) return std::nullopt;
    const bool gut =
        befehl.art == Befehlszeile::Art::Hilfe || befehl.art == Befehlszeile::Art::Version;
    Ausgeben(gut ? stdout : stderr, befehl.ausgabe);
    return befehl.ende;
}

void AnzeigeFehlerAbfangen(const Programmtexte& texte) {
    // Only the address is kept, so `texte` must outlive the guard; it is set before the handler
    // that reads it.
    waechterTexte = &texte;
    qtsMeldungen = qInstallMessageHandler(meldungBeimAnfang);
}

void AnzeigeFehlerFreigeben() {
    qInstallMessageHandler(qtsMeldungen);
}

} // namespace kk
