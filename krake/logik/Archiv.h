#pragma once
// The archive: every booking kept beyond the twelve month slots, in an SQLite
// database beside the data files. Each booking is one row with its identity
// (user, slot, entry, Zeitpunkt, Dauer, Kosten, tariff as charged) and,
// where known, its volume and link; a
// correction is a row of its own, never a change of the booking. It is
// opened at its first use and queried, never loaded whole.
#include "Ergebnis.h"
#include "Journal.h"
#include "Records.h"

#include <QSqlDatabase>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

class QSqlQuery;

namespace kk {

// The archive's file name in the data folder.
inline constexpr char kArchivName[] = "Archiv.sqlite";

// The schema this program writes (PRAGMA user_version); an archive of a
// later one is left alone.
// 2: each booking's volume and link.
constexpr int kArchivSchema = 2;

// A booking's own kind: a connection, or the sum of connections a full slot
// held only in its totals before the archive existed (money, no connection).
enum class Buchungsart { Verbindung = 0, Rest = 1 };

// A correction: a cancellation or a changed amount, with its reason.
struct Korrektur {
    bool storniert = false;
    double kosten = 0; // the amount now; 0 for a cancellation
    QString grund;
    double zeitpunkt = 0; // when it was made
};

class Archiv {
public:
    // Nothing is opened yet; `pfad` is the database file.
    explicit Archiv(QString pfad);
    ~Archiv();
    Archiv(const Archiv&) = delete;
    Archiv& operator=(const Archiv&) = delete;

    const QString& pfad() const { return pfad_; }

    // Opens the file (creating it with the data folder's modes), in WAL mode
    // with full synchronisation, or with a rollback journal where WAL fails.
    // Every other call opens it first; a failure is kept until schliessen().
    Ergebnis oeffnen();
    // Runs `schritt` each time a call opens the file (not on oeffnen()
    // itself): what must hold before anything reads or writes the archive.
    // Where it fails, the archive stays closed as one that cannot be opened.
    void beimOeffnen(std::function<Ergebnis()> schritt) { beimOeffnen_ = std::move(schritt); }
    bool offen() const { return offen_; }
    // Whether the last failure was a damaged file (not a database, corrupt).
    bool beschaedigt() const { return beschaedigt_; }
    // "wal" or "delete".
    QString journalModus() const { return journalModus_; }
    void schliessen();

    // Writes one booking; a booking already there (same identity) is left
    // as it is, but gains the volume and link it lacks. `grundgebuehr`: the base fee of the tariff
    // as charged, where known. `art` Rest only for the first import.
    Ergebnis buchen(const JournalBuchung& b, std::optional<double> grundgebuehr = std::nullopt,
                    Buchungsart art = Buchungsart::Verbindung);
    // Several in one transaction: all or none. A row with entry -1 and no
    // tariff is the rest of a full slot (as SeitenkopieSchreiben keeps it).
    Ergebnis buchen(const std::vector<JournalBuchung>& buchungen,
                    std::optional<double> grundgebuehr = std::nullopt);
    // Whether the booking is there; nothing when the archive cannot answer.
    std::optional<bool> enthaelt(const JournalBuchung& b);
    // The booking's row number, 0 when it is not there; nothing when the
    // archive cannot answer.
    std::optional<qint64> zeile(const JournalBuchung& b);

    // The first import of Daten.kkd: every listed booking of every slot of
    // the users in use, and where a full slot's totals hold more, that rest.
    // Done once; later calls do nothing. `gebuehr` gives the base fee of a
    // tariff by name, where known.
    Ergebnis ersterImport(const TDaten& daten,
                          const std::function<std::optional<double>(const QString&)>& gebuehr = {});
    // The same for every slot, whether imported before or not (a rebuild, a
    // slot about to be cleared); what is there already stays.
    Ergebnis
    slotsUebernehmen(const TDaten& daten,
                     const std::function<std::optional<double>(const QString&)>& gebuehr = {});
    std::optional<bool> importiert();

    // User k's bookings; nothing when the archive cannot answer.
    std::optional<qint64> anzahlBuchungen(int benutzer);
    // Removes user k's rows and renumbers the later users down by one, as
    // BenutzerDatenEntfernen moves the records.
    Ergebnis benutzerEntfernen(int k);
    // The same for each of `reihe` in turn, and the meta value `erledigt`
    // (where named) goes with them: all in one transaction.
    Ergebnis benutzerEntfernen(const std::vector<int>& reihe, const QString& erledigt = {});

    // Records a correction of the booking as a row of its own.
    Ergebnis korrigieren(const JournalBuchung& b, const Korrektur& k);
    // The newest correction of the booking, if any.
    std::optional<Korrektur> korrektur(const JournalBuchung& b);

    // A value of the meta table (kept with the data: when the first import
    // ran, when the last copy was made).
    std::optional<QString> meta(const QString& schluessel);
    Ergebnis metaSetzen(const QString& schluessel, const QString& wert);

    // A pass over the whole file (the first import, the check before a
    // copy) would fill SQLite's page cache with pages read once: it runs
    // with a small one (KleinerCache), the queries with SQLite's own.
    void kleinerCache(bool klein);

    // For the modules around the archive: the open connection, and whether a
    // failed query means damage (then beschaedigt() is set).
    QSqlDatabase verbindung() const;
    Ergebnis fehler(const QSqlQuery& q, const QString& was);
    Ergebnis bereit();

private:
    Ergebnis schemaAnlegen();
    Ergebnis einfuegen(const JournalBuchung& b, std::optional<double> grundgebuehr, Buchungsart art,
                       int jahr, int monat);
    Ergebnis importieren(const TDaten& daten,
                         const std::function<std::optional<double>(const QString&)>& gebuehr,
                         bool einmal);

    QString pfad_;
    QString name_; // the connection's name, ours alone
    bool offen_ = false;
    bool beschaedigt_ = false;
    std::optional<Ergebnis> gescheitert_;
    QString journalModus_;
    std::function<Ergebnis()> beimOeffnen_;
};

// A small page cache while it lives (Archiv::kleinerCache).
class KleinerCache {
public:
    explicit KleinerCache(Archiv& archiv) : archiv_(archiv) { archiv_.kleinerCache(true); }
    ~KleinerCache() { archiv_.kleinerCache(false); }
    KleinerCache(const KleinerCache&) = delete;
    KleinerCache& operator=(const KleinerCache&) = delete;

private:
    Archiv& archiv_;
};

// The calendar month (year, 1..12) a booking counts for: its slot's month,
// in the year in which it began (Zeitpunkt − Dauer), as the year view dates
// it; a slot-0 booking counts for the month in which it began.
struct Buchungsmonat {
    int jahr = 0;
    int monat = 0;
};
Buchungsmonat BuchungsmonatVon(const JournalBuchung& b);

// The identities of a slot's listed bookings (entry numbers, the totals
// before each as the bookings left them).
std::vector<JournalBuchung> SlotIdentitaeten(const TDaten& daten, int benutzer, int slot);

// A text as the archive keeps it (a tariff, a reason): never NULL, none as "".
QString ArchivText(const QString& text);

// Binds a booking's identity (user, slot, entry, Zeitpunkt, Dauer, Kosten,
// tariff as the archive keeps it) to the query's next seven placeholders.
void IdentitaetBinden(QSqlQuery& q, const JournalBuchung& b);

// The columns a booking is read back from, in BuchungLesen's order.
inline constexpr char kBuchungsSpalten[] =
    "zeitpunkt, dauer, kosten, tarif, gesamtkosten_vorher, gesamtdauer_vorher";
// Reads kBuchungsSpalten from the query's row, from column `ab` on.
void BuchungLesen(const QSqlQuery& q, int ab, JournalBuchung& b);

} // namespace kk
