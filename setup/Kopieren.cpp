/*
 * Copies a file block by block and then carries over its permissions. BloeckeKopieren only returns
 * its result; DateiKopieren sends each failure through one lambda that shows the error box and
 * yields false.
 */
#include "Kopieren.h"

#include "Seams.h"

#include <QFile>

#include <array>

namespace kk::setup {

bool BloeckeKopieren(QIODevice& quelle, QIODevice& ziel) {
    std::array<char, kBlockGroesse> puffer;
    while (true) {
        const qint64 gelesen = quelle.read(puffer.data(), kBlockGroesse);
        if (gelesen < 0) return false;
        if (gelesen == 0) return true;
        // A short write counts as a failure, since the rest of the block would be missing.
        if (ziel.write(puffer.data(), gelesen) != gelesen) return false;
    }
}

bool DateiKopieren(const QString& quelle, const QString& ziel) {
    auto fehler = [&] {
        plattform().dialoge->fehlerbox(QStringLiteral("Fehler beim Kopieren von ") + quelle +
                                       QStringLiteral(" nach ") + ziel + QStringLiteral("!"));
        return false;
    };
    QFile von(quelle);
    if (!von.open(QIODevice::ReadOnly)) return fehler();
    QFile nach(ziel);
    // Unbuffered, so a full disk shows in write() itself and not at a later flush.
    if (!nach.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered))
        return fehler();
    if (!BloeckeKopieren(von, nach)) return fehler();
    // The installed program has to stay executable.
    if (!nach.setPermissions(von.permissions())) return fehler();
    nach.close();
    // Read after close(), because closing can itself fail.
    if (nach.error() != QFileDevice::NoError) return fehler();
    return true;
}

} // namespace kk::setup
