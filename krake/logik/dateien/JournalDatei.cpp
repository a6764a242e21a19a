// Verbindung.json: the journal of the running connection, beside the data.
#include "Dateien.h"

#include <QFile>

namespace kk {
namespace {

// A journal is a few hundred bytes; anything much larger is none.
constexpr qint64 kMaxGroesse = 64 * 1024;

} // namespace

Gespeichert JournalSchreiben(const Journal& j) {
    return DateiSpeichern(JournalPfad(), JournalText(j), Melden::Nicht);
}

void JournalEntfernen() {
    QFile::remove(JournalPfad());
}

QString JournalAufbewahren() {
    const QString kopie = KopieBehalten(JournalPfad());
    if (!kopie.isEmpty()) JournalEntfernen();
    return kopie;
}

std::optional<Journal> JournalLaden() {
    ResteEntfernen(JournalPfad());
    QString grund;
    bool fehlt = false;
    const auto gelesen = DateiLesen(JournalPfad(), kMaxGroesse + 1, &grund, &fehlt);
    if (fehlt) return std::nullopt;
    if (gelesen && gelesen->groesse > kMaxGroesse)
        grund = QStringLiteral("die Datei ist zu groß");
    else if (gelesen)
        if (auto j = JournalAusText(gelesen->bytes, &grund)) return j;
    const QString kopie = JournalAufbewahren();
    Sagen(QStringLiteral("Die Aufzeichnung einer Verbindung, die bei einem unerwarteten "
                         "Programmende lief („%1“), konnte nicht gelesen werden (%2). Sie wurde "
                         "nicht gebucht%3.")
              .arg(JournalPfad(), grund,
                   kopie.isEmpty() ? QString()
                                   : QStringLiteral(" und ist als „%1“ aufbewahrt").arg(kopie)));
    return std::nullopt;
}

} // namespace kk
