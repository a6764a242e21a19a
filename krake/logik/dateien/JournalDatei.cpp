/*
 * Keeps the record of a running connection in a file with two places of equal size, written in
 * turn, so that the previous record stays whole while the next is written. schreiben works in
 * place through the open `fd_` and turns to anlegen when no file is open or the record has
 * outgrown its place. laden restores `folge_`, `satz_` and `fd_`, so that writing can go on in the
 * same file.
 */
#include "JournalDatei.h"

#include "Dateien.h"
#include "Dateisystem.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace kk {
namespace {

// A journal is a few kilobytes; anything much larger is none.
constexpr qint64 kMaxGroesse = 4 * 1024 * 1024;

QByteArray ziel() {
    return SchreibZiel(QFile::encodeName(JournalPfad()));
}

} // namespace

JournalDatei::~JournalDatei() {
    schliessen();
}

void JournalDatei::schliessen() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    // `folge_` is kept, so the numbering goes on when a new file is made.
    satz_ = 0;
}

Gespeichert JournalDatei::anlegen(const QByteArray& text) {
    schliessen();
    qsizetype satz = kJournalSatzGroesse;
    const QByteArray erster = JournalSatz(++folge_, text);
    // If the base size were 4096, a record of 9000 bytes would get a place of 16384 and a file of
    // 32768.
    while (satz < erster.size())
        satz *= 2;
    // The whole room written now, so that later writes need no new blocks.
    QByteArray bytes(2 * satz, ' ');
    // Number 7 goes into the second place and number 8 then to offset 0, by the same rule as in
    // schreiben.
    bytes.replace(qsizetype(folge_ % 2) * satz, erster.size(), erster);
    const QByteArray pfad = ziel();
    if (const int fehler = AtomarErsetzen(pfad, bytes, ProgrammModus()))
        return {false, SystemGrund(fehler)};
    // Opened only after the replacement, as an earlier handle would still point to the old file.
    fd_ = ::open(pfad.constData(), O_RDWR | O_CLOEXEC | O_NOFOLLOW);
    if (fd_ < 0) return {false, SystemGrund(errno)};
    satz_ = satz;
    return {};
}

Gespeichert JournalDatei::schreiben(const JournalInhalt& inhalt) {
    const QByteArray text = JournalText(inhalt);
    const QByteArray satz = JournalSatz(folge_ + 1, text);
    if (fd_ < 0 || satz.size() > satz_) return anlegen(text);
    if (const int fehler = AnStelleSchreiben(fd_, qint64((folge_ + 1) % 2) * satz_, satz))
        return {false, SystemGrund(fehler)};
    // Raised only after a successful write, so a retry aims at the same place and spares the last
    // good record.
    ++folge_;
    return {};
}

void JournalDatei::entfernen() {
    schliessen();
    QFile::remove(JournalPfad());
}

QString JournalDatei::aufbewahren() {
    schliessen();
    const QString kopie = KopieBehalten(JournalPfad());
    // The original goes only when a copy exists; an empty result means it still lies there.
    if (!kopie.isEmpty()) QFile::remove(JournalPfad());
    return kopie;
}

std::optional<JournalInhalt> JournalDatei::laden() {
    schliessen();
    ResteEntfernen(JournalPfad());
    QString grund;
    bool fehlt = false;
    const auto gelesen = DateiLesen(JournalPfad(), kMaxGroesse + 1, &grund, &fehlt);
    if (fehlt) return std::nullopt;
    if (gelesen && gelesen->groesse > kMaxGroesse) {
        grund = QStringLiteral("die Datei ist zu groß");
    } else if (gelesen) {
        if (auto satz = JournalAusDatei(gelesen->bytes, &grund)) {
            if (auto inhalt = JournalAusText(satz->text, &grund)) {
                // Taking up the number sends the next record to the other place, not over the one
                // just read.
                folge_ = satz->folge;
                // A file of this format is written on in place; one of the
                // earlier format is replaced at the next write.
                if (satz->satzGroesse > 0) {
                    fd_ = ::open(ziel().constData(), O_RDWR | O_CLOEXEC | O_NOFOLLOW);
                    // If opening fails, the content is still returned and the next schreiben
                    // creates a new file.
                    if (fd_ >= 0) satz_ = satz->satzGroesse;
                }
                return inhalt;
            }
        }
    }
    const QString kopie = aufbewahren();
    Sagen(QStringLiteral("Die Aufzeichnung einer Verbindung, die bei einem unerwarteten "
                         "Programmende lief („%1“), konnte nicht gelesen werden (%2). Sie wurde "
                         "nicht gebucht%3.")
              .arg(JournalPfad(), grund,
                   kopie.isEmpty() ? QString()
                                   : QStringLiteral(" und ist als „%1“ aufbewahrt").arg(kopie)));
    return std::nullopt;
}

} // namespace kk
