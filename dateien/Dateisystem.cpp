/*
 * Does the file work on POSIX calls; the functions that read or write return 0 or an error number.
 * A replace writes a temporary file beside the target, syncs it, renames it over the target and
 * then syncs the folder, so the name leads to either the old content or the complete new one. The
 * target must first be resolved with SchreibZiel, since a rename would replace a link rather than
 * the file behind it. Reading accepts regular files only and either copies the bytes or maps them
 * into an Abbild.
 */
#include "Dateisystem.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kk {
namespace {

constexpr const char* kTempEndung = ".neu";
constexpr int kLinkTiefe = 40;

QByteArray verzeichnisVon(const QByteArray& pfad) {
    const qsizetype schnitt = pfad.lastIndexOf('/');
    if (schnitt < 0) return QByteArrayLiteral(".");
    // Cutting at position 0 would leave an empty path for a file directly under the root.
    if (schnitt == 0) return QByteArrayLiteral("/");
    return pfad.left(schnitt);
}

QByteArray nameVon(const QByteArray& pfad) {
    // Without a slash lastIndexOf gives -1, so the whole path is the name.
    return pfad.mid(pfad.lastIndexOf('/') + 1);
}

// A name that mkostemp makes from our template: ".neu-" and six characters.
bool istUnserRest(const QByteArray& eintrag, const QByteArray& basis) {
    if (eintrag == basis) return true; // the fixed name of earlier versions
    const QByteArray mitStrich = basis + '-';
    // The exact length keeps other files out: for the base x.neu, x.neu-a1B2c3 matches but
    // x.neu-copy does not.
    return eintrag.size() == mitStrich.size() + 6 && eintrag.startsWith(mitStrich);
}

// Writes all bytes, also across short writes; false with errno set.
bool allesSchreiben(int fd, const char* daten, size_t laenge) {
    while (laenge > 0) {
        const ssize_t n = ::write(fd, daten, laenge);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        // Treated as an error, since repeating a write that makes no progress would never end.
        if (n == 0) {
            errno = EIO;
            return false;
        }
        daten += n;
        laenge -= static_cast<size_t>(n);
    }
    return true;
}

} // namespace

QByteArray SchreibZiel(const QByteArray& pfad) {
    QByteArray ziel = pfad;
    // The limit ends the walk when links form a circle.
    for (int i = 0; i < kLinkTiefe; ++i) {
        struct stat st {};
        // A name that does not exist also ends the chain, so for a dangling link the file is
        // created where the link points.
        if (::lstat(ziel.constData(), &st) != 0 || !S_ISLNK(st.st_mode)) return ziel;
        char puffer[PATH_MAX];
        const ssize_t n = ::readlink(ziel.constData(), puffer, sizeof puffer);
        // A full buffer may hold a truncated path, so it is not used.
        if (n <= 0 || static_cast<size_t>(n) >= sizeof puffer) return ziel;
        QByteArray weiter(puffer, n);
        // A relative link counts from its own folder: ../b/x in /a/link becomes /a/../b/x.
        if (!weiter.startsWith('/')) weiter = verzeichnisVon(ziel) + '/' + weiter;
        ziel = weiter;
    }
    return ziel;
}

int TempSchreiben(const QByteArray& ziel, const QByteArray& inhalt, mode_t modus,
                  QByteArray& temp) {
    // The same folder means the same file system, which rename requires. mkostemp replaces the X
    // characters in place, so `temp` then holds the real name.
    temp = ziel + kTempEndung + "-XXXXXX";
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) return errno;
    int fehler = 0;
    // mkostemp creates the file for its owner only, and fchmod sets the wanted mode regardless of
    // the umask. The sync has to come before the rename, or the name could lead to content that
    // never reached the disk.
    if (::fchmod(fd, modus) != 0 ||
        !allesSchreiben(fd, inhalt.constData(), static_cast<size_t>(inhalt.size())) ||
        ::fsync(fd) != 0)
        fehler = errno;
    // A close can still report a write error, but it must not hide an earlier one.
    if (::close(fd) != 0 && fehler == 0) fehler = errno;
    if (fehler != 0) ::unlink(temp.constData());
    return fehler;
}

bool IstTempVon(const QByteArray& temp, const QByteArray& ziel) {
    const QByteArray basis = ziel + kTempEndung;
    // The full path must match, with no further folder after the base. Unlike ResteEntfernen, this
    // does not accept the fixed name without a suffix.
    return temp != basis && temp.startsWith(basis) && !temp.mid(basis.size()).contains('/') &&
           istUnserRest(nameVon(temp), nameVon(basis));
}

int OrdnerSichern(const QByteArray& pfad) {
    const int dfd = ::open(verzeichnisVon(pfad).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd < 0) return errno;
    const int fehler = ::fsync(dfd) == 0 ? 0 : errno;
    ::close(dfd);
    return fehler;
}

int AtomarErsetzen(const QByteArray& ziel, const QByteArray& inhalt, mode_t modus) {
    QByteArray temp;
    // TempSchreiben has already removed its file when it fails; only a failed rename leaves one to
    // remove here.
    if (const int fehler = TempSchreiben(ziel, inhalt, modus, temp)) return fehler;
    if (::rename(temp.constData(), ziel.constData()) != 0) {
        const int fehler = errno;
        ::unlink(temp.constData());
        return fehler;
    }
    // The rename itself reaches the disk only with its directory.
    OrdnerSichern(ziel);
    // The new content is already in place, so a failed folder sync does not count as a failed
    // replace.
    return 0;
}

int DirektSchreiben(const QByteArray& ziel, const QByteArray& inhalt) {
    // The file must exist, as O_CREAT is not given, and a link as the last part of the path is
    // refused. Opening already empties it, so an error after this point leaves incomplete content.
    const int fd = ::open(ziel.constData(), O_WRONLY | O_TRUNC | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) return errno;
    int fehler = 0;
    if (!allesSchreiben(fd, inhalt.constData(), static_cast<size_t>(inhalt.size())) ||
        ::fsync(fd) != 0)
        fehler = errno;
    if (::close(fd) != 0 && fehler == 0) fehler = errno;
    return fehler;
}

int AnStelleSchreiben(int fd, qint64 stelle, const QByteArray& inhalt) {
    const char* daten = inhalt.constData();
    size_t laenge = static_cast<size_t>(inhalt.size());
    while (laenge > 0) {
        // Writes at an explicit position and leaves the descriptor's own offset alone. The
        // descriptor stays open and belongs to the caller.
        const ssize_t n = ::pwrite(fd, daten, laenge, static_cast<off_t>(stelle));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return errno;
        if (n == 0) return EIO;
        daten += n;
        stelle += n;
        laenge -= static_cast<size_t>(n);
    }
    return ::fdatasync(fd) == 0 ? 0 : errno;
}

namespace {

// Opens a regular file without blocking; its descriptor, or -1 with the
// error in `fehler`.
int oeffnen(const QByteArray& pfad, qint64& groesse, int& fehler) {
    // Without O_NONBLOCK, opening a named pipe would wait for a writer before the type check below
    // could reject it.
    const int fd = ::open(pfad.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        fehler = errno;
        return -1;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        fehler = kKeineDatei;
        return -1;
    }
    groesse = st.st_size;
    return fd;
}

int lesen(int fd, qint64 hoechstens, QByteArray& bytes, qint64& groesse) {
    // `groesse` comes in as the size at opening: a limit of 100 on a 40-byte file reads 40 bytes.
    bytes.resize(static_cast<qsizetype>(std::min(hoechstens, groesse)));
    qsizetype gelesen = 0;
    int fehler = 0;
    while (gelesen < bytes.size()) {
        const ssize_t n =
            ::read(fd, bytes.data() + gelesen, static_cast<size_t>(bytes.size() - gelesen));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            fehler = errno;
            break;
        }
        if (n == 0) break; // cut short under our feet
        gelesen += n;
    }
    // A file cut short under our feet counts with the size that was read.
    if (gelesen < bytes.size()) groesse = gelesen;
    // Drops the unread remainder of the buffer after an early end or an error.
    bytes.truncate(gelesen);
    return fehler;
}

} // namespace

int Lesen(const QByteArray& pfad, qint64 hoechstens, QByteArray& bytes, qint64& groesse) {
    int fehler = 0;
    const int fd = oeffnen(pfad, groesse, fehler);
    if (fd < 0) return fehler;
    fehler = lesen(fd, hoechstens, bytes, groesse);
    ::close(fd);
    return fehler;
}

Abbild::~Abbild() {
    // Only a mapping needs releasing; the copy frees itself.
    if (karte_) ::munmap(karte_, kartenLaenge_);
}

const uint8_t* Abbild::daten() const {
    return karte_ ? static_cast<const uint8_t*>(karte_)
                  : reinterpret_cast<const uint8_t*>(kopie_.constData());
}

qint64 Abbild::laenge() const {
    return karte_ ? static_cast<qint64>(kartenLaenge_) : kopie_.size();
}

// Expects an Abbild without a mapping, because karte_ is overwritten without being unmapped first.
int Abbilden(const QByteArray& pfad, qint64 hoechstens, Abbild& abbild) {
    int fehler = 0;
    const int fd = oeffnen(pfad, abbild.groesse, fehler);
    if (fd < 0) return fehler;
    const auto laenge = static_cast<size_t>(std::min(hoechstens, abbild.groesse));
    // mmap rejects a length of 0, so an empty file takes the copying branch, as does a file that
    // cannot be mapped. A mapping stays valid after the descriptor is closed.
    void* karte = laenge > 0 ? ::mmap(nullptr, laenge, PROT_READ, MAP_PRIVATE, fd, 0) : MAP_FAILED;
    if (karte != MAP_FAILED) {
        abbild.karte_ = karte;
        abbild.kartenLaenge_ = laenge;
    } else {
        // Nothing has been read from the descriptor yet, so the copy starts at the beginning of
        // the file.
        fehler = lesen(fd, hoechstens, abbild.kopie_, abbild.groesse);
    }
    ::close(fd);
    return fehler;
}

void ResteEntfernen(const QByteArray& ziel) {
    const QByteArray verzeichnis = verzeichnisVon(ziel);
    const QByteArray basis = nameVon(ziel) + kTempEndung;
    DIR* d = ::opendir(verzeichnis.constData());
    if (!d) return;
    while (const dirent* e = ::readdir(d)) {
        const QByteArray eintrag(e->d_name);
        // Covers both the fixed name and the names with a random suffix. With flags 0 a folder of
        // such a name is not removed.
        if (istUnserRest(eintrag, basis))
            ::unlinkat(::dirfd(d), e->d_name, 0); // a link is removed, never followed
    }
    ::closedir(d);
}

} // namespace kk
