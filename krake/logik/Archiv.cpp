/*
 * Keeps bookings and their corrections in an SQLite file. The operations on bookings pass through
 * bereit(), which opens the file on first use, settles the journal mode, brings the schema up to
 * date and remembers a failure until schliessen(). New rows, whether single, in a batch or taken
 * from the month slots, go through einfuegen(), where a unique key over seven columns keeps a
 * repeated booking from making a second row. Corrections are appended to a table of their own
 * while the booking's row carries the newest cost. Failed queries are turned into messages by
 * fehler(), which also notes a damaged file in beschaedigt_.
 */
#include "Archiv.h"

#include "Dateiaufsicht.h"
#include "DatumZeit.h"

#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <iterator>
#include <unistd.h>

namespace kk {
namespace {

// SQLite's primary result codes for a file that is no (whole) database.
constexpr int kSqliteCorrupt = 11;
constexpr int kSqliteNotADb = 26;

// SQLite's page cache: its own default for the queries, which read the same
// index pages again; a small one for a pass over the whole file.
constexpr int kCacheKiB = 2000;
constexpr int kKleinerCacheKiB = 256;

// Qt keeps its connections in one registry for the whole process, keyed by name. The counter gives
// each object its own name, so two archives, even on the same file, do not replace each other's
// connection.
QString verbindungsname() {
    static std::atomic<int> zaehler{0};
    return QStringLiteral("kk-archiv-%1").arg(++zaehler);
}

// The schema, version 1. Later versions add columns with ALTER TABLE.
const char* const kSchema[] = {
    "CREATE TABLE IF NOT EXISTS buchung ("
    " id INTEGER PRIMARY KEY,"
    " benutzer INTEGER NOT NULL,"         // 1..4, renumbered as users are removed
    " monat INTEGER NOT NULL,"            // slot 0..12
    " eintrag INTEGER NOT NULL,"          // entry 0..599, -1: a full slot
    " zeitpunkt REAL NOT NULL,"           // end, days since 1899-12-30
    " dauer REAL NOT NULL,"               // days
    " kosten REAL NOT NULL,"              // DM, as booked
    " tarif TEXT NOT NULL,"               // as charged
    " gesamtkosten_vorher REAL NOT NULL," // the slot's totals before it
    " gesamtdauer_vorher REAL NOT NULL,"
    " grundgebuehr REAL,"              // base fee of the tariff as charged, if known
    " art INTEGER NOT NULL DEFAULT 0," // 0 connection, 1 rest of a full slot
    " jahr INTEGER NOT NULL,"          // the calendar month it counts for
    " kalendermonat INTEGER NOT NULL,"
    " kosten_jetzt REAL NOT NULL," // after the newest correction
    " storniert INTEGER NOT NULL DEFAULT 0,"
    " UNIQUE (benutzer, monat, eintrag, zeitpunkt, dauer, kosten, tarif))",
    // The year view's sums read these indexes alone, never the table.
    "CREATE INDEX IF NOT EXISTS buchung_jahr ON buchung (benutzer, jahr, kalendermonat, art, "
    "storniert, dauer, kosten_jetzt)",
    "CREATE INDEX IF NOT EXISTS buchung_jahre ON buchung (jahr, kalendermonat, art, storniert, "
    "dauer, kosten_jetzt)",
    "CREATE TABLE IF NOT EXISTS korrektur ("
    " id INTEGER PRIMARY KEY,"
    " buchung INTEGER NOT NULL REFERENCES buchung (id),"
    " zeitpunkt REAL NOT NULL,"
    " storniert INTEGER NOT NULL,"
    " kosten REAL NOT NULL,"
    " grund TEXT NOT NULL)",
    "CREATE INDEX IF NOT EXISTS korrektur_buchung ON korrektur (buchung)",
    "CREATE TABLE IF NOT EXISTS meta (schluessel TEXT PRIMARY KEY, wert TEXT NOT NULL)",
};

// Version 2: what a connection carried and over which link; NULL where
// unknown (every booking of version 1, a link whose counters cannot be read).
const char* const kSchritt2[] = {
    "ALTER TABLE buchung ADD COLUMN runter INTEGER", // bytes received
    "ALTER TABLE buchung ADD COLUMN hoch INTEGER",   // bytes sent
    "ALTER TABLE buchung ADD COLUMN link_name TEXT", // the interface
    "ALTER TABLE buchung ADD COLUMN link_art TEXT",  // its kind's key
    "ALTER TABLE buchung ADD COLUMN link_nm TEXT",   // NetworkManager's connection id
    // The year view's volume sums read this index alone.
    ("CREATE INDEX IF NOT EXISTS buchung_volumen ON buchung (jahr, kalendermonat, art, benutzer, "
     "runter, hoch)"),
};

// The member pointer picks which of the two counters is stored. An absent volume becomes a typed
// null, so the column holds NULL (unknown) and not 0 (nothing carried).
QVariant zahlOderNull(const std::optional<Volumen>& v, quint64 Volumen::*feld) {
    // SQLite keeps signed 64 bits; no link carries 8 EiB in one connection.
    if (!v) return QVariant(QMetaType(QMetaType::LongLong));
    // The limit has to come before the cast: a counter of 2^63 would otherwise turn into a
    // negative number.
    return QVariant(static_cast<qint64>(std::min<quint64>((*v).*feld, INT64_MAX)));
}

// The interface name decides for all three link columns: without it they are all NULL, and
// einfuegen() can test link_name alone. With a name, a missing NetworkManager id is stored as text
// and not as NULL.
QVariant textOderNull(const LinkAngaben& l, const QString& wert) {
    if (l.name.isEmpty()) return QVariant(QMetaType(QMetaType::QString));
    return ArchivText(wert);
}

// SQLite's extended codes carry the primary code in their low eight bits: 267 & 0xff is 11, so
// special forms of corruption are recognised too. An error without a numeric code does not count
// as damage.
bool istSchaden(const QSqlError& e) {
    bool ok = false;
    const int code = e.nativeErrorCode().toInt(&ok) & 0xff;
    return ok && (code == kSqliteCorrupt || code == kSqliteNotADb);
}

// Created with the mode of the program's own files before SQLite opens it:
// its -wal and -shm files take the database's mode.
int anlegen(const QString& pfad) {
    // O_EXCL leaves an existing file untouched, its mode included, and reports EEXIST, which
    // counts as success below. Other failures return their errno for the message.
    const int fd = ::open(QFile::encodeName(pfad).constData(),
                          O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, ProgrammModus());
    if (fd < 0) return errno == EEXIST ? 0 : errno;
    ::close(fd);
    // The file is still empty here. SQLite takes an empty file for a new database with
    // user_version 0, so schemaAnlegen() fills it from the first step on.
    return 0;
}

QString text(const KurzString<50>& s) {
    return QString::fromStdString(s.text());
}

} // namespace

// The year comes from the start of the connection, the month from the slot if it is 1 to 12,
// otherwise from the start as well. A connection in slot 12 from 31 December 23:50 to 1 January
// 00:10 thus counts for December of the old year.
Buchungsmonat BuchungsmonatVon(const JournalBuchung& b) {
    const DatumZeit beginn = dekodiereDatumZeit(b.zeitpunkt - b.dauer);
    return {beginn.jahr, b.monat >= 1 && b.monat <= 12 ? b.monat : beginn.monat};
}

// Rebuilds journal entries from what a slot still lists. The totals before each entry are running
// sums from zero in list order: costs of 0.12 and 0.30 get 0 and 0.12 as their totals before.
// Money that a full slot holds only in its sums does not appear here; importieren() works that out
// itself.
std::vector<JournalBuchung> SlotIdentitaeten(const TDaten& daten, int benutzer, int slot) {
    std::vector<JournalBuchung> liste;
    const TBenutzer& u = daten.benutzer(benutzer);
    const TMonat& m = u.Monate.at(static_cast<size_t>(slot));
    const QString name = text(u.Name);
    liste.reserve(m.anzahlBelegt());
    double kosten = 0, dauer = 0;
    int i = 0;
    const KurzString<50>* voriger = nullptr;
    for (const TVerbindung& v : m.belegt()) {
        JournalBuchung b;
        b.benutzer = static_cast<uint8_t>(benutzer);
        b.benutzerName = name;
        b.monat = slot;
        b.eintrag = i++;
        b.gesamtkostenVorher = kosten;
        b.gesamtdauerVorher = dauer;
        b.zeitpunkt = v.Zeitpunkt;
        b.dauer = v.Dauer;
        b.kosten = v.Kosten;
        // A slot's bookings mostly share one tariff: its text is made once.
        const bool gleich =
            voriger && voriger->laenge() == v.Tarifname.laenge() &&
            std::equal(voriger->roh.begin() + 1, voriger->roh.begin() + 1 + voriger->laenge(),
                       v.Tarifname.roh.begin() + 1);
        // `gleich` needs a predecessor, so liste.back() exists whenever it is read. The comparison
        // covers only laenge() bytes after the first one, so leftover bytes behind the text make
        // no difference.
        b.tarifName = gleich ? liste.back().tarifName : text(v.Tarifname);
        voriger = &v.Tarifname;
        kosten += v.Kosten;
        dauer += v.Dauer;
        liste.push_back(b);
    }
    return liste;
}

// Qt binds a null QString as SQL NULL. The text columns declared NOT NULL would refuse that, and a
// comparison with `=` in zeile() would never match it, so null is exchanged for a non-null text.
QString ArchivText(const QString& text) {
    return text.isNull() ? QString(QLatin1String("")) : text;
}

// Binds the seven columns of the unique key. The order must stay that of the placeholders in both
// einfuegen() and zeile(). The doubles are compared exactly, which works because SQLite stores a
// REAL as the same 64-bit value; a recalculated or rounded time would be a different booking.
void IdentitaetBinden(QSqlQuery& q, const JournalBuchung& b) {
    q.addBindValue(int(b.benutzer));
    q.addBindValue(b.monat);
    q.addBindValue(b.eintrag);
    q.addBindValue(b.zeitpunkt);
    q.addBindValue(b.dauer);
    q.addBindValue(b.kosten);
    q.addBindValue(ArchivText(b.tarifName));
}

// `ab` is the index of the first of six adjacent columns: the query must select zeitpunkt, dauer,
// kosten, tarif and the two totals before it in just this order. User, slot and entry number are
// not touched and have to come from the caller.
void BuchungLesen(const QSqlQuery& q, int ab, JournalBuchung& b) {
    b.zeitpunkt = q.value(ab).toDouble();
    b.dauer = q.value(ab + 1).toDouble();
    b.kosten = q.value(ab + 2).toDouble();
    b.tarifName = q.value(ab + 3).toString();
    b.gesamtkostenVorher = q.value(ab + 4).toDouble();
    b.gesamtdauerVorher = q.value(ab + 5).toDouble();
}

Archiv::Archiv(QString pfad) : pfad_(std::move(pfad)), name_(verbindungsname()) {}

Archiv::~Archiv() {
    schliessen();
}

// The `false` keeps Qt from opening a closed connection as a side effect; opening is left to
// oeffnen(), which also sets the journal mode and checks the schema.
QSqlDatabase Archiv::verbindung() const {
    return QSqlDatabase::database(name_, false);
}

void Archiv::schliessen() {
    if (QSqlDatabase::contains(name_)) {
        {
            // The handle has to be gone before removeDatabase(), since Qt complains about a
            // connection still in use while any copy of it lives. The inner block ends its life in
            // time.
            QSqlDatabase db = QSqlDatabase::database(name_, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(name_);
    }
    offen_ = false;
    beschaedigt_ = false;
    // Forgetting the stored failure is what lets the next bereit() try the file again.
    gescheitert_.reset();
    journalModus_.clear();
}

// A negative cache_size is counted in KiB, a positive one in pages. The setting belongs to the
// connection and not to the file, so there is nothing to set while the archive is closed.
void Archiv::kleinerCache(bool klein) {
    if (!offen_) return;
    QSqlQuery q(verbindung());
    (void)q.exec(QStringLiteral("PRAGMA cache_size=-%1").arg(klein ? kKleinerCacheKiB : kCacheKiB));
}

// `was` completes the German sentence after "konnte". Callers that return no message pass an empty
// one and call this only for its side effect: beschaedigt_ is set on damage and stays set until
// schliessen().
Ergebnis Archiv::fehler(const QSqlQuery& q, const QString& was) {
    const QSqlError e = q.lastError();
    if (istSchaden(e)) beschaedigt_ = true;
    return Ergebnis::Fehler(
        QStringLiteral("Das Archiv „%1“ konnte %2: %3").arg(pfad_, was, e.text()));
}

Ergebnis Archiv::bereit() {
    if (offen_) return {};
    // A failed opening is answered from memory, so a series of calls neither repeats the work nor
    // waits for a lock again each time. Only schliessen() clears it.
    if (gescheitert_) return *gescheitert_;
    Ergebnis e = oeffnen();
    // The hook runs with offen_ already true, so it can use the archive's own methods: their
    // bereit() returns at once and does not start another opening. If the hook fails, the archive
    // is closed again and its error is remembered like a failed opening.
    if (e.ok() && beimOeffnen_) {
        e = beimOeffnen_();
        if (!e.ok()) {
            verbindung().close();
            offen_ = false;
        }
    }
    if (!e.ok()) gescheitert_ = e;
    return e;
}

Ergebnis Archiv::oeffnen() {
    if (offen_) return {};
    if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QSQLITE")))
        return Ergebnis::Fehler(
            QStringLiteral("Das Archiv kann nicht geöffnet werden: der SQLite-Treiber von Qt fehlt "
                           "(Paket libqt6sql6-sqlite)."));
    if (const int f = anlegen(pfad_))
        return Ergebnis::Fehler(QStringLiteral("Das Archiv „%1“ kann nicht angelegt werden: %2")
                                    .arg(pfad_, SystemGrund(f)));
    // Two rounds at most: write-ahead log first, then the rollback journal. Each round opens the
    // connection and sets its options anew.
    for (const bool wal : {true, false}) {
        {
            // The second round finds the name already registered and reuses it; addDatabase() with
            // a name in use would replace the connection and warn about it.
            QSqlDatabase db = QSqlDatabase::contains(name_)
                                  ? QSqlDatabase::database(name_, false)
                                  : QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name_);
            db.setDatabaseName(pfad_);
            // A lock held by another connection is waited for up to 5000 ms before a statement
            // fails as busy.
            db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
            if (!db.open())
                return Ergebnis::Fehler(
                    QStringLiteral("Das Archiv „%1“ kann nicht geöffnet werden: %2")
                        .arg(pfad_, db.lastError().text()));
            QSqlQuery q(db);
            // WAL needs shared memory beside the file, which network folders
            // may not give: there the rollback journal serves.
            if (!q.exec(wal ? QStringLiteral("PRAGMA journal_mode=WAL")
                            : QStringLiteral("PRAGMA journal_mode=DELETE")) ||
                !q.next()) {
                // The message is built even if the next round drops it, because fehler() is what
                // detects damage. A damaged file ends the attempt, as another journal mode would
                // not mend it.
                Ergebnis e = fehler(q, QStringLiteral("nicht geöffnet werden"));
                if (beschaedigt_) return e;
                db.close();
                continue;
            }
            journalModus_ = q.value(0).toString().toLower();
            if (wal && journalModus_ != QLatin1String("wal")) {
                db.close();
                continue;
            }
            offen_ = true;
            // With FULL the write-ahead log is synced at each commit, so a committed booking is
            // meant to outlast a power failure. The setting is not stored in the file and must be
            // made at every opening.
            if (!q.exec(QStringLiteral("PRAGMA synchronous=FULL"))) {
                offen_ = false;
                return fehler(q, QStringLiteral("nicht geöffnet werden"));
            }
        }
        Ergebnis e = schemaAnlegen();
        // A schema step is the first real writing, so trouble under WAL may show only here. Such
        // an error gets the second round with the rollback journal; success and damage are final.
        if (e.ok() || beschaedigt_) {
            if (!e.ok()) offen_ = false;
            return e;
        }
        offen_ = false;
        verbindung().close();
        if (!wal) return e;
    }
    // Reached when the rollback journal could not be set either: the second round then leaves the
    // loop by `continue`.
    return Ergebnis::Fehler(
        QStringLiteral("Das Archiv „%1“ kann nicht geöffnet werden.").arg(pfad_));
}

Ergebnis Archiv::schemaAnlegen() {
    QSqlDatabase db = verbindung();
    QSqlQuery q(db);
    // user_version is a number in the database header that SQLite itself does not interpret. It is
    // 0 in a new file.
    if (!q.exec(QStringLiteral("PRAGMA user_version")) || !q.next())
        return fehler(q, QStringLiteral("nicht gelesen werden"));
    const int version = q.value(0).toInt();
    if (version > kArchivSchema)
        return Ergebnis::Fehler(
            QStringLiteral("Das Archiv „%1“ stammt von einer neueren Fassung des Programms "
                           "(Schema %2) und bleibt unverändert.")
                .arg(pfad_)
                .arg(version));
    if (version == kArchivSchema) return {};
    if (!db.transaction()) return fehler(q, QStringLiteral("nicht angelegt werden"));
    // Each step from the version found; all in one transaction.
    std::vector<const char*> befehle;
    // A new file at 0 gets both lists, one at version 1 only kSchritt2. The order matters, since
    // the second list alters the table made by the first.
    if (version < 1) befehle.insert(befehle.end(), std::begin(kSchema), std::end(kSchema));
    if (version < 2) befehle.insert(befehle.end(), std::begin(kSchritt2), std::end(kSchritt2));
    for (const char* befehl : befehle) {
        if (!q.exec(QString::fromLatin1(befehl))) {
            Ergebnis e = fehler(q, QStringLiteral("nicht angelegt werden"));
            db.rollback();
            return e;
        }
    }
    // The version number is part of the transaction. If the program dies before the commit, the
    // file keeps its old tables together with its old number, and the next opening starts over
    // from there.
    if (!q.exec(QStringLiteral("PRAGMA user_version=%1").arg(kArchivSchema)) || !db.commit()) {
        Ergebnis e = fehler(q, QStringLiteral("nicht angelegt werden"));
        db.rollback();
        return e;
    }
    return {};
}

Ergebnis Archiv::einfuegen(const JournalBuchung& b, std::optional<double> grundgebuehr,
                           Buchungsart art, int jahr, int monat) {
    // On a conflict each coalesce() prefers the value already stored, so a known volume or link is
    // never overwritten; only NULLs are filled. The WHERE clause skips the update when the new
    // booking has nothing to add.
    QSqlQuery q(verbindung());
    q.prepare(QStringLiteral(
        "INSERT INTO buchung (benutzer, monat, eintrag, zeitpunkt, dauer, kosten, tarif,"
        " gesamtkosten_vorher, gesamtdauer_vorher, grundgebuehr, art, jahr, kalendermonat,"
        " kosten_jetzt, runter, hoch, link_name, link_art, link_nm)"
        " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"
        // The same booking again: only what it lacked (a first import from
        // the slots knows no volume, the journal does).
        " ON CONFLICT (benutzer, monat, eintrag, zeitpunkt, dauer, kosten, tarif) DO UPDATE SET"
        " runter = coalesce(buchung.runter, excluded.runter),"
        " hoch = coalesce(buchung.hoch, excluded.hoch),"
        " link_name = coalesce(buchung.link_name, excluded.link_name),"
        " link_art = coalesce(buchung.link_art, excluded.link_art),"
        " link_nm = coalesce(buchung.link_nm, excluded.link_nm)"
        // Otherwise untouched: a rebuild from the slots writes nothing.
        " WHERE (buchung.runter IS NULL AND excluded.runter IS NOT NULL)"
        " OR (buchung.link_name IS NULL AND excluded.link_name IS NOT NULL)"));
    // Fills the first seven placeholders; the twelve after it must follow the column list of the
    // INSERT.
    IdentitaetBinden(q, b);
    q.addBindValue(b.gesamtkostenVorher);
    q.addBindValue(b.gesamtdauerVorher);
    // An unknown base fee is stored as NULL, to keep it apart from a tariff whose fee is 0.
    q.addBindValue(grundgebuehr ? QVariant(*grundgebuehr) : QVariant(QMetaType(QMetaType::Double)));
    q.addBindValue(int(art));
    q.addBindValue(jahr);
    q.addBindValue(monat);
    // kosten_jetzt starts as the booked cost. The conflict branch does not name it, so archiving a
    // booking again leaves a later correction in force.
    q.addBindValue(b.kosten);
    // A rest is money without a connection: no volume, no link.
    const bool rest = art == Buchungsart::Rest;
    const std::optional<Volumen> volumen = rest ? std::nullopt : b.volumen;
    const LinkAngaben link = rest ? LinkAngaben{} : b.link;
    q.addBindValue(zahlOderNull(volumen, &Volumen::runter));
    q.addBindValue(zahlOderNull(volumen, &Volumen::hoch));
    q.addBindValue(textOderNull(link, link.name));
    q.addBindValue(textOderNull(link, LinkartSchluessel(link.art)));
    q.addBindValue(textOderNull(link, link.nmId));
    if (!q.exec()) return fehler(q, QStringLiteral("die Buchung nicht aufnehmen"));
    return {};
}

Ergebnis Archiv::buchen(const JournalBuchung& b, std::optional<double> grundgebuehr,
                        Buchungsart art) {
    if (Ergebnis e = bereit(); !e.ok()) return e;
    const Buchungsmonat m = BuchungsmonatVon(b);
    return einfuegen(b, grundgebuehr, art, m.jahr, m.monat);
}

// The batch goes in as a whole or not at all: the first failure rolls back the rows before it.
// Handing in the same batch again after an error is harmless because of the unique key.
Ergebnis Archiv::buchen(const std::vector<JournalBuchung>& buchungen,
                        std::optional<double> grundgebuehr) {
    if (Ergebnis e = bereit(); !e.ok()) return e;
    QSqlDatabase db = verbindung();
    if (!db.transaction())
        return Ergebnis::Fehler(QStringLiteral("Das Archiv „%1“ konnte nichts aufnehmen: %2")
                                    .arg(pfad_, db.lastError().text()));
    for (const JournalBuchung& b : buchungen) {
        // Entry -1 alone does not make a rest: a connection that met a full slot has it too, but
        // with a tariff name. Only both signs together mean money without a connection.
        const bool rest = b.eintrag < 0 && b.tarifName.isEmpty();
        Buchungsmonat m = BuchungsmonatVon(b);
        // A rest's Dauer spans many connections: its year is that of its end.
        if (rest) m.jahr = dekodiereDatumZeit(b.zeitpunkt).jahr;
        if (Ergebnis e =
                einfuegen(b, rest ? std::nullopt : grundgebuehr,
                          rest ? Buchungsart::Rest : Buchungsart::Verbindung, m.jahr, m.monat);
            !e.ok()) {
            db.rollback();
            return e;
        }
    }
    if (!db.commit()) {
        db.rollback();
        return Ergebnis::Fehler(QStringLiteral("Das Archiv „%1“ konnte nichts aufnehmen: %2")
                                    .arg(pfad_, db.lastError().text()));
    }
    return {};
}

// There are three answers: nullopt if the archive could not be read, 0 if the booking is not in
// it, otherwise its row id. SQLite numbers these rows from 1, so 0 is free for "not found", and
// the unique key allows one match at most.
std::optional<qint64> Archiv::zeile(const JournalBuchung& b) {
    if (!bereit().ok()) return std::nullopt;
    QSqlQuery q(verbindung());
    q.prepare(QStringLiteral("SELECT id FROM buchung WHERE benutzer = ? AND monat = ? AND "
                             "eintrag = ? AND zeitpunkt = ? AND dauer = ? AND kosten = ? AND "
                             "tarif = ?"));
    IdentitaetBinden(q, b);
    if (!q.exec()) {
        (void)fehler(q, QString());
        return std::nullopt;
    }
    return q.next() ? q.value(0).toLongLong() : 0;
}

std::optional<bool> Archiv::enthaelt(const JournalBuchung& b) {
    if (!bereit().ok()) return std::nullopt;
    const auto id = zeile(b);
    if (!id) return std::nullopt;
    // A failed reading has already left as nullopt, so `false` means that the archive was read and
    // lacks the booking.
    return *id != 0;
}

// Copies the slots of all users in one transaction. It can be repeated: listed bookings meet their
// own rows in einfuegen(), and the rest of a full slot is measured against what is already
// archived.
Ergebnis Archiv::importieren(const TDaten& daten,
                             const std::function<std::optional<double>(const QString&)>& gebuehr,
                             bool einmal) {
    if (Ergebnis e = bereit(); !e.ok()) return e;
    if (einmal) {
        const auto schon = importiert();
        if (!schon)
            return Ergebnis::Fehler(QStringLiteral("Das Archiv kann nicht gelesen werden."));
        // The mark tested here is written in the same transaction as the rows. An import that
        // broke off leaves neither, so it runs again in full.
        if (*schon) return {};
    }
    const KleinerCache klein(*this);
    QSqlDatabase db = verbindung();
    if (!db.transaction())
        return Ergebnis::Fehler(QStringLiteral("Das Archiv „%1“ konnte nichts aufnehmen: %2")
                                    .arg(pfad_, db.lastError().text()));
    const auto abbrechen = [&](Ergebnis e) {
        db.rollback();
        return e;
    };
    const int anzahl = std::min<int>(daten.Anzahl, kMaxBenutzer);
    for (int u = 1; u <= anzahl; ++u) {
        for (int s = 0; s < static_cast<int>(kMonate); ++s) {
            const std::vector<JournalBuchung> liste = SlotIdentitaeten(daten, u, s);
            for (const JournalBuchung& b : liste) {
                const Buchungsmonat m = BuchungsmonatVon(b);
                // The fee is looked up by the tariff name of each booking; without a lookup
                // function it stays unknown.
                if (Ergebnis e = einfuegen(b, gebuehr ? gebuehr(b.tarifName) : std::nullopt,
                                           Buchungsart::Verbindung, m.jahr, m.monat);
                    !e.ok())
                    return abbrechen(e);
            }
            // What a full slot holds only in its totals: one row of money.
            const TMonat& slot = daten.benutzer(u).Monate.at(static_cast<size_t>(s));
            // Only a full list can have bookings beyond it. Past this line the list is not empty,
            // so back() and front() may be used.
            if (liste.size() < kVerbindungenProMonat) continue;
            const JournalBuchung& letzte = liste.back();
            JournalBuchung rest = letzte;
            rest.eintrag = -1;
            // Start value for the case that nothing beyond the list is archived: the totals before
            // the last entry plus that entry, which is the sum of the list.
            rest.gesamtkostenVorher = letzte.gesamtkostenVorher + letzte.kosten;
            rest.gesamtdauerVorher = letzte.gesamtdauerVorher + letzte.dauer;
            // From where the archived bookings beyond the list end (a copy
            // holds some of them), so nothing is counted twice.
            QSqlQuery q(db);
            // Looks for the newest row beyond the list in this slot, be it a connection or an
            // earlier rest, and takes the totals it ends with. Rows older than the first listed
            // entry belong to an earlier filling of the slot and are left out.
            q.prepare(QStringLiteral(
                "SELECT gesamtkosten_vorher + kosten, gesamtdauer_vorher + dauer FROM buchung "
                "WHERE benutzer = ? AND monat = ? AND eintrag = -1 AND zeitpunkt >= ? "
                "ORDER BY id DESC LIMIT 1"));
            q.addBindValue(u);
            q.addBindValue(s);
            q.addBindValue(liste.front().zeitpunkt);
            if (!q.exec()) return abbrechen(fehler(q, QStringLiteral("nichts aufnehmen")));
            if (q.next()) {
                rest.gesamtkostenVorher = q.value(0).toDouble();
                rest.gesamtdauerVorher = q.value(1).toDouble();
            }
            // Say the list sums to 50 DM, the last archived row beyond it ends at 52 and the slot
            // holds 55: the rest is 3 DM. A second import finds that rest ending at 52 + 3 = 55,
            // and the difference is 0.
            rest.kosten = slot.Gesamtkosten - rest.gesamtkostenVorher;
            rest.dauer = slot.Gesamtdauer - rest.gesamtdauerVorher;
            // The copy of the last entry still carries its tariff. Without a name and with entry
            // -1 the row has the same form as a rest in buchen().
            rest.tarifName.clear();
            // The sums are floating point, so equal amounts may differ in their last digits. The
            // row is left out only if both differences are negligible; 1e-12 days are about 86
            // nanoseconds.
            if (std::abs(rest.kosten) < 1e-9 && std::abs(rest.dauer) < 1e-12) continue;
            Buchungsmonat m = BuchungsmonatVon(letzte);
            m.jahr = dekodiereDatumZeit(letzte.zeitpunkt).jahr;
            if (Ergebnis e = einfuegen(rest, std::nullopt, Buchungsart::Rest, m.jahr, m.monat);
                !e.ok())
                return abbrechen(e);
        }
    }
    if (einmal) {
        QSqlQuery q(db);
        q.prepare(QStringLiteral("INSERT OR REPLACE INTO meta (schluessel, wert) VALUES "
                                 "('erster_import', ?)"));
        // The value is the number of users at the time of the import; importiert() asks only
        // whether the key exists.
        q.addBindValue(QString::number(daten.Anzahl));
        if (!q.exec()) return abbrechen(fehler(q, QStringLiteral("nichts aufnehmen")));
    }
    if (!db.commit())
        return abbrechen(
            Ergebnis::Fehler(QStringLiteral("Das Archiv „%1“ konnte nichts aufnehmen: %2")
                                 .arg(pfad_, db.lastError().text())));
    return {};
}

Ergebnis Archiv::ersterImport(const TDaten& daten,
                              const std::function<std::optional<double>(const QString&)>& gebuehr) {
    return importieren(daten, gebuehr, true);
}

// Unlike ersterImport() this neither reads nor sets the mark, so it works through the slots at
// every call.
Ergebnis
Archiv::slotsUebernehmen(const TDaten& daten,
                         const std::function<std::optional<double>(const QString&)>& gebuehr) {
    return importieren(daten, gebuehr, false);
}

std::optional<bool> Archiv::importiert() {
    const auto wert = meta(QStringLiteral("erster_import"));
    // offen_ must be read after meta(), which opens the archive if needed. nullopt therefore means
    // that it could not be opened, which meta() alone does not tell apart from a missing key.
    if (!offen_) return std::nullopt;
    return wert.has_value();
}

std::optional<QString> Archiv::meta(const QString& schluessel) {
    if (!bereit().ok()) return std::nullopt;
    QSqlQuery q(verbindung());
    q.prepare(QStringLiteral("SELECT wert FROM meta WHERE schluessel = ?"));
    q.addBindValue(schluessel);
    if (!q.exec()) {
        (void)fehler(q, QString());
        return std::nullopt;
    }
    if (!q.next()) return std::nullopt;
    return q.value(0).toString();
}

Ergebnis Archiv::metaSetzen(const QString& schluessel, const QString& wert) {
    if (Ergebnis e = bereit(); !e.ok()) return e;
    QSqlQuery q(verbindung());
    q.prepare(QStringLiteral("INSERT OR REPLACE INTO meta (schluessel, wert) VALUES (?, ?)"));
    q.addBindValue(schluessel);
    q.addBindValue(wert);
    if (!q.exec()) return fehler(q, QStringLiteral("nichts aufnehmen"));
    return {};
}

// art = 0 leaves out the rests of full slots. Cancelled bookings and connections beyond a full
// list are counted.
std::optional<qint64> Archiv::anzahlBuchungen(int benutzer) {
    if (!bereit().ok()) return std::nullopt;
    QSqlQuery q(verbindung());
    q.prepare(QStringLiteral("SELECT count(*) FROM buchung WHERE benutzer = ? AND art = 0"));
    q.addBindValue(benutzer);
    if (!q.exec() || !q.next()) {
        (void)fehler(q, QString());
        return std::nullopt;
    }
    return q.value(0).toLongLong();
}

Ergebnis Archiv::benutzerEntfernen(int k) {
    return benutzerEntfernen(std::vector<int>{k});
}

// The numbers in `reihe` apply one after another, each to the numbering left by the one before:
// {2, 2} removes the original users 2 and 3, {2, 3} the original 2 and 4. `erledigt` names a meta
// key that is deleted in the same transaction, so it disappears exactly when the removals take
// effect.
Ergebnis Archiv::benutzerEntfernen(const std::vector<int>& reihe, const QString& erledigt) {
    if (Ergebnis e = bereit(); !e.ok()) return e;
    QSqlDatabase db = verbindung();
    QSqlQuery q(db);
    if (!db.transaction()) return fehler(q, QStringLiteral("den Benutzer nicht entfernen"));
    // Through negative numbers: no row meets another one's old number while
    // the later users move down.
    const QString befehle[] = {
        QStringLiteral("DELETE FROM korrektur WHERE buchung IN "
                       "(SELECT id FROM buchung WHERE benutzer = :k)"),
        QStringLiteral("DELETE FROM buchung WHERE benutzer = :k"),
        QStringLiteral("UPDATE buchung SET benutzer = 1 - benutzer WHERE benutzer > :k"),
        QStringLiteral("UPDATE buchung SET benutzer = -benutzer WHERE benutzer < 0"),
    };
    const auto scheitern = [&] {
        Ergebnis e = fehler(q, QStringLiteral("den Benutzer nicht entfernen"));
        db.rollback();
        return e;
    };
    // With k = 2, user 3 becomes 1 - 3 = -2 and then 2, user 4 becomes -3 and then 3. The
    // corrections have to go first, as they are found only through the bookings they belong to.
    for (const int k : reihe)
        for (const QString& befehl : befehle) {
            q.prepare(befehl);
            q.bindValue(QStringLiteral(":k"), k);
            if (!q.exec()) return scheitern();
        }
    if (!erledigt.isEmpty()) {
        q.prepare(QStringLiteral("DELETE FROM meta WHERE schluessel = ?"));
        q.addBindValue(erledigt);
        if (!q.exec()) return scheitern();
    }
    if (!db.commit()) {
        Ergebnis e = fehler(q, QStringLiteral("den Benutzer nicht entfernen"));
        db.rollback();
        return e;
    }
    return {};
}

Ergebnis Archiv::korrigieren(const JournalBuchung& b, const Korrektur& k) {
    if (Ergebnis e = bereit(); !e.ok()) return e;
    const auto id = zeile(b);
    if (!id) return Ergebnis::Fehler(QStringLiteral("Das Archiv kann nicht gelesen werden."));
    if (*id == 0)
        return Ergebnis::Fehler(
            QStringLiteral("Die Buchung steht nicht im Archiv und kann nicht korrigiert werden."));
    QSqlDatabase db = verbindung();
    QSqlQuery q(db);
    if (!db.transaction()) return fehler(q, QStringLiteral("die Korrektur nicht aufnehmen"));
    // A cancelled booking costs 0, whatever amount came with the correction.
    const double kosten = k.storniert ? 0 : k.kosten;
    // Earlier corrections stay as history. The booking's own `kosten` is not changed either: it is
    // part of the key by which zeile() finds the booking, also for the next correction.
    q.prepare(QStringLiteral("INSERT INTO korrektur (buchung, zeitpunkt, storniert, kosten, grund) "
                             "VALUES (?, ?, ?, ?, ?)"));
    q.addBindValue(*id);
    q.addBindValue(k.zeitpunkt);
    q.addBindValue(k.storniert ? 1 : 0);
    q.addBindValue(kosten);
    q.addBindValue(ArchivText(k.grund));
    bool ok = q.exec();
    if (ok) {
        q.prepare(
            QStringLiteral("UPDATE buchung SET kosten_jetzt = ?, storniert = ? WHERE id = ?"));
        q.addBindValue(kosten);
        q.addBindValue(k.storniert ? 1 : 0);
        q.addBindValue(*id);
        ok = q.exec();
    }
    // Both writes are committed together, so the booking's current cost cannot drift from its
    // newest correction.
    if (!ok || !db.commit()) {
        Ergebnis e = fehler(q, QStringLiteral("die Korrektur nicht aufnehmen"));
        db.rollback();
        return e;
    }
    return {};
}

std::optional<Korrektur> Archiv::korrektur(const JournalBuchung& b) {
    if (!bereit().ok()) return std::nullopt;
    const auto id = zeile(b);
    if (!id || *id == 0) return std::nullopt;
    QSqlQuery q(verbindung());
    // The newest correction is the one with the highest id, the last one entered, whatever its
    // zeitpunkt says. No correction, an unknown booking and a failed reading all give nullopt.
    q.prepare(QStringLiteral("SELECT storniert, kosten, grund, zeitpunkt FROM korrektur "
                             "WHERE buchung = ? ORDER BY id DESC LIMIT 1"));
    q.addBindValue(*id);
    if (!q.exec()) {
        (void)fehler(q, QString());
        return std::nullopt;
    }
    if (!q.next()) return std::nullopt;
    return Korrektur{q.value(0).toInt() != 0, q.value(1).toDouble(), q.value(2).toString(),
                     q.value(3).toDouble()};
}

} // namespace kk
