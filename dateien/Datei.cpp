/*
 * Reads, replaces, copies and removes files named by Qt paths, and turns errno values into German
 * sentences. A replace first goes through ErsetzenVorbereiten, which resolves links, checks the
 * existing file and settles the bytes and the mode without changing anything. Only then does
 * DateiErsetzen write, atomically or, where the caller allows it, in place. Writing follows links
 * to their end, whereas DateiEntfernen removes the link itself.
 */
#include "Datei.h"

#include "DateiIntern.h"
#include "Dateisystem.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kk {
namespace {

QByteArray kodiert(const QString& pfad) {
    return QFile::encodeName(pfad);
}

mode_t modusNachUmask() {
    // The mask can be read only by setting it, so it is put back at once. A mask of 022 gives mode
    // 0644.
    const mode_t maske = ::umask(0);
    ::umask(maske);
    return 0666 & ~maske;
}

// Why an existing file must not be replaced; empty when it may.
QString hindernis(const struct stat& st) {
    if (S_ISDIR(st.st_mode))
        return QStringLiteral("Unter diesem Namen gibt es bereits einen Ordner.");
    if (!S_ISREG(st.st_mode)) return QStringLiteral("Das ist keine gewöhnliche Datei.");
    // Needed because a rename asks for write access to the folder, not the file, and would replace
    // a write-protected file without complaint.
    if ((st.st_mode & S_IWUSR) == 0) return QStringLiteral("Die Datei ist schreibgeschützt.");
    return {};
}

} // namespace

QString SystemGrund(int fehler) {
    switch (fehler) {
    case EACCES:
    case EPERM:
        return QStringLiteral("Dazu fehlt die Berechtigung.");
    case EROFS:
        return QStringLiteral("Der Datenträger ist schreibgeschützt.");
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return QStringLiteral("Auf dem Datenträger ist nicht genug Platz.");
    case ENOENT:
        return QStringLiteral("Der Ordner ist nicht vorhanden.");
    case ENOTDIR:
        return QStringLiteral("Ein Teil des Pfades ist kein Ordner.");
    case EISDIR:
        return QStringLiteral("Unter diesem Namen gibt es bereits einen Ordner.");
    case ENAMETOOLONG:
        return QStringLiteral("Der Pfad ist zu lang.");
    // Not a system error: oeffnen reports it for anything that is not a regular file.
    case kKeineDatei:
        return QStringLiteral("Das ist keine gewöhnliche Datei.");
    default:
        return QString::fromLocal8Bit(std::strerror(fehler)) + QLatin1Char('.');
    }
}

Wert<Gelesen> DateiLesen(const QString& pfad, qint64 hoechstens) {
    Gelesen g;
    const int fehler = Lesen(kodiert(pfad), hoechstens, g.bytes, g.groesse);
    // A missing file is a successful result with `vorhanden` false, so callers must look at that
    // flag.
    if (fehler == ENOENT) return Gelesen{{}, 0, false};
    if (fehler != 0) return Wert<Gelesen>::Fehler(SystemGrund(fehler));
    return g;
}

QString KopieBehalten(const QString& pfad, const QString& endung) {
    if (!QFileInfo(pfad).isFile()) return {};
    QString kopie = pfad + endung;
    // exists() follows links and reports a dangling one as absent, so isSymLink() is asked too.
    // The names tried are x.gesichert, x.gesichert2, x.gesichert3 and so on.
    for (int i = 2; QFileInfo::exists(kopie) || QFileInfo(kopie).isSymLink(); ++i)
        kopie = pfad + endung + QString::number(i);
    return QFile::copy(pfad, kopie) ? kopie : QString();
}

void ResteEntfernen(const QString& pfad) {
    // Temporary files are created beside the end of the link chain, so that is where leftovers are
    // looked for.
    ResteEntfernen(SchreibZiel(kodiert(pfad)));
}

Wert<Vorbereitet> ErsetzenVorbereiten(const QString& pfad, const QByteArray& inhalt,
                                      const Schreibart& art) {
    Vorbereitet v;
    v.ziel = SchreibZiel(kodiert(pfad));
    // kModusNachUmask lies above all permission bits, so it cannot be mistaken for a real mode.
    v.modus = art.neuModus == kModusNachUmask ? modusNachUmask() : art.neuModus;
    v.bytes = inhalt;
    struct stat st {};
    // Any failure of stat counts as no existing file; if the path is unusable, the later write
    // gives the reason.
    v.vorhanden = ::stat(v.ziel.constData(), &st) == 0;
    if (!v.vorhanden) return v;
    if (const QString grund = hindernis(st); !grund.isEmpty())
        return Wert<Vorbereitet>::Fehler(grund);
    // Keeps the permission bits and drops the file type that st_mode also holds.
    v.modus = st.st_mode & 07777;
    if (art.pruefen) {
        if (Ergebnis e = art.pruefen(st.st_size); !e.ok()) return e;
    }
    // With 100 old bytes and 80 new ones, old bytes 80 to 99 are appended to the new content.
    if (art.restBehalten && st.st_size > inhalt.size()) {
        Gelesen alt;
        if (const int fehler = Lesen(v.ziel, st.st_size, alt.bytes, alt.groesse))
            return Wert<Vorbereitet>::Fehler(SystemGrund(fehler));
        // Lesen returns fewer bytes without an error when the file shrinks meanwhile; going on
        // would lose part of the tail.
        if (alt.bytes.size() != st.st_size)
            return Wert<Vorbereitet>::Fehler(
                QStringLiteral("Das Dateiende konnte nicht gelesen werden."));
        v.bytes += alt.bytes.mid(inhalt.size());
    }
    return v;
}

Ergebnis DateiErsetzen(const QString& pfad, const QByteArray& inhalt, const Schreibart& art) {
    const auto v = ErsetzenVorbereiten(pfad, inhalt, art);
    if (!v.ok()) return v.ergebnis();
    int fehler = AtomarErsetzen(v->ziel, v->bytes, v->modus);
    // The atomic way needs write access to the folder, the direct way only to the file. Other
    // errors, such as a full disk, must not lead here, because DirektSchreiben empties the file
    // before writing.
    if ((fehler == EACCES || fehler == EPERM) && v->vorhanden && art.direktErlaubt)
        fehler = DirektSchreiben(v->ziel, v->bytes);
    if (fehler != 0) return Ergebnis::Fehler(SystemGrund(fehler));
    return {};
}

Ergebnis DateiEntfernen(const QString& pfad) {
    if (::unlink(kodiert(pfad).constData()) == 0 || errno == ENOENT) return {};
    return Ergebnis::Fehler(SystemGrund(errno));
}

void OrdnerEinschraenken(const QString& ordner) {
    const QByteArray pfad = kodiert(ordner);
    struct stat st {};
    if (::stat(pfad.constData(), &st) == 0 && (st.st_mode & 077)) ::chmod(pfad.constData(), 0700);
    DIR* d = ::opendir(pfad.constData());
    if (!d) return;
    while (const dirent* e = ::readdir(d)) {
        // Looks at the entry itself, so links fail the regular-file test. Only the owner's bits
        // are kept: 0644 becomes 0600.
        if (::fstatat(::dirfd(d), e->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 &&
            S_ISREG(st.st_mode) && (st.st_mode & 077))
            ::fchmodat(::dirfd(d), e->d_name, st.st_mode & 0700, 0);
    }
    ::closedir(d);
}

} // namespace kk
