#include "Protokoll.h"

#include "Dateisystem.h"

#include <QList>

#include <cerrno>
#include <set>
#include <unistd.h>

namespace kk {
namespace {

const QByteArray kKopf = QByteArrayLiteral("Kostenkrake Speicherung 1\n");
const QByteArray kEnde = QByteArrayLiteral("Ende\n");

QByteArray ordnerVon(const QByteArray& pfad) {
    return pfad.left(pfad.lastIndexOf('/') + 1);
}

} // namespace

QByteArray ProtokollKodieren(const Umbenennungen& liste) {
    QByteArray bytes = kKopf;
    for (const Umbenennung& u : liste)
        bytes += u.temp + '\0' + u.ziel + '\0';
    return bytes + kEnde;
}

std::optional<Umbenennungen> ProtokollDekodieren(const QByteArray& bytes) {
    if (!bytes.startsWith(kKopf) || !bytes.endsWith(kEnde)) return std::nullopt;
    const QByteArray mitte = bytes.mid(kKopf.size(), bytes.size() - kKopf.size() - kEnde.size());
    if (mitte.isEmpty() || !mitte.endsWith('\0')) return std::nullopt;
    const QList<QByteArray> teile = mitte.chopped(1).split('\0');
    if (teile.size() % 2 != 0) return std::nullopt;
    Umbenennungen liste;
    for (qsizetype i = 0; i < teile.size(); i += 2) {
        const Umbenennung u{teile[i], teile[i + 1]};
        if (!u.ziel.startsWith('/') || !IstTempVon(u.temp, u.ziel)) return std::nullopt;
        liste.push_back(u);
    }
    return liste;
}

int ProtokollSchreiben(const QByteArray& pfad, const Umbenennungen& liste, mode_t modus) {
    QByteArray temp;
    if (const int fehler = TempSchreiben(pfad, ProtokollKodieren(liste), modus, temp))
        return fehler;
    int fehler = ::rename(temp.constData(), pfad.constData()) == 0 ? 0 : errno;
    if (fehler != 0) {
        ::unlink(temp.constData());
        return fehler;
    }
    fehler = OrdnerSichern(pfad);
    if (fehler != 0) ::unlink(pfad.constData());
    return fehler;
}

// Kept out of line: it is the moment between a durable record and the
// renames, where a debugger holds the program in the tests.
__attribute__((noinline)) int ProtokollAusfuehren(const QByteArray& pfad,
                                                  const Umbenennungen& liste) {
    std::set<QByteArray> ordner;
    for (const Umbenennung& u : liste) {
        // A temporary file that is gone was renamed before an interruption.
        if (::rename(u.temp.constData(), u.ziel.constData()) != 0 && errno != ENOENT) return errno;
        ordner.insert(ordnerVon(u.ziel));
    }
    for (const QByteArray& o : ordner)
        if (const int fehler = OrdnerSichern(o + '.')) return fehler;
    // The renames are durable; a record left now renames nothing.
    ::unlink(pfad.constData());
    OrdnerSichern(pfad);
    return 0;
}

} // namespace kk
