/*
 * Copies one file block by block, with progress reports and an error box. DateiKopieren opens both
 * files, leaves the transfer to BloeckeKopieren, then sets the permissions and checks the close;
 * its failures go through one lambda that shows the message and returns false.
 */
#include "Kopieren.h"

#include "Seams.h"

#include <QFile>

#include <algorithm>
#include <array>
#include <sys/stat.h>

namespace kk::setup {

bool BloeckeKopieren(QIODevice& quelle, QIODevice& ziel, const Fortschritt& fortschritt) {
    std::array<char, kBlockGroesse> puffer;
    const qint64 gesamt = quelle.size();
    qint64 kopiert = 0;
    int gemeldet = 0;
    while (true) {
        const qint64 gelesen = quelle.read(puffer.data(), kBlockGroesse);
        if (gelesen < 0) return false;
        if (gelesen == 0) break;
        // A short write, as on a full disk, counts as a failure.
        if (ziel.write(puffer.data(), gelesen) != gelesen) return false;
        kopiert += gelesen;
        // An empty source has size 0 and must not be divided by; the cap covers a source that
        // grows while it is read.
        const int prozent =
            gesamt > 0 ? static_cast<int>(std::min<qint64>(100, kopiert * 100 / gesamt)) : 0;
        // 100 is left to the call after the loop. A source of 10000 bytes reports 40 after 4096
        // bytes, 81 after 8192, then 100.
        if (fortschritt && prozent > gemeldet && prozent < 100) fortschritt(gemeldet = prozent);
    }
    if (fortschritt) fortschritt(100);
    return true;
}

bool DieselbeDatei(const QString& a, const QString& b) {
    // If either path does not exist the answer is false, so a missing target counts as a different
    // file.
    struct stat sa, sb;
    return ::stat(QFile::encodeName(a).constData(), &sa) == 0 &&
           ::stat(QFile::encodeName(b).constData(), &sb) == 0 && sa.st_dev == sb.st_dev &&
           sa.st_ino == sb.st_ino;
}

bool DateiKopieren(const QString& quelle, const QString& ziel, const Fortschritt& fortschritt) {
    // Emptying the target would empty the source.
    if (DieselbeDatei(quelle, ziel)) return true;
    auto fehler = [&] {
        plattform().dialoge->fehlerbox(QStringLiteral("Fehler beim Kopieren von ") + quelle +
                                       QStringLiteral(" nach ") + ziel + QStringLiteral("!"));
        return false;
    };
    QFile von(quelle);
    if (!von.open(QIODevice::ReadOnly)) return fehler();
    QFile nach(ziel);
    if (!nach.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered))
        return fehler();
    if (!BloeckeKopieren(von, nach, fortschritt)) return fehler();
    // The installed program has to stay executable.
    if (!nach.setPermissions(von.permissions())) return fehler();
    nach.close();
    // close() returns nothing; a failure while closing shows only in error().
    if (nach.error() != QFileDevice::NoError) return fehler();
    return true;
}

} // namespace kk::setup
