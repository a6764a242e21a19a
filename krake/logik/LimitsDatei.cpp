/*
 * Keeps a cost limit per user, with a note of which thresholds were already reported, and converts
 * the table to and from its JSON file. Slot k - 1 belongs to user k, but an entry counts only
 * while its stored name equals that user's name in the data; LimitTabelle::fuer applies this test
 * for reading, setting and saving. Removing a user renumbers those after it, so
 * LimitsNachEntfernen has to move the table along with the data.
 */
#include "LimitsDatei.h"

#include "BenutzerVerwaltung.h"
#include "Bereinigung.h"
#include "JsonSeitendatei.h"

#include <QJsonArray>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <utility>

namespace kk {
namespace {

const QString kBenutzer = QStringLiteral("benutzer");
const QString kLimit = QStringLiteral("limit");
const QString kGemeldet = QStringLiteral("gemeldet");
const QString kMonat = QStringLiteral("monat");
const QString kSchwellen = QStringLiteral("schwellen");

// Checks against both the table size and the number of users, so the array access and the user
// lookup that follow stay in range.
bool inGebrauch(const TDaten& daten, int k) {
    return k >= 1 && k <= static_cast<int>(kMaxBenutzer) && k <= daten.Anzahl;
}

bool betrag(const QJsonValue& wert) {
    return wert.isDouble() && std::isfinite(wert.toDouble()) && wert.toDouble() >= 0 &&
           wert.toDouble() <= kMaxGrundgebuehr;
}

// `grund` is filled in first, so that each early return already has its message. It therefore
// holds this text after a success too, and counts only when nothing is returned.
std::optional<LimitGemeldet> gemeldetLesen(const QJsonValue& wert, QString& grund) {
    grund = QStringLiteral("„gemeldet“ hat nicht die Form "
                           "{\"monat\": \"JJJJ-MM\", \"limit\": Zahl, \"schwellen\": [80, 100]}");
    if (!wert.isObject()) return std::nullopt;
    const QJsonObject o = wert.toObject();
    static const QRegularExpression monatsMuster(QStringLiteral("^(\\d{4})-(\\d{2})$"));
    const auto treffer = monatsMuster.match(o.value(kMonat).toString());
    if (!o.value(kMonat).isString() || !treffer.hasMatch() || !betrag(o.value(kLimit)) ||
        !o.value(kSchwellen).isArray())
        return std::nullopt;
    LimitGemeldet g;
    g.jahr = treffer.captured(1).toInt();
    g.monat = treffer.captured(2).toInt();
    g.limit = o.value(kLimit).toDouble();
    // The pattern admits any two digits, so "2024-13" gets this far and is refused here.
    if (g.monat < 1 || g.monat > 12) return std::nullopt;
    for (const QJsonValue& s : o.value(kSchwellen).toArray()) {
        if (s != QJsonValue(80) && s != QJsonValue(100)) return std::nullopt;
        // Only the highest threshold is kept: [80, 100] and [100] both give 100.
        g.stufe = std::max(g.stufe, s.toInt());
    }
    return g;
}

// An entry with limit 0 is still written when it carries unknown keys, which would otherwise be
// lost.
bool eintragZuSchreiben(const BenutzerLimit& e) {
    return e.limit > 0 || !e.weitere.isEmpty();
}

} // namespace

BenutzerLimit* LimitTabelle::fuer(const TDaten& daten, int k) {
    // The const_cast is allowed because this overload runs only on a table that is not const.
    return const_cast<BenutzerLimit*>(std::as_const(*this).fuer(daten, k));
}

const BenutzerLimit* LimitTabelle::fuer(const TDaten& daten, int k) const {
    if (!inGebrauch(daten, k)) return nullptr;
    const BenutzerLimit& e = benutzer.at(static_cast<size_t>(k - 1));
    return e.name == BenutzerName(daten.benutzer(k)) ? &e : nullptr;
}

// The result is 0 both for a limit of 0 and for a user without a valid entry.
double LimitVon(const LimitTabelle& tabelle, const TDaten& daten, int k) {
    const BenutzerLimit* e = tabelle.fuer(daten, k);
    return e ? e->limit : 0;
}

void LimitSetzen(LimitTabelle& tabelle, const TDaten& daten, int k, double limit) {
    if (!inGebrauch(daten, k)) return;
    BenutzerLimit& e = tabelle.benutzer.at(static_cast<size_t>(k - 1));
    // A slot left over from another name is replaced as a whole, so that its report and unknown
    // keys do not pass to this user.
    if (!tabelle.fuer(daten, k)) e = BenutzerLimit{BenutzerName(daten.benutzer(k)), 0, {}, {}};
    // A changed limit makes the thresholds reportable again; setting the same value keeps the
    // note.
    if (e.limit != limit) e.gemeldet = LimitGemeldet{};
    e.limit = limit;
}

// `k` is the number before the removal. For k = 3 the entry of user 4 moves from index 3 to index
// 2, and the last slot becomes empty.
void LimitsNachEntfernen(LimitTabelle& tabelle, int k) {
    if (k < 1 || k > static_cast<int>(kMaxBenutzer)) return;
    for (size_t i = static_cast<size_t>(k - 1); i + 1 < tabelle.benutzer.size(); ++i)
        tabelle.benutzer[i] = tabelle.benutzer[i + 1];
    tabelle.benutzer.back() = BenutzerLimit{};
}

// Faults of form refuse the whole file and set `grund`. Well-formed entries that fit no current
// user, or repeat one, are only left out and listed in `verworfen`. Both pointers may be null.
std::optional<LimitTabelle> LimitsDekodieren(const QByteArray& text, const TDaten& daten,
                                             QString* grund, QStringList* verworfen) {
    auto abweisen = [&](const QString& w) {
        if (grund) *grund = w;
        return std::nullopt;
    };
    QString warum;
    const auto seite = SeitendateiLesen(text, kBenutzer, warum);
    if (!seite) return abweisen(warum);

    LimitTabelle tabelle;
    tabelle.weitere = seite->weitere;
    std::array<bool, kMaxBenutzer> belegt{};
    for (const QJsonValue& eintrag : seite->eintraege) {
        const auto nr = SeitendateiEintrag(eintrag, static_cast<int>(kMaxBenutzer),
                                           QStringLiteral("Benutzer"), warum);
        if (!nr) return abweisen(warum);
        const QJsonObject o = eintrag.toObject();
        // This comes before the user is matched, so a bad limit refuses the file even in an entry
        // that would have been left out.
        if (!betrag(o.value(kLimit)))
            return abweisen(QStringLiteral("„limit“ ist keine Zahl von 0 bis %1")
                                .arg(kMaxGrundgebuehr, 0, 'f', 0));
        BenutzerLimit e;
        e.name = o.value(kEintragName).toString();
        e.limit = o.value(kLimit).toDouble();
        if (o.contains(kGemeldet)) {
            const auto g = gemeldetLesen(o.value(kGemeldet), warum);
            if (!g) return abweisen(warum);
            e.gemeldet = *g;
        }
        e.weitere = JsonOhne(o, {kEintragNummer, kEintragName, kLimit, kGemeldet});
        // The first entry of a user counts; one for a removed or other user
        // is left out and so dropped at the next save.
        if (!inGebrauch(daten, *nr) || BenutzerName(daten.benutzer(*nr)) != e.name ||
            belegt[static_cast<size_t>(*nr - 1)]) {
            if (verworfen) *verworfen << QStringLiteral("Benutzer %1 „%2“").arg(*nr).arg(e.name);
            continue;
        }
        belegt[static_cast<size_t>(*nr - 1)] = true;
        tabelle.benutzer[static_cast<size_t>(*nr - 1)] = std::move(e);
    }
    return tabelle;
}

bool LimitsZuSchreiben(const LimitTabelle& tabelle, const TDaten& daten) {
    // Unknown root keys alone are reason enough to write the file, even without any limit.
    if (!tabelle.weitere.isEmpty()) return true;
    for (int k = 1; k <= static_cast<int>(kMaxBenutzer); ++k)
        if (const BenutzerLimit* e = tabelle.fuer(daten, k); e && eintragZuSchreiben(*e))
            return true;
    return false;
}

QByteArray LimitsKodieren(const LimitTabelle& tabelle, const TDaten& daten) {
    QJsonArray liste;
    for (int k = 1; k <= static_cast<int>(kMaxBenutzer); ++k) {
        const BenutzerLimit* e = tabelle.fuer(daten, k);
        if (!e || !eintragZuSchreiben(*e)) continue;
        QJsonObject eintrag = SeitendateiEintragKopf(e->weitere, k, e->name);
        eintrag.insert(kLimit, e->limit);
        // Month 0 means that nothing was reported, and the key is left out.
        if (e->gemeldet.monat != 0) {
            QJsonArray schwellen;
            // Rebuilds the list from the highest threshold: 80 gives [80] and 100 gives [80, 100].
            for (const int s : {80, 100})
                if (e->gemeldet.stufe >= s) schwellen.append(s);
            eintrag.insert(kGemeldet,
                           QJsonObject{
                               {kMonat, QStringLiteral("%1-%2")
                                            .arg(e->gemeldet.jahr, 4, 10, QLatin1Char('0'))
                                            .arg(e->gemeldet.monat, 2, 10, QLatin1Char('0'))},
                               {kLimit, e->gemeldet.limit},
                               {kSchwellen, schwellen},
                           });
        }
        liste.append(eintrag);
    }
    return SeitendateiText(tabelle.weitere, kBenutzer, liste);
}

} // namespace kk
