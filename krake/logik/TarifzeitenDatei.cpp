/*
 * Converts the weekday and time bands of the tariffs between JSON text and a table indexed by
 * slot. Reading is strict about shape: one malformed entry or band refuses the whole text, while a
 * well-formed entry that does not fit its slot is skipped. Writing goes through the slots in
 * ascending order and shares its test for worthwhile entries with TarifzeitenZuSchreiben, so both
 * agree on what has to be saved. Unknown keys travel along in the `weitere` objects of the table,
 * the entry and the band.
 */
#include "TarifzeitenDatei.h"

#include "Bereinigung.h"
#include "JsonSeitendatei.h"
#include "TarifVerwaltung.h"

#include <QJsonArray>

#include <cmath>

namespace kk {
namespace {

// These keys serve reading, writing and the removal of known keys by JsonOhne. A changed spelling
// would make the key in existing files count as unknown.
const QString kTarife = QStringLiteral("tarife");
const QString kFeiertage = QStringLiteral("feiertageWieSonntag");
const QString kZeiten = QStringLiteral("zeiten");
const QString kTage = QStringLiteral("tage");
const QString kVon = QStringLiteral("von");
const QString kBis = QStringLiteral("bis");
const QString kPreis = QStringLiteral("preis");

// Fills `grund` on each refusal and hands out a band only when all of its parts are valid.
std::optional<Zeitband> bandLesen(const QJsonValue& wert, QString& grund) {
    if (!wert.isObject()) {
        grund = QStringLiteral("eine Zeit ist kein Objekt");
        return std::nullopt;
    }
    const QJsonObject o = wert.toObject();
    Zeitband b;
    const QJsonValue tage = o.value(kTage);
    if (!tage.isArray() || tage.toArray().isEmpty()) {
        grund = QStringLiteral("„tage“ fehlt oder ist leer");
        return std::nullopt;
    }
    for (const QJsonValue& t : tage.toArray()) {
        int nr = 0;
        // The position in kTagKuerzel is the day's bit number; reaching kWochentage means that
        // nothing matched.
        while (nr < kWochentage &&
               t.toString() != QLatin1String(kTagKuerzel[static_cast<size_t>(nr)]))
            ++nr;
        // toString() turns a non-string into an empty text, so the type is tested separately.
        if (!t.isString() || nr == kWochentage) {
            grund = QStringLiteral("„tage“ nennt einen unbekannten Tag");
            return std::nullopt;
        }
        // The first and third day give 1 | 4 = 5. A day named twice sets the same bit again and
        // does no harm.
        b.tage |= static_cast<uint8_t>(1 << nr);
    }
    const auto von = UhrzeitLesen(o.value(kVon).toString(), false);
    const auto bis = UhrzeitLesen(o.value(kBis).toString(), true);
    if (!o.value(kVon).isString() || !o.value(kBis).isString() || !von || !bis) {
        grund = QStringLiteral("„von“ oder „bis“ ist keine Uhrzeit HH:MM");
        return std::nullopt;
    }
    const QJsonValue preis = o.value(kPreis);
    if (!preis.isDouble() || !std::isfinite(preis.toDouble()) || preis.toDouble() < 0 ||
        preis.toDouble() > kMaxPfennig) {
        grund = QStringLiteral("„preis“ ist keine Zahl von 0 bis %1").arg(kMaxPfennig);
        return std::nullopt;
    }
    b.von = *von;
    b.bis = *bis;
    b.preis = preis.toDouble();
    // The known keys are taken out because TarifzeitenKodieren inserts them anew from the band's
    // own fields.
    b.weitere = JsonOhne(o, {kTage, kVon, kBis, kPreis});
    return b;
}

} // namespace

std::optional<TarifzeitenTabelle> TarifzeitenDekodieren(const QByteArray& text,
                                                        const TTarife& tarife, QString* grund,
                                                        QStringList* verworfen) {
    QString warum;
    auto abweisen = [&](const QString& w) {
        if (grund) *grund = w;
        return std::nullopt;
    };
    const auto seite = SeitendateiLesen(text, kTarife, warum);
    if (!seite) return abweisen(warum);

    TarifzeitenTabelle tabelle;
    tabelle.weitere = seite->weitere;
    // Indexed by slot minus 1; marks the slots that have received their entry.
    std::array<bool, kMaxTarife> belegt{};
    for (const QJsonValue& eintrag : seite->eintraege) {
        const auto nr = SeitendateiEintrag(eintrag, static_cast<int>(kMaxTarife),
                                           QStringLiteral("Tarif"), warum);
        if (!nr) return abweisen(warum);
        const QJsonObject o = eintrag.toObject();
        const QJsonValue feiertage = o.value(kFeiertage);
        // A missing key is allowed and reads as false below; a present one of another type refuses
        // the file.
        if (!feiertage.isUndefined() && !feiertage.isBool())
            return abweisen(QStringLiteral("„feiertageWieSonntag“ ist nicht true oder false"));
        if (!o.value(kZeiten).isArray())
            return abweisen(QStringLiteral("„zeiten“ ist keine Liste"));
        TarifZeiten zeiten;
        zeiten.feiertageWieSonntag = feiertage.toBool(false);
        zeiten.weitere = JsonOhne(o, {kEintragNummer, kEintragName, kFeiertage, kZeiten});
        // The bands are read before the entry is matched with its slot, so a malformed band
        // refuses the file even in an entry that would be left out.
        for (const QJsonValue& wert : o.value(kZeiten).toArray()) {
            auto band = bandLesen(wert, warum);
            if (!band) return abweisen(warum);
            zeiten.zeiten.push_back(std::move(*band));
        }
        const TTarif& tarif = tarife.tarif(*nr);
        // The first entry of a slot counts; one for a freed or renamed slot
        // is left out and so dropped at the next save.
        if (tarif.frei() || TarifName(tarif) != o.value(kEintragName).toString() ||
            belegt[static_cast<size_t>(*nr - 1)]) {
            // The number goes in first and the name last, so a percent sign in the name is not
            // taken for a place marker.
            if (verworfen)
                *verworfen << QStringLiteral("Tarif %1 „%2“")
                                  .arg(*nr)
                                  .arg(o.value(kEintragName).toString());
            continue;
        }
        // Marked for accepted entries alone: one with a wrong name leaves the slot open for a
        // later one with the right name.
        belegt[static_cast<size_t>(*nr - 1)] = true;
        tabelle.zu(*nr) = std::move(zeiten);
    }
    return tabelle;
}

namespace {

// The holiday flag or an unknown key is enough to keep an entry that has no bands.
bool eintragZuSchreiben(const TarifZeiten& z) {
    return z.hatZeiten() || z.feiertageWieSonntag || !z.weitere.isEmpty();
}

} // namespace

bool TarifzeitenZuSchreiben(const TarifzeitenTabelle& tabelle, const TTarife& tarife) {
    // Unknown keys at the top of the file must survive even when no slot has anything to write.
    if (!tabelle.weitere.isEmpty()) return true;
    for (int nr = 1; nr <= static_cast<int>(kMaxTarife); ++nr)
        if (!tarife.tarif(nr).frei() && eintragZuSchreiben(tabelle.zu(nr))) return true;
    return false;
}

QByteArray TarifzeitenKodieren(const TarifzeitenTabelle& tabelle, const TTarife& tarife) {
    QJsonArray liste;
    for (int nr = 1; nr <= static_cast<int>(kMaxTarife); ++nr) {
        const TTarif& tarif = tarife.tarif(nr);
        const TarifZeiten& z = tabelle.zu(nr);
        if (tarif.frei() || !eintragZuSchreiben(z)) continue;
        QJsonArray zeiten;
        for (const Zeitband& b : z.zeiten) {
            QJsonArray tage;
            // The shift binds tighter than the &, so bit t is tested: a `tage` of 5 yields the
            // days 0 and 2, in the order of kTagKuerzel.
            for (int t = 0; t < kWochentage; ++t)
                if (b.tage >> t & 1)
                    tage.append(QLatin1String(kTagKuerzel[static_cast<size_t>(t)]));
            // Starts from the unknown keys; insert() replaces a key of the same name, so the
            // band's own values win.
            QJsonObject band = b.weitere;
            band.insert(kTage, tage);
            band.insert(kVon, UhrzeitText(b.von));
            band.insert(kBis, UhrzeitText(b.bis));
            band.insert(kPreis, b.preis);
            zeiten.append(band);
        }
        QJsonObject eintrag = SeitendateiEintragKopf(z.weitere, nr, TarifName(tarif));
        eintrag.insert(kFeiertage, z.feiertageWieSonntag);
        eintrag.insert(kZeiten, zeiten);
        liste.append(eintrag);
    }
    return SeitendateiText(tabelle.weitere, kTarife, liste);
}

} // namespace kk
