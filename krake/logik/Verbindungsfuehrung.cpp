/*
 * Guards connections against an unexpected end of the program by keeping a journal of the running
 * one and of bookings not yet saved. Start, ticks and end change `inhalt_` and write it out
 * through `datei_`; a save of the data, reported by a signal of Zustand, clears the bookings. At
 * the next start nachholen reads the journal left behind, books what is missing and either resumes
 * or closes the connection that was running. Write failures and archive messages wait in
 * `meldung_` until they are fetched.
 */
#include "Verbindungsfuehrung.h"

#include "Abrechnung.h"
#include "ArchivAbgleich.h"
#include "Dateien.h"
#include "DatumZeit.h"
#include "Monat.h"
#include "Seams.h"
#include "Texte.h"
#include "Zustand.h"

#include <utility>

namespace kk {
namespace {

QString nachgebucht(double beginn, double dauer, double kosten) {
    return QStringLiteral("Die Verbindung vom %1 wurde nach einem unerwarteten Programmende "
                          "nachgebucht: %2, %3")
        .arg(DatumZeitText(beginn), ZeitText(dauer), GeldText(kosten));
}

// Works on its own copy of the booking and adds the volume and link that the journal recorded.
JournalBuchung mitVerbrauch(JournalBuchung b, const Journal& j) {
    b.volumen = VolumenVon(j.zaehler);
    b.link = j.link;
    return b;
}

} // namespace

std::optional<Volumen> Verbindungsfuehrung::volumen() const {
    return inhalt_.laufend ? VolumenVon(inhalt_.laufend->zaehler) : std::nullopt;
}

Verbindungsfuehrung::Verbindungsfuehrung(Zustand& z)
    : z_(z),
      gespeichert_(QObject::connect(&z, &Zustand::datenGespeichert, [this] { gespeichert(); })) {}

Verbindungsfuehrung::~Verbindungsfuehrung() {
    // The lambda captures `this`, so without the disconnect a later save would call into a
    // destroyed object.
    QObject::disconnect(gespeichert_);
}

void Verbindungsfuehrung::schreiben() {
    if (inhalt_.laufend) {
        Journal& j = *inhalt_.laufend;
        // Refreshed at each write, because a tick can have moved the connection to another user.
        j.benutzerName =
            QString::fromStdString(z_.Daten.benutzer(j.verbindung.benutzer).Name.text());
    }
    const Ergebnis g = datei_.schreiben(inhalt_);
    journalOk_ = g.ok();
    if (g.ok()) {
        // The elapsed time now on disk; zaehlen measures the distance to the next write from it.
        if (inhalt_.laufend) journalMs_ = inhalt_.laufend->verbindung.vergangenMs;
        gemeldet_ = false;
        return;
    }
    // One message for a run of failures; a successful write arms it again.
    if (gemeldet_) return;
    gemeldet_ = true;
    meldung_ = QStringLiteral("Die Aufzeichnung der laufenden Verbindung („%1“) konnte nicht "
                              "geschrieben werden: %2\n\nKostenkrake versucht es jede Sekunde "
                              "erneut. Endet das Programm unerwartet, bevor es gelingt, fehlt "
                              "diese Verbindung im Konto.")
                   .arg(JournalPfad(), g.grund());
}

QString Verbindungsfuehrung::meldungAbholen() {
    // Emptied while being read, so each message is handed out once.
    return std::exchange(meldung_, QString());
}

void Verbindungsfuehrung::beginnen(double jetzt, qint64 monotonMs, int linkIndex,
                                   const QString& bootId, const LinkAngaben& link,
                                   std::optional<Volumen> zaehler) {
    Journal j;
    j.verbindung = VerbindungBeginnen(z_, jetzt, monotonMs);
    j.linkIndex = linkIndex;
    j.bootId = bootId;
    j.link = link;
    j.zaehler.start = zaehler;
    zaehlerZurueck_ = false;
    inhalt_.laufend = j;
    // Written at once, so that a program end before the first tick still leaves a record.
    schreiben();
}

void Verbindungsfuehrung::zaehlen(qint64 monotonMs, std::optional<Volumen> zaehler) {
    if (!inhalt_.laufend) return;
    if (Ablesen(inhalt_.laufend->zaehler, zaehler) == Ablesung::Rueckwaerts) zaehlerZurueck_ = true;
    LaufendeVerbindung& v = inhalt_.laufend->verbindung;
    VerbindungZaehlen(z_, v, monotonMs);
    // After a failed write each tick tries again; otherwise the journal is at most about
    // kJournalAbstandMs behind. The count must come first, since it sets vergangenMs.
    if (!journalOk_ || v.vergangenMs - journalMs_ >= kJournalAbstandMs) schreiben();
}

// A connection must be running, since `inhalt_.laufend` is dereferenced at once.
Abschluss Verbindungsfuehrung::beenden(double jetzt, qint64 monotonMs,
                                       std::optional<Volumen> zaehler) {
    // Final counters below the latest belong to a link made anew: the
    // connection keeps what it counted up to then.
    (void)Ablesen(inhalt_.laufend->zaehler, zaehler);
    zaehlerZurueck_ = false;
    // A copy, because the running record is reset below while its tariff is still needed for the
    // archive.
    LaufendeVerbindung v = inhalt_.laufend->verbindung;
    // Takes over a user or tariff changed since the last tick, so the booking uses what is in
    // force at the end.
    InKraftSetzen(z_, v);
    Abschluss a = VerbindungAbschliessen(z_.Daten, v, jetzt, monotonMs - v.beginnMonoton);
    const JournalBuchung b = mitVerbrauch(BuchungsIdentitaet(z_.Daten, v, a), *inhalt_.laufend);
    a.volumen = b.volumen;
    inhalt_.gebucht.push_back(b);
    // The booking has been added before the running record goes, and one write carries both
    // changes, so the journal does not hold the connection twice or lose it.
    inhalt_.laufend.reset();
    schreiben();
    // Comes after the journal write: if the program ends during archiving, nachholen still finds
    // the booking.
    archivieren(b, v.tarif.Grundgebuehr, jetzt);
    return a;
}

void Verbindungsfuehrung::archivieren(const JournalBuchung& b, std::optional<double> grundgebuehr,
                                      double jetzt) {
    Archiv* archiv = z_.archiv();
    if (!archiv) return;
    // A booking the archive cannot take now stays in Daten.kkd: the month
    // change does not clear its slot before the archive has it.
    QStringList meldungen;
    if (ArchivBereit(*archiv, z_.Daten, jetzt, GebuehrAus(z_.Tarife), meldungen))
        (void)archiv->buchen(b, grundgebuehr);
    // A message not yet fetched is kept and put in front of the new ones.
    if (!meldungen.isEmpty()) {
        if (!meldung_.isEmpty()) meldungen.prepend(meldung_);
        meldung_ = meldungen.join(QStringLiteral("\n\n"));
    }
}

Ergebnis Verbindungsfuehrung::festschreiben(Melden melden) {
    return DatenSpeichern(z_, melden);
}

void Verbindungsfuehrung::gespeichert() {
    // Every booking in the journal is in memory, so a save carries them all.
    if (inhalt_.gebucht.empty()) return;
    inhalt_.gebucht.clear();
    // With no connection running the file has nothing left to hold; otherwise it is rewritten
    // without the bookings.
    if (inhalt_.leer())
        datei_.entfernen();
    else
        schreiben();
}

QString Verbindungsfuehrung::fremdAufbewahren(const QString& name) {
    // An empty name means that no copy was made, and the message then leaves that part out.
    const QString kopie = datei_.aufbewahren();
    return QStringLiteral("Eine Verbindung, die bei einem unerwarteten Programmende lief, gehört "
                          "zum Benutzer „%1“, den es so nicht mehr gibt. Sie wurde nicht "
                          "gebucht%2.")
        .arg(name, kopie.isEmpty()
                       ? QString()
                       : QStringLiteral("; ihre Aufzeichnung ist als „%1“ aufbewahrt").arg(kopie));
}

Verbindungsfuehrung::Nachholung Verbindungsfuehrung::nachholen(int linkIndex,
                                                               const QString& bootId) {
    Nachholung n;
    std::optional<JournalInhalt> gefunden = datei_.laden();
    if (!gefunden) return n;
    bool aufbewahrt = false;
    // The flag also decides at the end whether the journal file may be removed.
    auto fremd = [&](const QString& name) {
        // One copy of the whole journal keeps every part that is not booked.
        if (!aufbewahrt) n.meldungen << fremdAufbewahren(name);
        aufbewahrt = true;
    };

    // Booked before, but perhaps not saved: the file tells.
    for (const JournalBuchung& b : gefunden->gebucht) {
        if (!JournalGehoertZu(b, z_.Daten)) {
            fremd(b.benutzerName);
            continue;
        }
        // Already in the loaded data, so booking it again would count it twice. It stays in
        // `gefunden` for the archive step.
        if (BuchungVorhanden(z_.Daten, b)) continue;
        BuchungNachtragen(z_.Daten, b);
        inhalt_.gebucht.push_back(b);
        // The booking stores its end, so the start is worked out as end minus duration.
        n.meldungen << nachgebucht(b.zeitpunkt - b.dauer, b.dauer, b.kosten);
    }

    if (gefunden->laufend && !JournalGehoertZu(*gefunden->laufend, z_.Daten)) {
        fremd(gefunden->laufend->benutzerName);
    } else if (Journal* j = gefunden->laufend ? &*gefunden->laufend : nullptr) {
        LaufendeVerbindung& v = j->verbindung;
        // The bands of its tariff, where that slot still holds it.
        const int t = v.tarifNummer;
        if (t >= 1 && t <= static_cast<int>(kMaxTarife) &&
            z_.Tarife.tarif(t).Name.bytes() == v.tarif.Name.bytes())
            v.zeiten = z_.Tarifzeiten.zu(t);
        // Resuming needs the same link within the same boot: `beginnMonoton` continues to count
        // only there, as a monotonic clock may begin anew when the machine restarts. An empty boot
        // id or link 0 proves nothing.
        if (!j->bootId.isEmpty() && j->bootId == bootId && linkIndex != 0 &&
            linkIndex == j->linkIndex) {
            // The program died, the connection did not: the counter goes on.
            inhalt_.laufend = *j;
            journalMs_ = v.vergangenMs;
            n.uebernommen = true;
        } else {
            // Booked as if it had ended at its last journaled moment.
            const double ende =
                v.beginn + static_cast<double>(v.vergangenMs) / kMillisekundenProTag;
            // Set before closing, which would otherwise fall back to the user's current month
            // instead of the month of the start.
            if (v.monat < 0) v.monat = MonatVon(v.beginn);
            const Abschluss a = VerbindungAbschliessen(z_.Daten, v, ende, v.vergangenMs);
            // The volume of its last record.
            const JournalBuchung b = mitVerbrauch(BuchungsIdentitaet(z_.Daten, v, a), *j);
            inhalt_.gebucht.push_back(b);
            n.meldungen << nachgebucht(v.beginn, a.dauer, a.kosten);
            // Added to the loaded list too, because the archive step below works from that list.
            gefunden->gebucht.push_back(b);
        }
    }

    // Every journaled booking is in Daten.kkd now; the archive gets those a
    // kill kept from it.
    if (Archiv* archiv = z_.archiv(); archiv && !gefunden->gebucht.empty()) {
        QStringList meldungen;
        const GebuehrNachName gebuehr = GebuehrAus(z_.Tarife);
        Abgleich abgleich;
        if (ArchivBereit(*archiv, z_.Daten, plattform().uhr->jetzt(), gebuehr, meldungen))
            (void)ArchivVervollstaendigen(*archiv, z_.Daten, gefunden->gebucht, abgleich, gebuehr);
        n.meldungen << meldungen;
    }

    // Taken before the save, since gespeichert empties the list.
    n.gebucht = !inhalt_.gebucht.empty();
    if (inhalt_.leer()) {
        if (!aufbewahrt) datei_.entfernen();
        return n;
    }
    // The recovered bookings go back into the journal before the save, so they are not lost if it
    // fails.
    schreiben();
    if (n.gebucht) (void)festschreiben(Melden::Einmal); // a failure is told
    return n;
}

} // namespace kk
