/*
 * Decides from the arguments and the environment alone whether a start may go on, and otherwise
 * returns the text and exit status to end with; printing is left to the caller. One walk over the
 * arguments compares the options with a table: a fault ends it at once with status 2, while
 * requests for help or version are only noted and answered afterwards. The search for a display
 * comes last, so that both requests work without one.
 */
#include "Befehlszeile.h"

#include <QFileInfo>

#include <array>

namespace kk {

namespace {

// With mitWert the value is the following argument, which has to be passed over so that it is not
// read as an option.
struct QtOption {
    const char* name;
    bool mitWert;
};

// The options QGuiApplication, QApplication and the xcb platform read and
// remove from the command line; "--name" works as "-name" for each.
constexpr std::array<QtOption, 23> kQtOptionen{{
    {"platform", true},        {"platformpluginpath", true},
    {"platformtheme", true},   {"plugin", true},
    {"qwindowgeometry", true}, {"geometry", true},
    {"qwindowtitle", true},    {"title", true},
    {"qwindowicon", true},     {"icon", true},
    {"reverse", false},        {"session", true},
    {"style", true},           {"stylesheet", true},
    {"widgetcount", false},    {"testability", false},
    {"display", true},         {"name", true},
    {"sync", false},           {"nograb", false},
    {"dograb", false},         {"qdevel", false},
    {"qdebug", false},
}};

// Expects the name without dashes or "=value"; the comparison is exact, so "Style" is unknown and
// gives null.
const QtOption* qtOption(const QString& name) {
    for (const QtOption& o : kQtOptionen)
        if (name == QLatin1String(o.name)) return &o;
    return nullptr;
}

QString hilfe(const QString& programm, const Programmtexte& texte) {
    return QStringLiteral("Aufruf: %1 [Optionen]\n"
                          "\n"
                          "%2"
                          "\n"
                          "Optionen:\n"
                          "  -h, --help       zeigt diese Hilfe und endet\n"
                          "  -v, --version    zeigt die Version und endet\n"
                          "\n"
                          "Dazu nimmt das Programm die Optionen von Qt an, etwa -platform NAME,\n"
                          "-style NAME, -display ANZEIGE und -session SITZUNG.\n")
        .arg(programm, texte.zweck);
}

Befehlszeile fehler(const QString& text, const QString& programm) {
    // Both texts go in with one arg call, so a "%1" typed by the user inside `text` is not
    // replaced again.
    return {Befehlszeile::Art::Fehler,
            QStringLiteral("%1: %2\nMehr mit: %1 --help\n").arg(programm, text), 2};
}

} // namespace

const Programmtexte& KrakeTexte() {
    // Built at the first call and kept until the program ends, so a caller may hold on to the
    // address.
    static const Programmtexte texte{
        QStringLiteral("Kostenkrake"),
        QStringLiteral(
            "Kostenkrake zeigt, wie lange die Wählverbindung besteht und was sie bisher\n"
            "gekostet hat, und bucht jede Verbindung in ein Monatskonto je Benutzer.\n")};
    return texte;
}

const Programmtexte& SetupTexte() {
    static const Programmtexte texte{
        QStringLiteral("Kostenkrake-Setup"),
        QStringLiteral("setup installiert Kostenkrake in ein Verzeichnis Ihrer Wahl, wandelt dort\n"
                       "Datendateien der früheren Version um und legt einen Menüeintrag an.\n")};
    return texte;
}

QString KeineAnzeigeText(const Programmtexte& texte) {
    return QStringLiteral("%1 braucht eine grafische Oberfläche, hat aber keine Anzeige gefunden.\n"
                          "Bitte starten Sie das Programm auf dem Desktop (X11 oder Wayland).\n")
        .arg(texte.name);
}

QString UebergabeText(qint64 pid, const QString& verzeichnis) {
    // The space belongs to the insert, so with pid 0 the sentence closes up without a gap: "läuft
    // schon mit".
    const QString wer = pid > 0 ? QStringLiteral(" (Prozess %1)").arg(pid) : QString();
    return QStringLiteral(
               "Kostenkrake läuft schon%1 mit den Daten in „%2“ und wurde nach vorne geholt;\n"
               "dieser Start endet hier. Soll Kostenkrake hier neu starten (etwa in einem\n"
               "anderen Netzwerk-Namensraum), beenden Sie zuerst das laufende („Beenden“ im\n"
               "Menü oder am Symbol).\n")
        .arg(wer, verzeichnis);
}

Befehlszeile BefehlszeileLesen(const QStringList& argumente, const QProcessEnvironment& umgebung,
                               const QString& version, const Programmtexte& texte) {
    const QString programm =
        argumente.isEmpty() ? QStringLiteral("kostenkrake") : QFileInfo(argumente[0]).fileName();
    bool hilfeVerlangt = false;
    bool versionVerlangt = false;
    bool anzeigeGenannt = false;
    for (qsizetype i = 1; i < argumente.size(); ++i) {
        const QString& a = argumente[i];
        if (a == QLatin1String("-h") || a == QLatin1String("--help") ||
            a == QLatin1String("-help")) {
            // Only noted: a later bad argument still wins, so "--help --foo" ends with status 2.
            hilfeVerlangt = true;
            continue;
        }
        if (a == QLatin1String("-v") || a == QLatin1String("--version") ||
            a == QLatin1String("-version")) {
            versionVerlangt = true;
            continue;
        }
        // A lone "-" and an empty argument end here too.
        if (!a.startsWith(QLatin1Char('-')) || a.size() < 2)
            return fehler(QStringLiteral("unerwartetes Argument „%1“").arg(a), programm);
        // "--" alone leaves an empty name, which the table does not hold.
        QString name = a.mid(a.startsWith(QLatin1String("--")) ? 2 : 1);
        bool wertDabei = false;
        // Qt takes "-style=NAME", "-stylesheet=DATEI" and
        // "-qmljsdebugger=..." in one piece.
        if (const qsizetype gleich = name.indexOf(QLatin1Char('=')); gleich > 0) {
            // "-style=fusion" becomes "style"; the text after "=" is not examined.
            name.truncate(gleich);
            wertDabei = true;
        }
        if (name == QLatin1String("qmljsdebugger") && wertDabei) continue;
        const QtOption* o = qtOption(name);
        // Of the table's options only these two may carry "="; "-platform=xcb" is refused.
        if (!o ||
            (wertDabei && name != QLatin1String("style") && name != QLatin1String("stylesheet")))
            return fehler(QStringLiteral("unbekannte Option „%1“").arg(a), programm);
        if (o->mitWert && !wertDabei) {
            if (i + 1 >= argumente.size())
                return fehler(QStringLiteral("Option „%1“ braucht einen Wert").arg(a), programm);
            // The value is skipped unread: in "-title --help" the second word is a title and no
            // request for help.
            ++i;
        }
        if (name == QLatin1String("platform") || name == QLatin1String("display"))
            anzeigeGenannt = true;
    }
    // Help goes before version when both were given.
    if (hilfeVerlangt) return {Befehlszeile::Art::Hilfe, hilfe(programm, texte), 0};
    if (versionVerlangt)
        return {Befehlszeile::Art::Version, QStringLiteral("%1 %2\n").arg(texte.name, version), 0};
    // An unset and an empty variable count alike, so "DISPLAY=" is no display.
    const auto gesetzt = [&](const char* variable) {
        return !umgebung.value(QLatin1String(variable)).isEmpty();
    };
    // One named display is enough; whether it can be reached shows only when Qt connects.
    if (!anzeigeGenannt && !gesetzt("DISPLAY") && !gesetzt("WAYLAND_DISPLAY") &&
        !gesetzt("QT_QPA_PLATFORM"))
        return {Befehlszeile::Art::KeineAnzeige, KeineAnzeigeText(texte), 1};
    return {};
}

} // namespace kk
