/*
 * Keeps a journal in a file of two equal halves and writes them alternately, chosen by whether the
 * sequence number is even or odd. laden picks the newest whole record, takes over its number and
 * slot size and opens the file for writing in place. schreiben then overwrites the other half, or
 * goes through anlegen, which builds a new file, when none is open or the record has outgrown its
 * slot. An open descriptor and the slot size belong together, and schliessen resets both.
 */
#include "JournalDatei.h"

#include "Datei.h"
#include "Dateisystem.h"

#include <QFile>

#include <array>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace kk {
namespace {

// A journal is a few kilobytes; anything much larger is none.
constexpr qint64 kMaxGroesse = 4 * 1024 * 1024;

// CRC-32 (IEEE), for the records' checksums.
quint32 crc32(const QByteArray& bytes) {
    // Built once, at the first call; each entry is the effect of one byte value on the remainder,
    // which saves eight shifts per byte below.
    static const auto tabelle = [] {
        std::array<quint32, 256> t{};
        for (quint32 i = 0; i < 256; ++i) {
            quint32 c = i;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    quint32 c = 0xFFFFFFFFu;
    for (const char b : bytes)
        c = tabelle[(c ^ static_cast<uint8_t>(b)) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

// "KKJ2 <sequence, 16 hex> <length, 8 hex> " then the checksum (8 hex) and a
// newline; the checksum covers the head before it and the text.
constexpr qsizetype kSatzkopfOhneSumme = 31;
// 31 is 5 for the tag, 16 and 8 digits and a space after each; the checksum's 8 digits and the
// newline make it 40.
constexpr qsizetype kSatzkopf = kSatzkopfOhneSumme + 9;

QByteArray hex(quint64 wert, int stellen) {
    return QByteArray::number(wert, 16).rightJustified(stellen, '0');
}

// Takes a whole slot, padding included: the length field says where the text ends, and satzGroesse
// reports the slot's size, not the record's.
std::optional<JournalGelesen> satzLesen(const QByteArray& satz) {
    if (satz.size() < kSatzkopf || !satz.startsWith("KKJ2 ") || satz[21] != ' ' ||
        satz[30] != ' ' || satz[kSatzkopf - 1] != '\n')
        return std::nullopt;
    bool ok1 = false, ok2 = false, ok3 = false;
    const quint64 folge = satz.mid(5, 16).toULongLong(&ok1, 16);
    const qsizetype laenge = satz.mid(22, 8).toLongLong(&ok2, 16);
    const quint32 summe = satz.mid(31, 8).toUInt(&ok3, 16);
    // The length is checked against the slot before the text is cut out, as a torn head may hold
    // any number.
    if (!ok1 || !ok2 || !ok3 || laenge > satz.size() - kSatzkopf) return std::nullopt;
    const QByteArray text = satz.mid(kSatzkopf, laenge);
    if (crc32(satz.left(kSatzkopfOhneSumme) + text) != summe) return std::nullopt;
    return JournalGelesen{text, folge, satz.size()};
}

} // namespace

QByteArray JournalSatz(quint64 folge, const QByteArray& text) {
    const QByteArray kopf = "KKJ2 " + hex(folge, 16) + ' ' + hex(quint64(text.size()), 8) + ' ';
    return kopf + hex(crc32(kopf + text), 8) + '\n' + text;
}

Wert<JournalGelesen> JournalAusDatei(const QByteArray& datei) {
    // Slot size 0 makes laden leave the file closed, so the next schreiben goes through anlegen.
    if (datei.startsWith('{')) return JournalGelesen{datei, 0, 0};
    const qsizetype satz = datei.size() / 2;
    std::optional<JournalGelesen> neuester;
    if (datei.size() % 2 == 0 && satz >= kSatzkopf)
        for (int i = 0; i < 2; ++i) {
            // A file of 32768 bytes is read as slots at 0 and 16384. One damaged slot is passed
            // over as long as the other is whole.
            auto s = satzLesen(datei.mid(i * satz, satz));
            if (s && (!neuester || s->folge > neuester->folge)) neuester = s;
        }
    if (!neuester)
        return Wert<JournalGelesen>::Fehler(
            QStringLiteral("keiner ihrer beiden Einträge ist vollständig"));
    return *neuester;
}

JournalDatei::~JournalDatei() {
    schliessen();
}

QByteArray JournalDatei::ziel() const {
    return SchreibZiel(QFile::encodeName(pfad_));
}

void JournalDatei::schliessen() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    satz_ = 0;
}

Ergebnis JournalDatei::anlegen(const QByteArray& text, unsigned modus) {
    schliessen();
    qsizetype satz = kJournalSatzGroesse;
    const QByteArray erster = JournalSatz(++folge_, text);
    // A text of 20000 bytes makes a record of 20040, so the slot grows from 16384 to 32768 and the
    // file to 65536 bytes.
    while (satz < erster.size())
        satz *= 2;
    // The whole room written now, so that later writes need no new blocks.
    QByteArray bytes(2 * satz, ' ');
    // The same parity rule as in schreiben: number 1 goes into the second half, number 2 into the
    // first. As many bytes are replaced as inserted, so the file keeps its size.
    bytes.replace(qsizetype(folge_ % 2) * satz, erster.size(), erster);
    const QByteArray pfad = ziel();
    if (const int fehler = AtomarErsetzen(pfad, bytes, modus))
        return Ergebnis::Fehler(SystemGrund(fehler));
    // Opened only after the rename, since a descriptor taken earlier would still refer to the
    // replaced file.
    fd_ = ::open(pfad.constData(), O_RDWR | O_CLOEXEC | O_NOFOLLOW);
    if (fd_ < 0) return Ergebnis::Fehler(SystemGrund(errno));
    satz_ = satz;
    return {};
}

Ergebnis JournalDatei::schreiben(const QByteArray& text, unsigned modus) {
    const QByteArray satz = JournalSatz(folge_ + 1, text);
    if (fd_ < 0 || satz.size() > satz_) return anlegen(text, modus);
    // With folge_ at 5, record 6 goes to offset 0 and record 5 stays whole in the second half. The
    // number advances only on success, so a retry after a failed write hits the same slot and not
    // the last good record.
    if (const int fehler = AnStelleSchreiben(fd_, qint64((folge_ + 1) % 2) * satz_, satz))
        return Ergebnis::Fehler(SystemGrund(fehler));
    ++folge_;
    return {};
}

void JournalDatei::entfernen() {
    schliessen();
    QFile::remove(pfad_);
}

QString JournalDatei::aufbewahren() {
    schliessen();
    const QString kopie = KopieBehalten(pfad_);
    // Without a copy the original stays where it is, and the empty path tells the caller so.
    if (!kopie.isEmpty()) QFile::remove(pfad_);
    return kopie;
}

Wert<bool> JournalDatei::laden(const std::function<Ergebnis(const QByteArray& text)>& annehmen) {
    schliessen();
    ResteEntfernen(pfad_);
    const auto gelesen = DateiLesen(pfad_, kMaxGroesse + 1);
    if (!gelesen.ok()) return gelesen.ergebnis();
    if (!gelesen->vorhanden) return false;
    if (gelesen->groesse > kMaxGroesse)
        return Wert<bool>::Fehler(QStringLiteral("die Datei ist zu groß"));
    const auto satz = JournalAusDatei(gelesen->bytes);
    if (!satz.ok()) return satz.ergebnis();
    // The number is taken over only once the caller accepts the text. After a refusal no file is
    // open, so a following schreiben would replace the file through anlegen.
    if (Ergebnis e = annehmen(satz->text); !e.ok()) return e;
    folge_ = satz->folge;
    // A file of this format is written on in place; one of the earlier
    // format is replaced at the next write.
    if (satz->satzGroesse > 0) {
        fd_ = ::open(ziel().constData(), O_RDWR | O_CLOEXEC | O_NOFOLLOW);
        // If the open failed, fd_ stays negative and the next write builds a new file instead.
        if (fd_ >= 0) satz_ = satz->satzGroesse;
    }
    return true;
}

} // namespace kk
