// The journal of the running connection: kept up while online, taken over or
// booked at the next start when the program ended without booking.
#include "Abrechnung.h"
#include "Dateien.h"
#include "DatumZeit.h"
#include "Haupt.h"
#include "IntDetect.h"
#include "Monat.h"
#include "Seams.h"
#include "Texte.h"
#include "Zustand.h"

#include <QLabel>
#include <QTimer>

namespace kk {

void TForm1::JournalFortschreiben() {
    Journal j;
    j.verbindung = verbindung_;
    j.benutzerName = QString::fromStdString(Daten.benutzer(verbindung_.benutzer).Name.text());
    j.linkIndex = plattform().link->linkIndex();
    j.bootId = plattform().uhr->bootId();
    JournalSchreiben(j);
    journalMs_ = verbindung_.vergangenMs;
}

void TForm1::JournalNachholen() {
    std::optional<Journal> j = JournalLaden();
    if (!j) return;
    if (!JournalGehoertZu(*j, Daten)) {
        const QString kopie = JournalAufbewahren();
        plattform().dialoge->nachricht(
            QStringLiteral("Eine Verbindung, die bei einem unerwarteten Programmende lief, "
                           "gehört zum Benutzer „%1“, den es so nicht mehr gibt. Sie wurde nicht "
                           "gebucht%2.")
                .arg(j->benutzerName, kopie.isEmpty()
                                          ? QString()
                                          : QStringLiteral("; ihre Aufzeichnung ist als „%1“ "
                                                           "aufbewahrt")
                                                .arg(kopie)));
        return;
    }
    LaufendeVerbindung& v = j->verbindung;
    // The bands of its tariff, where that slot still holds it.
    const int t = v.tarifNummer;
    if (t >= 1 && t <= static_cast<int>(kMaxTarife) &&
        Tarife.tarif(t).Name.bytes() == v.tarif.Name.bytes())
        v.zeiten = Tarifzeiten.zu(t);

    // The program died, the connection did not: the counter goes on.
    const int index = plattform().link->linkIndex();
    if (!j->bootId.isEmpty() && j->bootId == plattform().uhr->bootId() && index != 0 &&
        index == j->linkIndex) {
        online_ = true;
        verbindung_ = v;
        journalMs_ = v.vergangenMs;
        InternetDetect1->SetConnected(true);
        InternetDetect1->SetIP(plattform().link->ipText());
        ZaehlerStarten();
        Timer1Timer();
        return;
    }

    // Booked as if it had ended at its last journaled moment.
    const double ende = v.beginn + static_cast<double>(v.vergangenMs) / kMillisekundenProTag;
    if (v.monat < 0) v.monat = MonatVon(v.beginn);
    const Abschluss a = VerbindungAbschliessen(Daten, v, ende, v.vergangenMs);
    if (DatenSpeichern().ok) JournalEntfernen();
    MonatssummeZeigen();
    plattform().dialoge->nachricht(
        QStringLiteral("Die Verbindung vom %1 wurde nach einem unerwarteten Programmende "
                       "nachgebucht: %2, %3")
            .arg(DatumZeitText(v.beginn), ZeitText(a.dauer), GeldText(a.kosten)));
}

} // namespace kk
