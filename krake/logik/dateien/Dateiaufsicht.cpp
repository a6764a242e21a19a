/*
 * Puts a watch around the file module for the program's own files: a save gets a wrapped check
 * that holds back the write while a damaged file has no copy, and its outcome is then noted in the
 * Dateiaufsicht the caller passes in. That object links the calls: a loader enters damage through
 * BeschaedigtAufbewahren, a later save consults the entry, and a successful save erases it.
 * Dialogs and the folder's privacy come from plattform().
 */
#include "Dateiaufsicht.h"

#include "Seams.h"

namespace kk {
namespace {

// The file's own check runs first, once for a damaged file; a damaged file
// that could not be kept is kept now, or not replaced.
Schreibart beaufsichtigt(Dateiaufsicht& aufsicht, const QString& pfad, const Schreibart& art) {
    Schreibart eigene = art;
    eigene.neuModus = ProgrammModus();
    // Holds `aufsicht` by reference, so it must outlive the returned Schreibart; the path and the
    // caller's check are copied.
    eigene.pruefen = [&aufsicht, pfad, pruefen = art.pruefen](qint64 groesse) {
        // The caller's check may itself keep a copy and tell the user, as the one from satzFassung
        // does. Skipping it for a known path avoids a second copy and message at each retry.
        if (pruefen && !BeschaedigtBekannt(aufsicht, pfad)) {
            if (Ergebnis e = pruefen(groesse); !e.ok()) return e;
        }
        // Looked up only now, because the check above may just have added the entry.
        const auto schaden = aufsicht.beschaedigt.find(pfad);
        if (schaden != aufsicht.beschaedigt.end() && !schaden->second) {
            if (KopieBehalten(pfad).isEmpty())
                return Ergebnis::Fehler(QStringLiteral("Die vorhandene Datei konnte nicht "
                                                       "gesichert werden und wird nicht "
                                                       "überschrieben."));
            // Noted before the write, so a retry after a failed write makes no further copy.
            schaden->second = true;
        }
        return Ergebnis{};
    };
    return eigene;
}

// The outcome of a save of the program's own file `pfad`: a failure is told
// once (`melden`), until a save of that file works again.
void speichernMelden(Dateiaufsicht& aufsicht, const QString& pfad, const Ergebnis& e,
                     Melden melden) {
    // With Einmal the first failure of a path is told and the second is silent; a success in
    // between makes the next one count as first again. Under Nicht nothing is entered, so a later
    // Einmal still speaks.
    if (e.ok())
        aufsicht.gemeldet.erase(pfad);
    else if (melden == Melden::Einmal && aufsicht.gemeldet.insert(pfad).second)
        Sagen(QStringLiteral("Die Datei „%1“ konnte nicht gespeichert werden: %2\n\n"
                             "Die Änderungen bleiben im Speicher und werden beim nächsten "
                             "Speichern erneut geschrieben. Gelingt auch das Speichern beim "
                             "Beenden nicht, werden Sie gefragt, was geschehen soll.")
                  .arg(pfad, e.grund()));
}

} // namespace

Ergebnis DateiSpeichern(Dateiaufsicht& aufsicht, const QString& pfad, const QByteArray& inhalt,
                        Melden melden, const Schreibart& art) {
    Ergebnis e = DateiErsetzen(pfad, inhalt, beaufsichtigt(aufsicht, pfad, art));
    // After a failure the entry stays and goes on guarding the file.
    if (e.ok()) BeschaedigtVergessen(aufsicht, pfad);
    speichernMelden(aufsicht, pfad, e, melden);
    return e;
}

GemeinsamGespeichert GemeinsamSpeichern(Dateiaufsicht& aufsicht, const QString& protokoll,
                                        std::vector<Neufassung> dateien, Melden melden) {
    for (Neufassung& d : dateien)
        d.art = beaufsichtigt(aufsicht, d.pfad, d.art);
    GemeinsamGespeichert g = GemeinsamErsetzen(protokoll, dateien, ProgrammModus());
    if (!g.ok()) {
        speichernMelden(aufsicht, g.pfad(), g, melden);
        return g;
    }
    for (const Neufassung& d : dateien) {
        BeschaedigtVergessen(aufsicht, d.pfad);
        speichernMelden(aufsicht, d.pfad, {}, melden);
    }
    return g;
}

bool BeschaedigtAufbewahren(Dateiaufsicht& aufsicht, const QString& pfad, const Schaden& schaden) {
    const QString kopie = KopieBehalten(pfad);
    // False is an entry too: it marks the file as damaged without a copy, which makes the next
    // save try again.
    aufsicht.beschaedigt[pfad] = !kopie.isEmpty();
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
    // One arg() call fills both places, so a "%2" inside the path is not taken for a marker.
    return QStringLiteral("Die Datei „%1“ konnte nicht gelesen werden (%2).").arg(pfad, grund);
}

bool BeschaedigtBekannt(const Dateiaufsicht& aufsicht, const QString& pfad) {
    return aufsicht.beschaedigt.count(pfad) > 0;
}

void BeschaedigtVergessen(Dateiaufsicht& aufsicht, const QString& pfad) {
    aufsicht.beschaedigt.erase(pfad);
}

void Sagen(const QString& text) {
    // Without a dialogs seam the text is dropped.
    if (plattform().dialoge) plattform().dialoge->nachricht(text);
}

bool PrivateDateien() {
    return plattform().verzeichnis && plattform().verzeichnis->privat();
}

unsigned ProgrammModus() {
    return PrivateDateien() ? 0600 : 0644;
}

} // namespace kk
