/*
 * Writes, reads and removes files, and turns failures into German sentences for the user. A save
 * runs from DateiSpeichern through DateiErsetzen, where ErsetzenVorbereiten settles target, mode
 * and bytes before the old file is touched. Two tables shared by the functions, keyed by the path
 * as callers pass it, remember damaged files and failures already told; a successful write clears
 * the damage entry, a successful save both. OrdnerPrivatMachen has to run before the first save
 * that should create a private file, since ProgrammModus follows its flag.
 */
#include "Datei.h"

#include "DateiIntern.h"
#include "Dateisystem.h"
#include "Seams.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <map>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

namespace kk {
namespace {

// Damaged files on disk: whether a copy of them exists. An entry ends when
// the file is written.
std::map<QString, bool>& beschaedigt() {
    static std::map<QString, bool> b;
    return b;
}

// Files whose failed save was told.
std::set<QString>& gemeldet() {
    static std::set<QString> g;
    return g;
}

QByteArray kodiert(const QString& pfad) {
    return QFile::encodeName(pfad);
}

// The umask can only be read by setting it, so it is set to 0 and put back at once. A mask of 022
// gives 0666 & ~022 = 0644.
mode_t modusNachUmask() {
    const mode_t maske = ::umask(0);
    ::umask(maske);
    return 0666 & ~maske;
}

// Why an existing file must not be replaced; empty when it may.
QString hindernis(const struct stat& st) {
    // Asked first, since a folder is no regular file either and would get the vaguer sentence
    // below.
    if (S_ISDIR(st.st_mode))
        return QStringLiteral("Unter diesem Namen gibt es bereits einen Ordner.");
    if (!S_ISREG(st.st_mode)) return QStringLiteral("Das ist keine gewöhnliche Datei.");
    // The owner's write bit counts, not what the process may do: a 0444 file is refused even for
    // root.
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
    case kKeineDatei:
        return QStringLiteral("Das ist keine gewöhnliche Datei.");
    default:
        // The system's text has no full stop; the sentences above do.
        return QString::fromLocal8Bit(std::strerror(fehler)) + QLatin1Char('.');
    }
}

std::optional<Gelesen> DateiLesen(const QString& pfad, qint64 hoechstens, QString* grund,
                                  bool* fehlt) {
    Gelesen g;
    const int fehler = Lesen(kodiert(pfad), hoechstens, g.bytes, g.groesse);
    // Set on success too, then to false. Only ENOENT counts as missing; a path through a
    // non-folder is a read failure.
    if (fehlt) *fehlt = fehler == ENOENT;
    if (fehler == 0) return g;
    if (grund) *grund = SystemGrund(fehler);
    return std::nullopt;
}

QString KopieBehalten(const QString& pfad, const QString& endung) {
    if (!QFileInfo(pfad).isFile()) return {};
    QString kopie = pfad + endung;
    // exists() follows links and is false for a dangling one, so links are asked for separately,
    // or the copy could go through one. With „.gesichert“ and „.gesichert2“ taken, the copy ends
    // in „.gesichert3“.
    for (int i = 2; QFileInfo::exists(kopie) || QFileInfo(kopie).isSymLink(); ++i)
        kopie = pfad + endung + QString::number(i);
    return QFile::copy(pfad, kopie) ? kopie : QString();
}

void ResteEntfernen(const QString& pfad) {
    ResteEntfernen(SchreibZiel(kodiert(pfad)));
}

bool BeschaedigtAufbewahren(const QString& pfad, const Schaden& schaden) {
    const QString kopie = KopieBehalten(pfad);
    // Entered even when the copy failed: false makes ErsetzenVorbereiten try again before it lets
    // a write through.
    beschaedigt()[pfad] = !kopie.isEmpty();
    if (!kopie.isEmpty())
        Sagen(QStringLiteral("%1 Sie ist unverändert als „%2“ aufbewahrt.\n\n%3")
                  .arg(schaden.was, kopie, schaden.folgeGesichert));
    else
        Sagen(QStringLiteral("%1 Sie konnte nicht als Kopie gesichert werden und wird deshalb "
                             "nicht überschrieben, solange sie so bleibt.\n\n%2")
                  .arg(schaden.was, schaden.folgeUngesichert));
    return !kopie.isEmpty();
}

QString NichtGelesen(const QString& pfad, const QString& grund) {
    return QStringLiteral("Die Datei „%1“ konnte nicht gelesen werden (%2).").arg(pfad, grund);
}

bool BeschaedigtBekannt(const QString& pfad) {
    return beschaedigt().count(pfad) > 0;
}

void BeschaedigtVergessen(const QString& pfad) {
    beschaedigt().erase(pfad);
}

std::optional<Vorbereitet> ErsetzenVorbereiten(const QString& pfad, const QByteArray& inhalt,
                                               const Schreibart& art, QString& grund) {
    Vorbereitet v;
    v.ziel = SchreibZiel(kodiert(pfad));
    v.modus = art.neuModus == kModusNachUmask ? modusNachUmask() : art.neuModus;
    v.bytes = inhalt;
    struct stat st {};
    // Any failure of stat counts as no file; an unreachable path then fails in the write itself,
    // which gives the reason.
    v.vorhanden = ::stat(v.ziel.constData(), &st) == 0;
    if (!v.vorhanden) return v;
    grund = hindernis(st);
    if (!grund.isEmpty()) return std::nullopt;
    v.modus = st.st_mode & 07777;
    // Must come before the lookup below, because `pruefen` may enter the file as damaged. A file
    // already entered is not judged again, so the user is not told twice.
    if (art.pruefen && !BeschaedigtBekannt(pfad)) art.pruefen(st.st_size);
    const auto schaden = beschaedigt().find(pfad);
    if (schaden != beschaedigt().end() && !schaden->second) {
        if (KopieBehalten(pfad).isEmpty()) {
            grund = QStringLiteral("Die vorhandene Datei konnte nicht gesichert werden und wird "
                                   "nicht überschrieben.");
            return std::nullopt;
        }
        // Remembered even if the write then fails, so the next try makes no second copy.
        schaden->second = true;
    }
    // With 100 old bytes and 60 new ones, old bytes 60 to 99 are appended and the file stays 100
    // long. An old file no longer than the new content adds nothing.
    if (art.restBehalten && st.st_size > inhalt.size()) {
        Gelesen alt;
        if (const int fehler = Lesen(v.ziel, st.st_size, alt.bytes, alt.groesse)) {
            grund = SystemGrund(fehler);
            return std::nullopt;
        }
        // A short read, as when the file shrank since stat, would drop part of the tail for good,
        // so the write is refused.
        if (alt.bytes.size() != st.st_size) {
            grund = QStringLiteral("Das Dateiende konnte nicht gelesen werden.");
            return std::nullopt;
        }
        v.bytes += alt.bytes.mid(inhalt.size());
    }
    return v;
}

Gespeichert DateiErsetzen(const QString& pfad, const QByteArray& inhalt, const Schreibart& art) {
    QString grund;
    const auto v = ErsetzenVorbereiten(pfad, inhalt, art, grund);
    if (!v) return {false, grund};
    int fehler = AtomarErsetzen(v->ziel, v->bytes, v->modus);
    // Only a permission error on an existing file leads here; a full disk, for one, leaves the old
    // file alone.
    if ((fehler == EACCES || fehler == EPERM) && v->vorhanden && art.direktErlaubt)
        fehler = DirektSchreiben(v->ziel, v->bytes);
    if (fehler != 0) return {false, SystemGrund(fehler)};
    beschaedigt().erase(pfad);
    return {};
}

Gespeichert DateiEntfernen(const QString& pfad) {
    if (::unlink(kodiert(pfad).constData()) == 0 || errno == ENOENT) return {};
    return {false, SystemGrund(errno)};
}

void SpeichernMelden(const QString& pfad, const Gespeichert& g, Melden melden) {
    if (g.ok)
        gemeldet().erase(pfad);
    else if (melden == Melden::Einmal && gemeldet().insert(pfad).second)
        Sagen(QStringLiteral("Die Datei „%1“ konnte nicht gespeichert werden: %2\n\n"
                             "Die Änderungen bleiben im Speicher und werden beim nächsten "
                             "Speichern erneut geschrieben. Gelingt auch das Speichern beim "
                             "Beenden nicht, werden Sie gefragt, was geschehen soll.")
                  .arg(pfad, g.grund));
}

Gespeichert DateiSpeichern(const QString& pfad, const QByteArray& inhalt, Melden melden,
                           const Schreibart& art) {
    Schreibart eigene = art;
    // Overrides the caller's neuModus, kModusNachUmask included; the other settings pass through.
    eigene.neuModus = ProgrammModus();
    const Gespeichert g = DateiErsetzen(pfad, inhalt, eigene);
    SpeichernMelden(pfad, g, melden);
    return g;
}

void Sagen(const QString& text) {
    if (plattform().dialoge) plattform().dialoge->nachricht(text);
}

namespace {
bool privat = false;
} // namespace

void OrdnerPrivatMachen(const QString& ordner) {
    // Set before the folder is touched, so new files are 0600 even where narrowing fails.
    privat = true;
    const QByteArray pfad = kodiert(ordner);
    struct stat st {};
    if (::stat(pfad.constData(), &st) == 0 && (st.st_mode & 077)) ::chmod(pfad.constData(), 0700);
    DIR* d = ::opendir(pfad.constData());
    if (!d) return;
    // Only files open to group or others are changed, and the owner's bits stay as they are: 0644
    // becomes 0600, 0444 becomes 0400 and remains write-protected.
    while (const dirent* e = ::readdir(d)) {
        if (::fstatat(::dirfd(d), e->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 &&
            S_ISREG(st.st_mode) && (st.st_mode & 077))
            ::fchmodat(::dirfd(d), e->d_name, st.st_mode & 0700, 0);
    }
    ::closedir(d);
}

bool PrivateDateien() {
    return privat;
}

unsigned ProgrammModus() {
    return privat ? 0600 : 0644;
}

void DateiModulZuruecksetzen() {
    privat = false;
    beschaedigt().clear();
    gemeldet().clear();
}

} // namespace kk
