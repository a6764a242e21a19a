/*
 * Turns the journal's contents into text and back, and tells the user when a journal found at
 * start-up cannot be read. Every access goes through datei(), which makes the file object once and
 * then reuses it.
 */
#include "Verbindungsjournal.h"

#include "Dateiaufsicht.h"
#include "Dateien.h"

namespace kk {

JournalDatei& Verbindungsjournal::datei() {
    if (!datei_) datei_.emplace(JournalPfad());
    return *datei_;
}

Ergebnis Verbindungsjournal::schreiben(const JournalInhalt& inhalt) {
    return datei().schreiben(JournalText(inhalt), ProgrammModus());
}

std::optional<JournalInhalt> Verbindungsjournal::laden() {
    std::optional<JournalInhalt> inhalt;
    const Wert<bool> gefunden = datei().laden([&inhalt](const QByteArray& text) {
        QString grund;
        inhalt = JournalAusText(text, &grund);
        // A text that does not parse becomes an error carrying the parser's reason, which the
        // message below shows.
        return inhalt ? Ergebnis{} : Ergebnis::Fehler(grund);
    });
    if (gefunden.ok()) return *gefunden ? inhalt : std::nullopt;
    // Copied before the message is built, because the message names the copy; an empty path leaves
    // that clause out.
    const QString kopie = datei().aufbewahren();
    Sagen(QStringLiteral("Die Aufzeichnung einer Verbindung, die bei einem unerwarteten "
                         "Programmende lief („%1“), konnte nicht gelesen werden (%2). Sie wurde "
                         "nicht gebucht%3.")
              .arg(datei().pfad(), gefunden.grund(),
                   kopie.isEmpty() ? QString()
                                   : QStringLiteral(" und ist als „%1“ aufbewahrt").arg(kopie)));
    return std::nullopt;
}

} // namespace kk
