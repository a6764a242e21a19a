/*
 * Keeps an announced removal of users as a JSON note under one key of the archive's meta table.
 * BenutzerEntfernenVormerken writes it; BenutzerEntfernenVollenden compares the present names with
 * the two noted lists and carries the removal out, drops the note or leaves it. BenutzerAbgleichen
 * turns that outcome into success or failure for the opening of the archive.
 */
#include "ArchivBenutzer.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace kk {
namespace {

const QString kSchluessel = QStringLiteral("benutzer_entfernen");

struct Notiz {
    std::vector<int> reihe;
    QStringList vorher, nachher;
};

// Text that is not valid JSON yields a note with three empty lists. These equal no non-empty list
// of names, so such a note stays open.
std::optional<Notiz> lesen(Archiv& archiv) {
    const auto wert = archiv.meta(kSchluessel);
    if (!wert) return std::nullopt;
    const QJsonObject o = QJsonDocument::fromJson(wert->toUtf8()).object();
    Notiz n;
    for (const QJsonValue& k : o.value(QStringLiteral("reihe")).toArray())
        n.reihe.push_back(k.toInt());
    for (const QJsonValue& s : o.value(QStringLiteral("vorher")).toArray())
        n.vorher << s.toString();
    for (const QJsonValue& s : o.value(QStringLiteral("nachher")).toArray())
        n.nachher << s.toString();
    return n;
}

} // namespace

Ergebnis BenutzerEntfernenVormerken(Archiv& archiv, const QStringList& vorher,
                                    const QStringList& nachher, const std::vector<int>& reihe) {
    if (Ergebnis e = archiv.bereit(); !e.ok()) return e;
    // One key holds one note: writing a second would overwrite removals not yet done.
    if (archiv.meta(kSchluessel))
        return Ergebnis::Fehler(
            QStringLiteral("Im Archiv wartet noch eine frühere Entfernung von Benutzern."));
    QJsonArray r;
    for (const int k : reihe)
        r.append(k);
    const QJsonObject o{{QStringLiteral("reihe"), r},
                        {QStringLiteral("vorher"), QJsonArray::fromStringList(vorher)},
                        {QStringLiteral("nachher"), QJsonArray::fromStringList(nachher)}};
    return archiv.metaSetzen(kSchluessel,
                             QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact)));
}

Ergebnis VormerkungVerwerfen(Archiv& archiv) {
    // With an empty series no user is removed or renumbered; only the key goes.
    return archiv.benutzerEntfernen(std::vector<int>{}, kSchluessel);
}

Vormerkung BenutzerEntfernenVollenden(Archiv& archiv, const QStringList& jetzt) {
    const std::optional<Notiz> n = lesen(archiv);
    if (!n) return Vormerkung::Keine;
    // Names are unique among the users in use. Where a removed user came
    // back under the same name, the removal counts as saved: its bookings
    // were to go, and a new user must not take them over.
    if (jetzt == n->nachher)
        return archiv.benutzerEntfernen(n->reihe, kSchluessel).ok() ? Vormerkung::Vollendet
                                                                    : Vormerkung::Offen;
    // The lists are compared whole and in order. With A, B, C before and A, C after, the names A,
    // C complete the removal, A, B, C drop it, and A, C, D leave it open. A failed write to the
    // archive also counts as open.
    if (jetzt == n->vorher)
        return VormerkungVerwerfen(archiv).ok() ? Vormerkung::Verworfen : Vormerkung::Offen;
    return Vormerkung::Offen;
}

Ergebnis BenutzerAbgleichen(Archiv& archiv, const QStringList& namen) {
    if (BenutzerEntfernenVollenden(archiv, namen) != Vormerkung::Offen) return {};
    return Ergebnis::Fehler(
        QStringLiteral("Das Archiv „%1“ wird nicht benutzt: ein Benutzer wurde entfernt, und "
                       "das Archiv konnte nicht feststellen, ob Daten.kkd mit dieser Änderung "
                       "gespeichert wurde. Die Buchungen bleiben in Daten.kkd.")
            .arg(archiv.pfad()));
}

} // namespace kk
