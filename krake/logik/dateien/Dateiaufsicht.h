#pragma once
// The main program's rules for its own files, above the file module
// (Datei.h): a failed save is told once, a damaged file is kept as a copy
// and the user told, and it is never replaced before a copy exists; the
// program's new files get its own mode.
#include "Gemeinsam.h"

#include <QByteArray>
#include <QString>

#include <map>
#include <set>
#include <vector>

namespace kk {

// What the program remembers of its files while it runs: which damaged
// files it has seen (and whether a copy of each exists), and which failed
// saves it has told. Part of the program's state.
class Dateiaufsicht {
public:
    std::map<QString, bool> beschaedigt; // an entry ends when the file is written
    std::set<QString> gemeldet;
};

// Whether a failed save of the program's own files tells the user itself
// (once, until a save of that file works again) or leaves that to the
// caller, as the closing steps do.
enum class Melden { Einmal, Nicht };
// DateiErsetzen for the program's own files; a new file gets ProgrammModus().
Ergebnis DateiSpeichern(Dateiaufsicht& aufsicht, const QString& pfad, const QByteArray& inhalt,
                        Melden melden, const Schreibart& art = {});
// GemeinsamErsetzen for them, told as DateiSpeichern tells it.
GemeinsamGespeichert GemeinsamSpeichern(Dateiaufsicht& aufsicht, const QString& protokoll,
                                        std::vector<Neufassung> dateien, Melden melden);

// A file that holds what the program cannot read or use as it is. It is kept
// as a copy now and the user told: `was` is the sentence that names the file
// and what is wrong with it, `folgeGesichert` what happens now that the copy
// exists, `folgeUngesichert` what holds while no copy could be made. Until a
// copy exists, DateiSpeichern keeps it first and refuses to write over it
// without one. True when the copy was made.
struct Schaden {
    QString was;
    QString folgeGesichert;
    QString folgeUngesichert;
};
bool BeschaedigtAufbewahren(Dateiaufsicht& aufsicht, const QString& pfad, const Schaden& schaden);
// The sentence for a file that could not be read, for `was`.
QString NichtGelesen(const QString& pfad, const QString& grund);
// Whether the damaged file at `pfad` was already seen (kept or not) since it
// was last written.
bool BeschaedigtBekannt(const Dateiaufsicht& aufsicht, const QString& pfad);
// Forgets a damaged file: read again, it is judged afresh.
void BeschaedigtVergessen(Dateiaufsicht& aufsicht, const QString& pfad);

// Tells the user through the dialogs seam, where there is one.
void Sagen(const QString& text);

// Whether the data folder is its user's alone (the per-user folder, narrowed
// by the data folder seam): every file the program makes for itself is then
// 0600, whatever the umask. Elsewhere (a data folder beside the program,
// which several users may share) new files are 0644 and existing ones keep
// their mode.
bool PrivateDateien();
// Mode of a new file of the program's own: 0600 or 0644, as above.
unsigned ProgrammModus();

} // namespace kk
