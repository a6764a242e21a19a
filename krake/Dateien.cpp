/*
 * Loads the account and tariff records from disk into the global Daten and Tarife and writes them
 * back. A load takes exactly one record and leaves the global as it was when the file is missing
 * or too short; Daten is cleaned up in either case. A save builds the whole new file beside the
 * old one and swaps it in by rename, so a failed save leaves the old file in place and the data in
 * memory. Failures are told once per path until a save of that path succeeds.
 */
#include "Dateien.h"

#include "Codec.h"
#include "Kennwort.h"
#include "Seams.h"
#include "Zustand.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace kk {
namespace {

// Files whose failed save was already told; cleared by the next good save.
std::map<QString, bool>& gemeldet() {
    static std::map<QString, bool> m;
    return m;
}

QString pfadVon(const char* name) {
    return plattform().verzeichnis->pfad() + QLatin1Char('/') + QLatin1String(name);
}

QString systemFehler(int fehler) {
    return QString::fromLocal8Bit(std::strerror(fehler));
}

void einmalMelden(const QString& pfad, const QString& text) {
    // A path seen for the first time gets a new entry with the value false, so its first failure
    // is shown.
    bool& schon = gemeldet()[pfad];
    if (schon) return;
    schon = true;
    if (plattform().dialoge) plattform().dialoge->nachricht(text);
}

void speicherFehler(const QString& pfad, const QString& grund) {
    einmalMelden(pfad, QStringLiteral("Die Datei „%1“ konnte nicht gespeichert werden: %2\n"
                                      "Die Daten bleiben erhalten und werden beim nächsten "
                                      "Speichern erneut geschrieben.")
                           .arg(pfad, grund));
}

// Reads the first record of an existing file; creates a missing file empty.
// Returns the record's bytes, or nothing when the file holds less than one.
std::vector<uint8_t> lade(const QString& pfad, size_t groesse) {
    const QByteArray name = QFile::encodeName(pfad);
    int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) {
            fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
            if (fd >= 0) ::close(fd);
        }
        return {};
    }
    std::vector<uint8_t> puffer(groesse);
    size_t gelesen = 0;
    // read may deliver less than asked for, so the loop goes on until the record is full. End of
    // file and a read error both end it early, and the partial record is then dropped.
    while (gelesen < groesse) {
        const ssize_t n = ::read(fd, puffer.data() + gelesen, groesse - gelesen);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        gelesen += static_cast<size_t>(n);
    }
    ::close(fd);
    if (gelesen < groesse) return {};
    return puffer;
}

bool allesSchreiben(int fd, const uint8_t* daten, size_t laenge) {
    while (laenge > 0) {
        const ssize_t n = ::write(fd, daten, laenge);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        daten += n;
        laenge -= static_cast<size_t>(n);
    }
    return true;
}

// Keeps a file that is not at least one record long beside the data before it
// is replaced; returns false when that could not be done.
bool fremdeDateiAufbewahren(const QString& pfad, qint64 groesse) {
    QString kopie = pfad + QStringLiteral(".gesichert");
    // Looks for a free name, so earlier copies stay: first ".gesichert", then ".gesichert2",
    // ".gesichert3" and so on.
    for (int i = 2; QFileInfo::exists(kopie); ++i)
        kopie = pfad + QStringLiteral(".gesichert%1").arg(i);
    if (!QFile::copy(pfad, kopie)) {
        speicherFehler(pfad, QStringLiteral("Die Datei hat eine unerwartete Größe (%1 Bytes) und "
                                            "konnte nicht gesichert werden; sie wird nicht "
                                            "überschrieben.")
                                 .arg(groesse));
        return false;
    }
    if (plattform().dialoge)
        plattform().dialoge->nachricht(
            QStringLiteral("Die Datei „%1“ hat eine unerwartete Größe (%2 Bytes). Sie wurde nicht "
                           "überschrieben, sondern unverändert als „%3“ aufbewahrt.")
                .arg(pfad)
                .arg(groesse)
                .arg(kopie));
    return true;
}

// Writes the record over the start of the file, keeping what lies beyond it,
// through a temporary file that is renamed over the old one.
void speichere(const QString& pfad, std::vector<uint8_t> daten) {
    // Taken before the old file's tail is appended to daten, because the size checks below need
    // the length of the record alone.
    const size_t groesse = daten.size();
    const QByteArray name = QFile::encodeName(pfad);
    mode_t modus = 0644;
    struct stat st {};
    if (::stat(name.constData(), &st) == 0) {
        // rename needs write permission only for the directory and would replace a read-only file,
        // so the file's own permission is checked here.
        if ((st.st_mode & S_IWUSR) == 0) {
            speicherFehler(pfad, QStringLiteral("Die Datei ist schreibgeschützt."));
            return;
        }
        modus = st.st_mode & 07777;
        // An empty file, such as lade creates, has nothing to keep and is replaced without a copy.
        if (st.st_size > 0 && static_cast<size_t>(st.st_size) < groesse &&
            !fremdeDateiAufbewahren(pfad, st.st_size))
            return;
        // The rename replaces the whole file, so bytes behind the record must be copied into the
        // new one. With a record of 7524 bytes and a file of 7600, the last 76 are read and
        // appended.
        if (static_cast<size_t>(st.st_size) > groesse) {
            QFile alt(pfad);
            if (!alt.open(QIODevice::ReadOnly) || !alt.seek(static_cast<qint64>(groesse))) {
                speicherFehler(pfad, alt.errorString());
                return;
            }
            const QByteArray rest = alt.readAll();
            if (rest.size() != st.st_size - static_cast<qint64>(groesse)) {
                speicherFehler(pfad, QStringLiteral("Das Dateiende konnte nicht gelesen werden."));
                return;
            }
            daten.insert(daten.end(), rest.begin(), rest.end());
        }
    }
    const QByteArray temp = name + ".neu";
    // The temporary file lies in the same directory, since rename cannot cross file systems. The
    // umask trims the mode given to open, and a leftover temporary file keeps its old mode, so
    // fchmod sets it again.
    const int fd = ::open(temp.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, modus);
    if (fd < 0) {
        speicherFehler(pfad, systemFehler(errno));
        return;
    }
    ::fchmod(fd, modus);
    // fsync comes before the rename, so that the name does not move to data that has not reached
    // the disk. errno is saved next because close can overwrite it.
    const bool ok = allesSchreiben(fd, daten.data(), daten.size()) && ::fsync(fd) == 0;
    const int fehler = errno;
    // close stands first so that it runs even after a failed write; rename is reached only when
    // writing, fsync and close all succeeded.
    if (::close(fd) != 0 || !ok || ::rename(temp.constData(), name.constData()) != 0) {
        const int grund = ok ? errno : fehler;
        ::unlink(temp.constData());
        speicherFehler(pfad, systemFehler(grund));
        return;
    }
    // Syncing the directory makes the rename itself durable. A failure here is not reported, as
    // the new file is already in place.
    const QByteArray verzeichnis = QFile::encodeName(QFileInfo(pfad).absolutePath());
    const int dfd = ::open(verzeichnis.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    gemeldet()[pfad] = false;
}

} // namespace

QString DatenPfad() {
    return pfadVon("Daten.kkd");
}
QString TarifePfad() {
    return pfadVon("Tarife.kkt");
}

void DatenBereinigen() {
    // Anzahl is limited first because the check of Startbenutzer relies on it. With four slots,
    // Anzahl 9 and Startbenutzer 7 become 4 and 1.
    if (Daten.Anzahl > kMaxBenutzer) Daten.Anzahl = kMaxBenutzer;
    if (Daten.Anzahl > 0 && (Daten.Startbenutzer < 1 || Daten.Startbenutzer > Daten.Anzahl))
        Daten.Startbenutzer = 1;
    for (auto& b : Daten.Benutzer) {
        if (b.Tarif > kMaxTarife) b.Tarif = 0;
        if (b.Monat > 12) b.Monat = 0;
    }
    if (Daten.ImVordergrund != 0 && Daten.ImVordergrund != 3) Daten.ImVordergrund = 0;
}

void DatenLaden() {
    const auto bytes = lade(DatenPfad(), kDatenGroesse);
    if (!bytes.empty()) dekodiereDaten(bytes.data(), Daten);
    DatenBereinigen();
}

void TarifeLaden() {
    const auto bytes = lade(TarifePfad(), kTarifeGroesse);
    if (!bytes.empty()) dekodiereTarife(bytes.data(), Tarife);
}

void DatenSpeichern() {
    // Runs before the encoding and changes Daten itself, so memory and file hold the same digests.
    // Slots above Anzahl are included, as they are written too.
    for (auto& b : Daten.Benutzer)
        KennwortAufDigestBringen(b.Kennwort);
    speichere(DatenPfad(), kodiereDaten(Daten));
}

void TarifeSpeichern() {
    speichere(TarifePfad(), kodiereTarife(Tarife));
}

// Forgets which failures were told, so the next one is shown again for every path.
void DateienZuruecksetzen() {
    gemeldet().clear();
}

} // namespace kk
