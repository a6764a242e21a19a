/*
 * Saves a set of files in two phases, with the commit record as the turning point.
 * GemeinsamErsetzen collects the prepared temporary files in one list and then writes and carries
 * out the record; GemeinsamVollenden reads a record back at start and runs the same renames. Up to
 * the record a failure removes the list's files, after it they must stay.
 */
#include "Gemeinsam.h"

#include "DateiIntern.h"
#include "Dateisystem.h"
#include "Protokoll.h"

#include <QFile>

#include <cerrno>
#include <unistd.h>

namespace kk {
namespace {

void wegraeumen(const Umbenennungen& liste) {
    for (const Umbenennung& u : liste)
        ::unlink(u.temp.constData());
}

GemeinsamGespeichert gescheitert(const Umbenennungen& liste, const QString& grund,
                                 const QString& pfad) {
    wegraeumen(liste);
    return {Ergebnis::Fehler(grund), pfad};
}

} // namespace

GemeinsamGespeichert GemeinsamErsetzen(const QString& protokoll,
                                       const std::vector<Neufassung>& dateien, unsigned modus) {
    Umbenennungen liste;
    for (const Neufassung& d : dateien) {
        // Nothing has been renamed while this loop runs, so a refusal of the third file needs only
        // the first two temporary files removed.
        const auto v = ErsetzenVorbereiten(d.pfad, d.inhalt, d.art);
        if (!v.ok()) return gescheitert(liste, v.grund(), d.pfad);
        Umbenennung u{{}, v->ziel};
        if (const int fehler = TempSchreiben(v->ziel, v->bytes, v->modus, u.temp))
            return gescheitert(liste, SystemGrund(fehler), d.pfad);
        liste.push_back(u);
    }
    const QByteArray pfad = QFile::encodeName(protokoll);
    if (const int fehler = ProtokollSchreiben(pfad, liste, modus))
        return gescheitert(liste, SystemGrund(fehler), protokoll);
    // No cleanup on this failure: the record still names the temporary files, and
    // GemeinsamVollenden needs them to finish the renames.
    if (const int fehler = ProtokollAusfuehren(pfad, liste))
        return {Ergebnis::Fehler(SystemGrund(fehler)), protokoll};
    return {};
}

Ergebnis GemeinsamVollenden(const QString& protokoll) {
    const QByteArray pfad = QFile::encodeName(protokoll);
    ResteEntfernen(pfad); // a record cut short before it was renamed into place
    QByteArray bytes;
    qint64 groesse = 0;
    const int fehler = Lesen(pfad, kProtokollHoechstens + 1, bytes, groesse);
    // No record means that no set was interrupted after its commit, so this is success.
    if (fehler == ENOENT) return {};
    if (fehler != 0) return Ergebnis::Fehler(SystemGrund(fehler));
    const auto liste = ProtokollDekodieren(bytes);
    if (!liste || groesse > kProtokollHoechstens) {
        // Never a durable record of ours: the files stand as they were.
        ::unlink(pfad.constData());
        return {};
    }
    if (const int fehler2 = ProtokollAusfuehren(pfad, *liste))
        return Ergebnis::Fehler(SystemGrund(fehler2));
    return {};
}

} // namespace kk
