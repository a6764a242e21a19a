/*
 * Runs the year view's SELECTs on the archive and shapes the rows into month arrays or per-entry
 * lists. The queries first ask bereit(), which opens the file if need be, then run through
 * ausfuehren; a failure at either step gives nullopt, so "no bookings" and "no answer" stay
 * distinct. Month results sit at index month minus one. Slot results are matched against
 * SlotIdentitaeten, so a row counts only for the entry that still holds its booking. Nothing here
 * writes bookings.
 */
#include "ArchivAbfrage.h"

#include <QSqlQuery>
#include <QVariant>

#include <climits>
#include <functional>
#include <map>

namespace kk {
namespace {

// The common head of the month sums; the caller appends WHERE and GROUP BY kalendermonat. A
// comparison is 0 or 1 in SQLite, so the first sum counts rows: two connections, one of them
// cancelled, and a rest (art 1) give 1. The rest still adds its time and money. kosten_jetzt is
// summed with no test of storniert, so a cancelled row has to carry 0 there already.
const QString kSummen = QStringLiteral(
    "SELECT kalendermonat, sum(art = 0 AND storniert = 0), "
    "sum(CASE WHEN storniert THEN 0 ELSE dauer END), sum(kosten_jetzt) FROM buchung ");

// A failed query goes through archiv.fehler() so that damage to the file shows in beschaedigt(),
// which ArchivBereit reads to decide on a rebuild. The text is dropped because the callers report
// only nullopt.
bool ausfuehren(Archiv& archiv, QSqlQuery& q) {
    if (q.exec()) return true;
    (void)archiv.fehler(q, QString());
    return false;
}

void summenLesen(QSqlQuery& q, ArchivJahr& jahr) {
    while (q.next()) {
        const int m = q.value(0).toInt();
        // Any other month would index outside the twelve elements; month 12 goes to index 11.
        if (m < 1 || m > 12) continue;
        ArchivMonat& a = jahr[size_t(m - 1)];
        // Set for each month that has a row at all, so a month with nothing but cancelled
        // connections is booked and yet shows 0 connections and 0 days.
        a.gebucht = true;
        a.verbindungen = q.value(1).toLongLong();
        a.dauer = q.value(2).toDouble();
        a.kosten = q.value(3).toDouble();
    }
}

// Runs `q`, whose first columns are eintrag, zeitpunkt, dauer, kosten and
// tarif, and hands `zeile` each row whose entry of `liste` still holds that
// booking; false when the query failed.
bool jeEintragDesSlots(Archiv& archiv, QSqlQuery& q, const std::vector<JournalBuchung>& liste,
                       const std::function<void(size_t, const QSqlQuery&)>& zeile) {
    if (!ausfuehren(archiv, q)) return false;
    while (q.next()) {
        const int e = q.value(0).toInt();
        // The entry number is used as an index into the present list, and the archive may know
        // higher ones from an earlier filling of the slot: entry 40 is passed over when the list
        // now has 12.
        if (e < 0 || size_t(e) >= liste.size()) continue;
        // The numbers are compared exactly, without a tolerance: a value that differs in its last
        // digit belongs to another booking.
        const JournalBuchung& b = liste[size_t(e)];
        // Only the booking the entry holds now, not last year's in its place.
        if (b.zeitpunkt != q.value(1).toDouble() || b.dauer != q.value(2).toDouble() ||
            b.kosten != q.value(3).toDouble() || b.tarifName != q.value(4).toString())
            continue;
        zeile(size_t(e), q);
    }
    return true;
}

} // namespace

std::optional<std::vector<int>> ArchivJahre(Archiv& archiv) {
    if (!archiv.bereit().ok()) return std::nullopt;
    // One step through the index per year, not a walk over every row.
    QSqlQuery q(archiv.verbindung());
    q.prepare(QStringLiteral("SELECT min(jahr) FROM buchung WHERE jahr > ?"));
    std::vector<int> jahre;
    // With bookings in 2003 and 2005 the steps are: above INT_MIN gives 2003, above 2003 gives
    // 2005, above 2005 gives NULL and ends the loop. The years therefore come out ascending and
    // without duplicates.
    for (int nach = INT_MIN;;) {
        // The prepared query is used again in each round; after exec() the next bound value goes
        // to the first placeholder again.
        q.addBindValue(nach);
        if (!ausfuehren(archiv, q)) return std::nullopt;
        // min() without GROUP BY returns one row even when nothing matches, so the end shows as
        // NULL and not as a missing row.
        if (!q.next() || q.value(0).isNull()) return jahre;
        nach = q.value(0).toInt();
        jahre.push_back(nach);
    }
}

// Two queries fill one array: the first the sums, the second the base fee alone, because the fee
// must come from a single row of the month and not from a sum over its rows. Months without rows
// keep their defaults.
std::optional<ArchivJahr> ArchivJahresmonate(Archiv& archiv, int benutzer, int jahr) {
    if (!archiv.bereit().ok()) return std::nullopt;
    ArchivJahr j{};
    QSqlQuery q(archiv.verbindung());
    q.prepare(kSummen + QStringLiteral("WHERE benutzer = ? AND jahr = ? GROUP BY kalendermonat"));
    q.addBindValue(benutzer);
    q.addBindValue(jahr);
    if (!ausfuehren(archiv, q)) return std::nullopt;
    summenLesen(q, j);
    // SQLite takes the bare column from the row of max().
    q.prepare(QStringLiteral("SELECT kalendermonat, grundgebuehr, max(zeitpunkt) FROM buchung "
                             "WHERE benutzer = ? AND jahr = ? AND grundgebuehr IS NOT NULL "
                             "GROUP BY kalendermonat"));
    q.addBindValue(benutzer);
    q.addBindValue(jahr);
    if (!ausfuehren(archiv, q)) return std::nullopt;
    while (q.next()) {
        const int m = q.value(0).toInt();
        // A month whose rows name no fee is absent from this result and keeps nullopt, which is
        // not the same as a fee of 0.
        if (m >= 1 && m <= 12) j[size_t(m - 1)].grundgebuehr = q.value(1).toDouble();
    }
    return j;
}

std::optional<ArchivJahr> ArchivJahresmonateAlle(Archiv& archiv, int jahr) {
    if (!archiv.bereit().ok()) return std::nullopt;
    ArchivJahr j{};
    QSqlQuery q(archiv.verbindung());
    q.prepare(kSummen + QStringLiteral("WHERE jahr = ? GROUP BY kalendermonat"));
    q.addBindValue(jahr);
    if (!ausfuehren(archiv, q)) return std::nullopt;
    summenLesen(q, j);
    // Each user's tariff in force at the month's end; each tariff's fee once.
    q.prepare(QStringLiteral("SELECT kalendermonat, tarif, grundgebuehr, max(zeitpunkt) FROM "
                             "buchung WHERE jahr = ? AND grundgebuehr IS NOT NULL "
                             "GROUP BY benutzer, kalendermonat"));
    q.addBindValue(jahr);
    if (!ausfuehren(archiv, q)) return std::nullopt;
    // Month, then tariff name, then fee. Keying by name removes duplicates: two users on a tariff
    // of 10 and a third on one of 20 give 30, not 40. Where rows of one tariff carry different
    // fees, the one read last stands.
    std::map<int, std::map<QString, double>> tarife;
    while (q.next())
        tarife[q.value(0).toInt()][q.value(1).toString()] = q.value(2).toDouble();
    for (const auto& [m, liste] : tarife) {
        if (m < 1 || m > 12) continue;
        double summe = 0;
        for (const auto& [name, gebuehr] : liste)
            summe += gebuehr;
        j[size_t(m - 1)].grundgebuehr = summe;
    }
    return j;
}

// A year before without bookings is an array of defaults and no failure; nullopt comes only when
// one of the two years could not be read.
std::optional<ArchivVergleich> ArchivMitVorjahr(Archiv& archiv, int benutzer, int jahr) {
    auto a = ArchivJahresmonate(archiv, benutzer, jahr);
    if (!a) return std::nullopt;
    auto b = ArchivJahresmonate(archiv, benutzer, jahr - 1);
    if (!b) return std::nullopt;
    return ArchivVergleich{*a, *b};
}

std::optional<std::vector<ArchivEintrag>>
ArchivUeberzaehlige(Archiv& archiv, int benutzer, int slot, int jahr, int ab, int anzahl) {
    if (!archiv.bereit().ok()) return std::nullopt;
    QSqlQuery q(archiv.verbindung());
    // The id decides between equal times, so successive pages neither repeat nor skip a row while
    // the table stays the same: ab 100 with anzahl 50 gives the 101st to the 150th. art = 0 keeps
    // out the rests, which are no connections.
    q.prepare(QStringLiteral("SELECT %1, kosten_jetzt, storniert, runter, hoch FROM buchung WHERE "
                             "benutzer = ? AND monat = ? AND jahr = ? AND eintrag = -1 AND "
                             "art = 0 ORDER BY zeitpunkt, id LIMIT ? OFFSET ?")
                  .arg(QLatin1String(kBuchungsSpalten)));
    q.addBindValue(benutzer);
    q.addBindValue(slot);
    q.addBindValue(jahr);
    q.addBindValue(anzahl);
    q.addBindValue(ab);
    if (!ausfuehren(archiv, q)) return std::nullopt;
    std::vector<ArchivEintrag> liste;
    while (q.next()) {
        ArchivEintrag e;
        // User, slot and entry are fixed by the WHERE clause and so are set here, not read from
        // the row.
        e.buchung.benutzer = static_cast<uint8_t>(benutzer);
        e.buchung.monat = slot;
        e.buchung.eintrag = -1;
        BuchungLesen(q, 0, e.buchung);
        // kBuchungsSpalten takes columns 0 to 5, so the columns added in this query start at 6. A
        // change to that list shifts the numbers from here on.
        e.kostenJetzt = q.value(6).toDouble();
        e.storniert = q.value(7).toInt() != 0;
        // NULL means that no volume is known; it stays nothing and does not become zero bytes.
        if (!q.value(8).isNull())
            e.buchung.volumen = Volumen{q.value(8).toULongLong(), q.value(9).toULongLong()};
        liste.push_back(e);
    }
    return liste;
}

std::optional<std::vector<std::optional<Korrektur>>>
ArchivSlotKorrekturen(Archiv& archiv, const TDaten& daten, int benutzer, int slot) {
    if (!archiv.bereit().ok()) return std::nullopt;
    const std::vector<JournalBuchung> liste = SlotIdentitaeten(daten, benutzer, slot);
    // One element per listed entry, so index i of the answer belongs to entry i even where there
    // is no correction.
    std::vector<std::optional<Korrektur>> ergebnis(liste.size());
    QSqlQuery q(archiv.verbindung());
    q.prepare(QStringLiteral(
        "SELECT b.eintrag, b.zeitpunkt, b.dauer, b.kosten, b.tarif, k.storniert, k.kosten, "
        "k.grund, k.zeitpunkt FROM korrektur k JOIN buchung b ON b.id = k.buchung "
        "WHERE b.benutzer = ? AND b.monat = ? AND b.eintrag >= 0 ORDER BY k.id"));
    q.addBindValue(benutzer);
    q.addBindValue(slot);
    // An entry corrected more than once arrives once per correction, in ascending id. Each row
    // overwrites the one before, so of the corrections 3 and 8 the 8 remains; without the ORDER BY
    // the newest would not be certain.
    const bool gelesen = jeEintragDesSlots(archiv, q, liste, [&](size_t e, const QSqlQuery& z) {
        ergebnis[e] = Korrektur{z.value(5).toInt() != 0, z.value(6).toDouble(),
                                z.value(7).toString(), z.value(8).toDouble()};
    });
    if (!gelesen) return std::nullopt;
    return ergebnis;
}

std::optional<std::vector<std::optional<Volumen>>>
ArchivSlotVolumen(Archiv& archiv, const TDaten& daten, int benutzer, int slot) {
    if (!archiv.bereit().ok()) return std::nullopt;
    const std::vector<JournalBuchung> liste = SlotIdentitaeten(daten, benutzer, slot);
    std::vector<std::optional<Volumen>> ergebnis(liste.size());
    if (liste.empty()) return ergebnis;
    QSqlQuery q(archiv.verbindung());
    // The rows are read once from front to back, so Qt need not keep those already passed.
    q.setForwardOnly(true);
    q.prepare(
        QStringLiteral("SELECT eintrag, zeitpunkt, dauer, kosten, tarif, runter, hoch FROM buchung "
                       "WHERE benutzer = ? AND monat = ? AND eintrag >= 0 AND runter IS NOT NULL"));
    q.addBindValue(benutzer);
    q.addBindValue(slot);
    const bool gelesen = jeEintragDesSlots(archiv, q, liste, [&](size_t e, const QSqlQuery& z) {
        ergebnis[e] = Volumen{z.value(5).toULongLong(), z.value(6).toULongLong()};
    });
    if (!gelesen) return std::nullopt;
    return ergebnis;
}

std::optional<ArchivJahresvolumen> ArchivVolumenDesJahres(Archiv& archiv, int benutzer, int jahr) {
    if (!archiv.bereit().ok()) return std::nullopt;
    QSqlQuery q(archiv.verbindung());
    const QString wer = benutzer > 0 ? QStringLiteral("benutzer = ? AND ") : QString();
    q.prepare(QStringLiteral("SELECT kalendermonat, sum(runter), sum(hoch) FROM buchung WHERE ") +
              wer +
              QStringLiteral("jahr = ? AND art = 0 AND runter IS NOT NULL GROUP BY kalendermonat"));
    // Must follow the same test as the condition in the text: a user bound without its placeholder
    // would take the place of the year.
    if (benutzer > 0) q.addBindValue(benutzer);
    q.addBindValue(jahr);
    if (!ausfuehren(archiv, q)) return std::nullopt;
    ArchivJahresvolumen j{};
    while (q.next()) {
        const int m = q.value(0).toInt();
        if (m >= 1 && m <= 12)
            j[size_t(m - 1)] = Volumen{q.value(1).toULongLong(), q.value(2).toULongLong()};
    }
    return j;
}

} // namespace kk
