#include "Datei.h"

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

mode_t modusNachUmask() {
    const mode_t maske = ::umask(0);
    ::umask(maske);
    return 0666 & ~maske;
}

// Why an existing file must not be replaced; empty when it may.
QString hindernis(const struct stat& st) {
    if (S_ISDIR(st.st_mode))
        return QStringLiteral("Unter diesem Namen gibt es bereits einen Ordner.");
    if (!S_ISREG(st.st_mode)) return QStringLiteral("Das ist keine gewöhnliche Datei.");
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
        return QString::fromLocal8Bit(std::strerror(fehler)) + QLatin1Char('.');
    }
}

std::optional<Gelesen> DateiLesen(const QString& pfad, qint64 hoechstens, QString* grund,
                                  bool* fehlt) {
    Gelesen g;
    const int fehler = Lesen(kodiert(pfad), hoechstens, g.bytes, g.groesse);
    if (fehlt) *fehlt = fehler == ENOENT;
    if (fehler == 0) return g;
    if (grund) *grund = SystemGrund(fehler);
    return std::nullopt;
}

QString KopieBehalten(const QString& pfad, const QString& endung) {
    if (!QFileInfo(pfad).isFile()) return {};
    QString kopie = pfad + endung;
    for (int i = 2; QFileInfo::exists(kopie) || QFileInfo(kopie).isSymLink(); ++i)
        kopie = pfad + endung + QString::number(i);
    return QFile::copy(pfad, kopie) ? kopie : QString();
}

void ResteEntfernen(const QString& pfad) {
    ResteEntfernen(SchreibZiel(kodiert(pfad)));
}

bool BeschaedigtAufbewahren(const QString& pfad, const Schaden& schaden) {
    const QString kopie = KopieBehalten(pfad);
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

Gespeichert DateiErsetzen(const QString& pfad, const QByteArray& inhalt, const Schreibart& art) {
    const QByteArray ziel = SchreibZiel(kodiert(pfad));
    mode_t modus = art.neuModus == kModusNachUmask ? modusNachUmask() : art.neuModus;
    QByteArray bytes = inhalt;
    struct stat st {};
    const bool vorhanden = ::stat(ziel.constData(), &st) == 0;
    if (vorhanden) {
        if (const QString grund = hindernis(st); !grund.isEmpty()) return {false, grund};
        modus = st.st_mode & 07777;
        if (art.pruefen && !BeschaedigtBekannt(pfad)) art.pruefen(st.st_size);
        const auto schaden = beschaedigt().find(pfad);
        if (schaden != beschaedigt().end() && !schaden->second) {
            if (KopieBehalten(pfad).isEmpty())
                return {false, QStringLiteral("Die vorhandene Datei konnte nicht gesichert werden "
                                              "und wird nicht überschrieben.")};
            schaden->second = true;
        }
        if (art.restBehalten && st.st_size > inhalt.size()) {
            Gelesen alt;
            if (const int fehler = Lesen(ziel, st.st_size, alt.bytes, alt.groesse))
                return {false, SystemGrund(fehler)};
            if (alt.bytes.size() != st.st_size)
                return {false, QStringLiteral("Das Dateiende konnte nicht gelesen werden.")};
            bytes += alt.bytes.mid(inhalt.size());
        }
    }
    int fehler = AtomarErsetzen(ziel, bytes, modus);
    if ((fehler == EACCES || fehler == EPERM) && vorhanden && art.direktErlaubt)
        fehler = DirektSchreiben(ziel, bytes);
    if (fehler != 0) return {false, SystemGrund(fehler)};
    beschaedigt().erase(pfad);
    return {};
}

Gespeichert DateiEntfernen(const QString& pfad) {
    if (::unlink(kodiert(pfad).constData()) == 0 || errno == ENOENT) return {};
    return {false, SystemGrund(errno)};
}

Gespeichert DateiSpeichern(const QString& pfad, const QByteArray& inhalt, Melden melden,
                           const Schreibart& art) {
    Schreibart eigene = art;
    eigene.neuModus = ProgrammModus();
    Gespeichert g = DateiErsetzen(pfad, inhalt, eigene);
    if (g.ok)
        gemeldet().erase(pfad);
    else if (melden == Melden::Einmal && gemeldet().insert(pfad).second)
        Sagen(QStringLiteral("Die Datei „%1“ konnte nicht gespeichert werden: %2\n\n"
                             "Die Änderungen bleiben im Speicher und werden beim nächsten "
                             "Speichern erneut geschrieben. Gelingt auch das Speichern beim "
                             "Beenden nicht, werden Sie gefragt, was geschehen soll.")
                  .arg(pfad, g.grund));
    return g;
}

void Sagen(const QString& text) {
    if (plattform().dialoge) plattform().dialoge->nachricht(text);
}

namespace {
bool privat = false;
} // namespace

void OrdnerPrivatMachen(const QString& ordner) {
    privat = true;
    const QByteArray pfad = kodiert(ordner);
    struct stat st {};
    if (::stat(pfad.constData(), &st) == 0 && (st.st_mode & 077)) ::chmod(pfad.constData(), 0700);
    DIR* d = ::opendir(pfad.constData());
    if (!d) return;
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
