#pragma once
// The command line, read before the application object exists: --help and
// --version need no display, an unknown option and a start without any
// display end with a German message instead of Qt's abort.
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace kk {

struct Befehlszeile {
    enum class Art { Starten, Hilfe, Version, Fehler, KeineAnzeige };
    Art art = Art::Starten;
    QString ausgabe; // for standard output (Hilfe, Version) or standard error
    int ende = 0;    // exit status where the program does not start
};

// What a program of the package says about itself on the command line.
struct Programmtexte {
    QString name;  // in --version and in the sentence without a display
    QString zweck; // the paragraph of --help
};
const Programmtexte& KrakeTexte();
const Programmtexte& SetupTexte();

// `argumente` as main() gets them, the program's name first; `version` is
// what --version names. Qt's own
// options (-platform, -style, -session, -display and the others that
// QGuiApplication, QApplication and the X11 platform take) are left to Qt.
Befehlszeile BefehlszeileLesen(const QStringList& argumente, const QProcessEnvironment& umgebung,
                               const QString& version, const Programmtexte& texte = KrakeTexte());

// What a start that found no usable display says (standard error, exit 1).
QString KeineAnzeigeText(const Programmtexte& texte = KrakeTexte());

// What a second start says that handed over to the instance already running
// on the same data (`pid`, 0 where unknown) and ended.
QString UebergabeText(qint64 pid, const QString& verzeichnis);

} // namespace kk
