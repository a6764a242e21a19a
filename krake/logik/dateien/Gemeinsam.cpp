/*
 * Replaces several files as one step: GemeinsamErsetzen writes the new contents to temporary
 * files, records the planned renames and then has them carried out. The record is the turning
 * point, since a failure before it is undone and one after it is left for GemeinsamVollenden to
 * finish at the next start. GemeinsamSpeichern adds the program's file mode and the telling of
 * failures.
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
    return {false, grund, pfad};
}

} // namespace

GemeinsamGespeichert GemeinsamErsetzen(const QString& protokoll,
                                       const std::vector<Neufassung>& dateien) {
    Umbenennungen liste;
    for (const Neufassung& d : dateien) {
        QString grund;
        const auto v = ErsetzenVorbereiten(d.pfad, d.inhalt, d.art, grund);
        // If the third of three files is refused, the two temporary files already written are
        // removed; no file has been renamed yet.
        if (!v) return gescheitert(liste, grund, d.pfad);
        Umbenennung u{{}, v->ziel};
        if (const int fehler = TempSchreiben(v->ziel, v->bytes, v->modus, u.temp))
            return gescheitert(liste, SystemGrund(fehler), d.pfad);
        liste.push_back(u);
    }
    const QByteArray pfad = QFile::encodeName(protokoll);
    if (const int fehler = ProtokollSchreiben(pfad, liste, ProgrammModus()))
        return gescheitert(liste, SystemGrund(fehler), protokoll);
    // No clean-up on this failure: the record names the temporary files, and finishing the renames
    // later needs them.
    if (const int fehler = ProtokollAusfuehren(pfad, liste))
        return {false, SystemGrund(fehler), protokoll};
    for (const Neufassung& d : dateien)
        BeschaedigtVergessen(d.pfad);
    return {};
}

GemeinsamGespeichert GemeinsamSpeichern(const QString& protokoll, std::vector<Neufassung> dateien,
                                        Melden melden) {
    for (Neufassung& d : dateien)
        d.art.neuModus = ProgrammModus();
    const GemeinsamGespeichert g = GemeinsamErsetzen(protokoll, dateien);
    if (!g.ok) {
        SpeichernMelden(g.pfad, {false, g.grund}, melden);
        return g;
    }
    // An empty outcome counts as success and lets the next failure of that file be told again.
    for (const Neufassung& d : dateien)
        SpeichernMelden(d.pfad, {}, melden);
    return g;
}

Gespeichert GemeinsamVollenden(const QString& protokoll) {
    const QByteArray pfad = QFile::encodeName(protokoll);
    ResteEntfernen(pfad); // a record cut short before it was renamed into place
    QByteArray bytes;
    qint64 groesse = 0;
    const int fehler = Lesen(pfad, kProtokollHoechstens + 1, bytes, groesse);
    // No record is the normal case at start: no set was interrupted.
    if (fehler == ENOENT) return {};
    if (fehler != 0) return {false, SystemGrund(fehler)};
    const auto liste = ProtokollDekodieren(bytes);
    // A file above the size limit is rejected even if the part that was read decodes.
    if (!liste || groesse > kProtokollHoechstens) {
        // Never a durable record of ours: the files stand as they were.
        ::unlink(pfad.constData());
        return {};
    }
    if (const int fehler2 = ProtokollAusfuehren(pfad, *liste)) return {false, SystemGrund(fehler2)};
    return {};
}

} // namespace kk
