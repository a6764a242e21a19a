#pragma once
// The running connection's one owner: its start, ticks and end, its journal
// on its cadence, the decision at start-up about a journal that an
// unexpected end left, and the commit of every booking: journaled with its
// identity before Daten.kkd is written, and ended in the journal by the save
// that carries it. The window shows what it is told.
#include "ArchivBetrieb.h"
#include "Dateiaufsicht.h"
#include "Verbindung.h"
#include "Verbindungsjournal.h"
#include "Verbrauch.h"

#include <QObject>
#include <QString>
#include <QStringList>

namespace kk {

class Zustand;

class Verbindungsfuehrung {
public:
    // Books into `z`, which outlives it.
    explicit Verbindungsfuehrung(Zustand& z);
    Verbindungsfuehrung(const Verbindungsfuehrung&) = delete;
    Verbindungsfuehrung& operator=(const Verbindungsfuehrung&) = delete;
    ~Verbindungsfuehrung();

    bool online() const { return inhalt_.laufend.has_value(); }
    // The running connection as of its latest tick (only while online).
    const LaufendeVerbindung& verbindung() const { return inhalt_.laufend->verbindung; }
    // What it carried as of its latest tick; nothing where its link's
    // counters could not be read at its start (or when offline).
    std::optional<Volumen> volumen() const;
    // The latest tick found the link's counters lower than before: the link
    // was made anew under its name, and the connection should end and a new
    // one begin. Until then the volume stays as counted.
    bool zaehlerZurueck() const { return zaehlerZurueck_; }

    // The link `linkIndex` came up in the boot `bootId`: a connection for the
    // signed-in user with the tariff in force, journaled at once.
    // `link` is the counted link, `zaehler` its byte counters at the start
    // where they can be read.
    void beginnen(double jetzt, qint64 monotonMs, int linkIndex, const QString& bootId,
                  const LinkAngaben& link = {}, std::optional<Volumen> zaehler = {});
    // One tick: counted afresh from the start; journaled when due, and at
    // every tick after a write that failed.
    // `zaehler`: the link's byte counters now, where they can be read.
    void zaehlen(qint64 monotonMs, std::optional<Volumen> zaehler = {});
    // Books the running connection as of `jetzt` into memory and journals the
    // booking; it stays journaled until a save carries it.
    // `zaehler`: the link's final byte counters, where they were read.
    Abschluss beenden(double jetzt, qint64 monotonMs, std::optional<Volumen> zaehler = {});
    // Saves Daten.kkd with every booking made.
    Ergebnis festschreiben(Melden melden);

    // What start-up found in a journal left behind.
    struct Nachholung {
        bool uebernommen = false; // its link is still up: the connection runs on
        bool gebucht = false;     // bookings were made: the month line changed
        QStringList meldungen;    // what the user is told, in this order
    };
    // After the month change of start-up: bookings a save did not carry are
    // booked once; a running connection whose link is still up in this boot
    // is taken over, otherwise booked as of its last journaled moment.
    Nachholung nachholen(int linkIndex, const QString& bootId);

    // A journal that could not be written is told once, until a write works
    // again; empty otherwise. Taken by the window, which tells it.
    QString meldungAbholen();

private:
    void schreiben();
    void gespeichert();
    // Into the state's archive, where it has one, right after the journal
    // entry and before Daten.kkd: a kill between the two leaves the journal,
    // whose bookings the next start completes in both.
    void archivieren(const JournalBuchung& b, std::optional<double> grundgebuehr, double jetzt);
    QString fremdAufbewahren(const QString& benutzerName);

    Zustand& z_;
    QMetaObject::Connection gespeichert_;
    Verbindungsjournal datei_;
    JournalInhalt inhalt_;
    qint64 journalMs_ = 0; // elapsed time of the last write that worked
    bool journalOk_ = false;
    bool gemeldet_ = false;
    bool zaehlerZurueck_ = false;
    QString meldung_;
};

} // namespace kk
