#include "Dateiaufsicht.h"

#include "Seams.h"

#include <map>
#include <set>

namespace kk {
namespace {

// Damaged files on disk: whether a copy of them exists. An entry ends when
// the file is written.
std::map<QString, bool>& beschaedigt() {
    static std::map<QString, bool> b;
    return b;
}

// Files whose failed save was told.
std::set<QString>& gemeldet() {
    static std::set<QString> g;
    return g;
}

bool privat = false;

// The file's own check runs first, once for a damaged file; a damaged file
// that could not be kept is kept now, or not replaced.
Schreibart beaufsichtigt(const QString& pfad, const Schreibart& art) {
    Schreibart eigene = art;
    eigene.neuModus = ProgrammModus();
    eigene.pruefen = [pfad, pruefen = art.pruefen](qint64 groesse) {
        if (pruefen && !BeschaedigtBekannt(pfad)) {
            if (Ergebnis e = pruefen(groesse); !e.ok()) return e;
        }
        const auto schaden = beschaedigt().find(pfad);
        if (schaden != beschaedigt().end() && !schaden->second) {
            if (KopieBehalten(pfad).isEmpty())
                return Ergebnis::Fehler(QStringLiteral("Die vorhandene Datei konnte nicht "
                                                       "gesichert werden und wird nicht "
                                                       "überschrieben."));
            schaden->second = true;
        }
        return Ergebnis{};
    };
    return eigene;
}

// The outcome of a save of the program's own file `pfad`: a failure is told
// once (`melden`), until a save of that file works again.
void speichernMelden(const QString& pfad, const Ergebnis& e, Melden melden) {
    if (e.ok())
        gemeldet().erase(pfad);
    else if (melden == Melden::Einmal && gemeldet().insert(pfad).second)
        Sagen(QStringLiteral("Die Datei „%1“ konnte nicht gespeichert werden: %2\n\n"
                             "Die Änderungen bleiben im Speicher und werden beim nächsten "
                             "Speichern erneut geschrieben. Gelingt auch das Speichern beim "
                             "Beenden nicht, werden Sie gefragt, was geschehen soll.")
                  .arg(pfad, e.grund()));
}

} // namespace

Ergebnis DateiSpeichern(const QString& pfad, const QByteArray& inhalt, Melden melden,
                        const Schreibart& art) {
    Ergebnis e = DateiErsetzen(pfad, inhalt, beaufsichtigt(pfad, art));
    if (e.ok()) BeschaedigtVergessen(pfad);
    speichernMelden(pfad, e, melden);
    return e;
}

GemeinsamGespeichert GemeinsamSpeichern(const QString& protokoll, std::vector<Neufassung> dateien,
                                        Melden melden) {
    for (Neufassung& d : dateien)
        d.art = beaufsichtigt(d.pfad, d.art);
    GemeinsamGespeichert g = GemeinsamErsetzen(protokoll, dateien, ProgrammModus());
    if (!g.ok()) {
        speichernMelden(g.pfad(), g, melden);
        return g;
    }
    for (const Neufassung& d : dateien) {
        BeschaedigtVergessen(d.pfad);
        speichernMelden(d.pfad, {}, melden);
    }
    return g;
}

bool BeschaedigtAufbewahren(const QString& pfad, const Schaden& schaden) {
    const QString kopie = KopieBehalten(pfad);
    beschaedigt()[pfad] = !kopie.isEmpty();
    if (!kopie.isEmpty())
        Sagen(QStringLiteral("%1 Sie ist unverändert als „%2“ aufbewahrt.\n\n%3")
                  .arg(schaden.was, kopie, schaden.folgeGesichert));
    else
        Sagen(QStringLiteral("%1 Sie konnte nicht als Kopie gesichert werden und wird deshalb "
                             "nicht überschrieben, solange sie so bleibt.\n\n%2")
                  .arg(schaden.was, schaden.folgeUngesichert));
    return !kopie.isEmpty();
}

QString NichtGelesen(const QString& pfad, const QString& grund) {
    return QStringLiteral("Die Datei „%1“ konnte nicht gelesen werden (%2).").arg(pfad, grund);
}

bool BeschaedigtBekannt(const QString& pfad) {
    return beschaedigt().count(pfad) > 0;
}

void BeschaedigtVergessen(const QString& pfad) {
    beschaedigt().erase(pfad);
}

void Sagen(const QString& text) {
    if (plattform().dialoge) plattform().dialoge->nachricht(text);
}

void OrdnerPrivatMachen(const QString& ordner) {
    privat = true;
    OrdnerEinschraenken(ordner);
}

bool PrivateDateien() {
    return privat;
}

unsigned ProgrammModus() {
    return privat ? 0600 : 0644;
}

void DateiModulZuruecksetzen() {
    privat = false;
    beschaedigt().clear();
    gemeldet().clear();
}

} // namespace kk
