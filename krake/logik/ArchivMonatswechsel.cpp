/*
 * Makes sure a month slot's bookings are kept somewhere before it is cleared, and refills the
 * current month's slot from the archive when its bookings are gone. Before clearing, the slot is
 * compared with the archive, missing bookings are written there and the comparison is repeated. If
 * that does not succeed, a JSON side copy is written instead, and if this fails too the slot is
 * not released. Side copies are later booked into the archive and then removed. Refilling
 * renumbers the archived rows in one transaction and changes the slot in memory only after the
 * commit.
 */
#include "ArchivMonatswechsel.h"

#include "Dateiaufsicht.h"
#include "DatumZeit.h"
#include "Monatsbericht.h"

#include <QDir>
#include <QSqlQuery>
#include <QVariant>

#include <algorithm>
#include <cmath>
#include <memory>

namespace kk {
namespace {

// Sums of many doubles in another order differ by a few units of the last
// place; a Pfennig's millionth and a microsecond are far above that.
constexpr double kBetragSpielraum = 1e-8;
// Durations are in days, so this is a little under one microsecond.
constexpr double kDauerSpielraum = 1e-11;

// An `id` of 0 stands for a booking that has no row in the archive yet; SlotWiederherstellen then
// books it instead of updating a row.
struct Zeile {
    qint64 id = 0;
    JournalBuchung b;
};

Zeile zeileAus(const QSqlQuery& q, int benutzer) {
    Zeile z;
    z.id = q.value(0).toLongLong();
    z.b.benutzer = static_cast<uint8_t>(benutzer);
    z.b.monat = q.value(1).toInt();
    z.b.eintrag = q.value(2).toInt();
    BuchungLesen(q, 3, z.b);
    return z;
}

// The order is fixed by zeileAus, which reads the first three columns by index and lets
// BuchungLesen start at 3.
const QString kSpalten = QStringLiteral("id, monat, eintrag, ") + QLatin1String(kBuchungsSpalten);

// For a full slot: whether archived rows of entry -1 lead from the listed
// entries' sums to the slot's totals, each row's totals before it plus its
// own amount being where the next one starts.
std::optional<bool> ketteGeschlossen(Archiv& archiv, int benutzer, int slot, double gelistetK,
                                     double gelistetD, double zielK, double zielD) {
    // Reads `zielK` and `zielD` by reference, so the same test holds again after each step back.
    const auto geschlossen = [&] {
        return std::abs(zielK - gelistetK) < kBetragSpielraum &&
               std::abs(zielD - gelistetD) < kDauerSpielraum;
    };
    // Example for the walk below: the list sums to 100 DM, the slot's total is 103 DM. A row with
    // 101 before it and a cost of 2 ends at 103 and moves the target to 101; a row with 100 before
    // it and a cost of 1 moves it to 100, and the chain is closed. The durations have to agree in
    // the same steps.
    if (geschlossen()) return true; // the list holds the whole slot
    QSqlQuery q(archiv.verbindung());
    q.prepare(QStringLiteral(
        "SELECT gesamtkosten_vorher, gesamtdauer_vorher FROM buchung WHERE benutzer = ? AND "
        "monat = ? AND eintrag = -1 AND abs(gesamtkosten_vorher + kosten - ?) < ? AND "
        "abs(gesamtdauer_vorher + dauer - ?) < ? ORDER BY id DESC LIMIT 1"));
    // Each step moves strictly back through rows it has not used.
    for (int schritte = 0; schritte < 1000000; ++schritte) {
        if (geschlossen()) return true;
        q.addBindValue(benutzer);
        q.addBindValue(slot);
        q.addBindValue(zielK);
        q.addBindValue(kBetragSpielraum);
        q.addBindValue(zielD);
        q.addBindValue(kDauerSpielraum);
        // A failed query gives no answer at all, which callers must keep apart from false, a
        // missing link in the chain.
        if (!q.exec()) {
            (void)archiv.fehler(q, QString());
            return std::nullopt;
        }
        if (!q.next()) return false;
        const double k = q.value(0).toDouble(), d = q.value(1).toDouble();
        if (k == zielK && d == zielD) return false; // a row of nothing: no way back
        zielK = k;
        zielD = d;
    }
    return false;
}

QString benutzerName(const TDaten& daten, int benutzer) {
    return QString::fromStdString(daten.benutzer(benutzer).Name.text());
}

} // namespace

// Gives three answers: true when the slot's content is proven to be in the archive, false when
// something is missing, nothing when the archive could not be asked.
std::optional<bool> SlotArchiviert(Archiv& archiv, const TDaten& daten, int benutzer, int slot) {
    const std::vector<JournalBuchung> liste = SlotIdentitaeten(daten, benutzer, slot);
    if (liste.empty()) return true; // nothing listed, nothing to ask the archive
    if (!archiv.bereit().ok()) return std::nullopt;
    // One query for the whole slot, compared here: a month change asks it
    // for every slot it clears. The first entry's tariff, which most share,
    // is sent along and comes back as NULL: only other names are read as text.
    double von = liste.front().zeitpunkt, bis = von;
    // The time span keeps rows of other years that share these places mostly out of the result.
    for (const JournalBuchung& b : liste) {
        von = std::min(von, b.zeitpunkt);
        bis = std::max(bis, b.zeitpunkt);
    }
    const QString& ueblich = liste.front().tarifName;
    QSqlQuery q(archiv.verbindung());
    q.setForwardOnly(true);
    q.prepare(QStringLiteral("SELECT eintrag, zeitpunkt, dauer, kosten, nullif(tarif, ?) FROM "
                             "buchung WHERE benutzer = ? AND monat = ? AND eintrag BETWEEN 0 AND "
                             "? AND zeitpunkt BETWEEN ? AND ?"));
    // Bound first because the placeholder in nullif stands before those of the WHERE clause.
    q.addBindValue(ArchivText(ueblich));
    q.addBindValue(benutzer);
    q.addBindValue(slot);
    q.addBindValue(static_cast<int>(liste.size()) - 1);
    q.addBindValue(von);
    q.addBindValue(bis);
    if (!q.exec()) {
        (void)archiv.fehler(q, QString());
        return std::nullopt;
    }
    // An entry's place may hold bookings of other years as well.
    std::vector<char> archiviert(liste.size(), 0);
    while (q.next()) {
        const int e = q.value(0).toInt();
        // A place may come back more than once. Once a row has matched, later rows for that place
        // must not reset it.
        if (e < 0 || static_cast<size_t>(e) >= liste.size() || archiviert[size_t(e)]) continue;
        const JournalBuchung& b = liste[size_t(e)];
        const QVariant tarif = q.value(4);
        // Time, duration and cost are compared exactly, without tolerance: a row that differs in
        // any of them is another booking, not this one.
        archiviert[size_t(e)] =
            q.value(1).toDouble() == b.zeitpunkt && q.value(2).toDouble() == b.dauer &&
            q.value(3).toDouble() == b.kosten &&
            (tarif.isNull() ? b.tarifName == ueblich : tarif.toString() == b.tarifName);
    }
    if (std::find(archiviert.begin(), archiviert.end(), 0) != archiviert.end()) return false;
    const TMonat& m = daten.benutzer(benutzer).Monate.at(static_cast<size_t>(slot));
    // Below the limit the list holds the whole slot. A full one may have totals that go beyond its
    // entries, and clearing it would lose those bookings unless the archive's rows account for
    // them.
    if (liste.size() < kVerbindungenProMonat) return true;
    // The last entry's totals before it plus its own amounts are the sums of the whole list, where
    // the chain has to arrive.
    const JournalBuchung& letzte = liste.back();
    return ketteGeschlossen(archiv, benutzer, slot, letzte.gesamtkostenVorher + letzte.kosten,
                            letzte.gesamtdauerVorher + letzte.dauer, m.Gesamtkosten, m.Gesamtdauer);
}

Leeren VorDemLeeren(Archiv& archiv, const QString& ordner, const TDaten& daten, int benutzer,
                    int slot, double jetzt) {
    Leeren l;
    auto archiviert = SlotArchiviert(archiv, daten, benutzer, slot);
    // Booking is tried only when the archive answered that something is missing, not when it gave
    // no answer. The second check is needed even after a successful write: only listed entries are
    // written here, so bookings beyond a full list can still be missing.
    if (archiviert && !*archiviert && archiv.buchen(SlotIdentitaeten(daten, benutzer, slot)).ok())
        archiviert = SlotArchiviert(archiv, daten, benutzer, slot);
    if (archiviert && *archiviert) {
        l.erlaubt = true;
        return l;
    }
    const QString monat = Ueberschrift(slot, dekodiereDatumZeit(jetzt).jahr);
    // The reason is empty when the archive works but is incomplete; the general sentence then
    // takes its place.
    QString grund = archiv.bereit().grund();
    if (grund.isEmpty())
        grund = QStringLiteral("Das Archiv hält nicht alle Buchungen dieses Monats.");
    const Ergebnis kopie =
        SeitenkopieSchreiben(ordner, daten, benutzer, slot, jetzt, l.seitenkopie);
    // The side copy is enough to release the slot, but the user is told, because the bookings are
    // not in the archive yet.
    if (kopie.ok()) {
        l.erlaubt = true;
        l.meldung = QStringLiteral("%1\n\nDie Buchungen von „%2“ im Monatsfach %3 wurden vor dem "
                                   "Monatswechsel in „%4“ gesichert; sie kommen ins Archiv, "
                                   "sobald es wieder arbeitet.")
                        .arg(grund, benutzerName(daten, benutzer))
                        .arg(slot)
                        .arg(l.seitenkopie);
    } else {
        l.meldung = QStringLiteral("%1\n\nDie Buchungen von „%2“ im Monatsfach %3 konnten auch "
                                   "nicht gesichert werden (%4). Das Fach wird daher nicht "
                                   "geleert; die neuen Buchungen von %5 kommen hinzu.")
                        .arg(grund, benutzerName(daten, benutzer))
                        .arg(slot)
                        .arg(kopie.grund(), monat);
    }
    return l;
}

// `pfad` is set before the write, so it also names the file when writing fails.
Ergebnis SeitenkopieSchreiben(const QString& ordner, const TDaten& daten, int benutzer, int slot,
                              double jetzt, QString& pfad) {
    JournalInhalt inhalt;
    inhalt.gebucht = SlotIdentitaeten(daten, benutzer, slot);
    const TMonat& m = daten.benutzer(benutzer).Monate.at(static_cast<size_t>(slot));
    if (inhalt.gebucht.size() == kVerbindungenProMonat) {
        // What the totals hold beyond the listed entries, as one rest.
        JournalBuchung rest = inhalt.gebucht.back();
        rest.eintrag = -1;
        // The rest begins where the last entry ends, so its own cost has to be added before it is
        // overwritten. With 98 DM before the last entry and a cost of 2, the rest starts at 100; a
        // slot total of 103 leaves it a cost of 3. Booked later as a row of entry -1, it closes
        // the chain of ketteGeschlossen in one step.
        rest.gesamtkostenVorher += rest.kosten;
        rest.gesamtdauerVorher += rest.dauer;
        rest.kosten = m.Gesamtkosten - rest.gesamtkostenVorher;
        rest.dauer = m.Gesamtdauer - rest.gesamtdauerVorher;
        // The rest may combine several bookings, so the last entry's tariff, volume and link must
        // not stick to it.
        rest.tarifName.clear();
        rest.volumen.reset();
        rest.link = {};
        // A difference within the tolerance comes from rounding and gets no rest entry.
        if (std::abs(rest.kosten) >= kBetragSpielraum || std::abs(rest.dauer) >= kDauerSpielraum)
            inhalt.gebucht.push_back(rest);
    }
    const DatumZeit z = dekodiereDatumZeit(jetzt);
    // User 2, slot 3, on 1 April 2001 at 08:05:09 gives "Buchungen-2-03-20010401-080509.json".
    // SeitenkopienUebernehmen finds the files by this beginning and ending, so both places have to
    // change together.
    pfad = QDir(ordner).filePath(QStringLiteral("Buchungen-%1-%2-%3%4%5-%6%7%8.json")
                                     .arg(benutzer)
                                     .arg(slot, 2, 10, QLatin1Char('0'))
                                     .arg(z.jahr, 4, 10, QLatin1Char('0'))
                                     .arg(z.monat, 2, 10, QLatin1Char('0'))
                                     .arg(z.tag, 2, 10, QLatin1Char('0'))
                                     .arg(z.stunde, 2, 10, QLatin1Char('0'))
                                     .arg(z.minute, 2, 10, QLatin1Char('0'))
                                     .arg(z.sekunde, 2, 10, QLatin1Char('0')));
    Schreibart art;
    art.neuModus = ProgrammModus();
    return DateiErsetzen(pfad, JournalText(inhalt), art);
}

// A file is removed only after its bookings were written. One that cannot be read, or that holds a
// running connection, is skipped and stays in the folder.
int SeitenkopienUebernehmen(Archiv& archiv, const QString& ordner) {
    int anzahl = 0;
    const QStringList namen =
        QDir(ordner).entryList({QStringLiteral("Buchungen-*.json")}, QDir::Files, QDir::Name);
    for (const QString& name : namen) {
        const QString pfad = QDir(ordner).filePath(name);
        const auto gelesen = DateiLesen(pfad, 64 * 1024 * 1024);
        if (!gelesen.ok()) continue;
        const auto inhalt = JournalAusText(gelesen->bytes, nullptr);
        if (!inhalt || inhalt->laufend) continue;
        // If the archive refuses one file, the loop ends; this file and those after it stay for a
        // later call.
        if (!archiv.buchen(inhalt->gebucht).ok()) break;
        anzahl += static_cast<int>(inhalt->gebucht.size());
        (void)DateiEntfernen(pfad);
    }
    return anzahl;
}

// Returns the number of bookings brought back, 0 where nothing was to be done, and nothing on
// failure. `daten` changes only in the first case.
std::optional<int> SlotWiederherstellen(Archiv& archiv, TDaten& daten, int benutzer, double jetzt) {
    const DatumZeit heute = dekodiereDatumZeit(jetzt);
    TMonat& slot = daten.benutzer(benutzer).Monate.at(static_cast<size_t>(heute.monat));
    for (const TVerbindung& v : slot.belegt())
        if (v.Zeitpunkt <= jetzt) return 0; // it holds this month's bookings, or an older year's
    if (!archiv.bereit().ok()) return std::nullopt;

    QSqlQuery q(archiv.verbindung());
    // Only bookings that began in this month: a slot of a damaged or foreign
    // file may have held other dates, which are not this month's.
    q.prepare(QStringLiteral("SELECT %1 FROM buchung WHERE benutzer = ? AND monat = ? AND "
                             "jahr = ? AND zeitpunkt <= ? AND zeitpunkt - dauer >= ? AND art = 0 "
                             "ORDER BY eintrag < 0, eintrag, zeitpunkt")
                  .arg(kSpalten));
    // The rows arrive with listed places first, in their order, then those of entry -1 by time, so
    // the rebuilt list keeps the old sequence.
    q.addBindValue(benutzer);
    q.addBindValue(heute.monat);
    q.addBindValue(heute.jahr);
    q.addBindValue(jetzt);
    // The query compares the start, time minus duration, with midnight on the first: a connection
    // of 20 minutes that ended at 00:10 that day is left out.
    q.addBindValue(kodiereDatumZeit({heute.jahr, heute.monat, 1, 0, 0, 0, 0}));
    if (!q.exec()) {
        (void)archiv.fehler(q, QString());
        return std::nullopt;
    }
    std::vector<Zeile> zeilen;
    while (q.next())
        zeilen.push_back(zeileAus(q, benutzer));
    if (zeilen.empty()) return 0;

    // The bookings made meanwhile under a clock that ran ahead follow.
    std::vector<Zeile> spaeter;
    // Whatever the slot still lists is later than `jetzt`, or the check at the top would have
    // returned; the query's upper time limit keeps these bookings from being read twice.
    for (const JournalBuchung& b : SlotIdentitaeten(daten, benutzer, heute.monat)) {
        const auto id = archiv.zeile(b);
        if (!id) return std::nullopt;
        spaeter.push_back({*id, b});
    }
    // Counted before the later bookings are appended, since those were not lost.
    const int wieder = static_cast<int>(zeilen.size());
    zeilen.insert(zeilen.end(), spaeter.begin(), spaeter.end());

    // The month is built in a separate object, so that any return before the end leaves the user's
    // slot untouched.
    auto neu = std::make_unique<TMonat>();
    QSqlDatabase db = archiv.verbindung();
    if (!db.transaction()) return std::nullopt;
    QSqlQuery u(db);
    u.prepare(QStringLiteral("UPDATE buchung SET eintrag = ?, gesamtkosten_vorher = ?, "
                             "gesamtdauer_vorher = ? WHERE id = ?"));
    size_t eintrag = 0;
    for (Zeile& z : zeilen) {
        const double kVorher = neu->Gesamtkosten, dVorher = neu->Gesamtdauer;
        // Places are given out anew without gaps. Of 602 bookings the first 600 get 0 to 599 and
        // the last two get -1: they count in the totals but are not listed.
        const int stelle = eintrag < kVerbindungenProMonat ? static_cast<int>(eintrag++) : -1;
        if (stelle >= 0) {
            TVerbindung& v = neu->Verbindungen[static_cast<size_t>(stelle)];
            v.Tarifname.setzeText(z.b.tarifName.toStdString());
            v.Zeitpunkt = z.b.zeitpunkt;
            v.Dauer = z.b.dauer;
            v.Kosten = z.b.kosten;
        }
        neu->Gesamtkosten += z.b.kosten;
        neu->Gesamtdauer += z.b.dauer;
        z.b.eintrag = stelle;
        // Recording the running totals before each booking rebuilds the chain that SlotArchiviert
        // follows when this slot is cleared later.
        z.b.gesamtkostenVorher = kVorher;
        z.b.gesamtdauerVorher = dVorher;
        if (z.id == 0) {
            if (!archiv.buchen(z.b).ok()) {
                db.rollback();
                return std::nullopt;
            }
            continue;
        }
        // The order follows the placeholders of the UPDATE, with the row's id last.
        u.addBindValue(stelle);
        u.addBindValue(kVorher);
        u.addBindValue(dVorher);
        u.addBindValue(z.id);
        if (!u.exec()) {
            (void)archiv.fehler(u, QString());
            db.rollback();
            return std::nullopt;
        }
    }
    if (!db.commit()) {
        db.rollback();
        return std::nullopt;
    }
    // Must stay after the commit: otherwise a failed transaction would leave the slot with places
    // and totals that the archive's rows do not have.
    slot = *neu;
    return wieder;
}

QString WiederhergestelltText(const TDaten& daten, int benutzer, double jetzt, int anzahl) {
    const DatumZeit heute = dekodiereDatumZeit(jetzt);
    return QStringLiteral("Der Monat %1 von „%2“ war leer und wurde aus dem Archiv "
                          "wiederhergestellt (%3 %4).")
        .arg(Ueberschrift(heute.monat, heute.jahr), benutzerName(daten, benutzer))
        .arg(anzahl)
        .arg(anzahl == 1 ? QStringLiteral("Buchung") : QStringLiteral("Buchungen"));
}

} // namespace kk
