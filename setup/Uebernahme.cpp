/*
 * Sorts a data file by its length alone. The earlier length is converted, the current length is
 * left as it is, and any other length leads to the question whether to delete the file. The two
 * public functions differ only in the sizes, the converter and the question they hand to
 * uebernehmen. Only a size that cannot be taken gives false; a conversion given up or a deletion
 * declined still gives true.
 */
#include "Uebernahme.h"

#include "Records.h"
#include "Seams.h"
#include "Umwandlung.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <functional>

namespace kk::setup {

// Opens the file instead of asking for its attributes, so one that exists but cannot be read gives
// -1 as well.
qint64 DateiGroesse(const QString& pfad) {
    QFile f(pfad);
    if (!f.open(QIODevice::ReadOnly)) return -1;
    return f.size();
}

namespace {

using Umwandler = std::function<std::optional<std::vector<uint8_t>>(std::span<const uint8_t>)>;

// A name beside pfad that is not taken yet: pfad.alt, then pfad.alt.2, ...
QString freierSicherungsname(const QString& pfad) {
    const QString basis = pfad + QStringLiteral(".alt");
    QString name = basis;
    // exists() follows links and would call a dangling one free, hence the second test. With x.alt
    // and x.alt.2 taken, the loop ends at x.alt.3.
    for (int n = 2; QFileInfo(name).exists() || QFileInfo(name).isSymLink(); ++n)
        name = basis + QLatin1Char('.') + QString::number(n);
    return name;
}

// Converts the earlier-layout file at pfad. Whatever goes wrong leaves the
// file as it was: the original is copied aside first, and the new image goes
// to a file beside it that replaces the original only once it is complete.
void umwandeln(const QString& pfad, qint64 altGroesse, const Umwandler& umwandler) {
    QFile alt(pfad);
    if (!alt.open(QIODevice::ReadOnly)) return;
    const QByteArray bytes = alt.readAll();
    alt.close();
    // The file may have changed since it was measured; the converter is to see exactly altGroesse
    // bytes.
    if (bytes.size() != altGroesse) return;
    const auto neu = umwandler(
        {reinterpret_cast<const uint8_t*>(bytes.constData()), static_cast<size_t>(bytes.size())});
    // Tested before the copy is made, so a refused conversion leaves no .alt file behind.
    if (!neu) return;
    if (!QFile::copy(pfad, freierSicherungsname(pfad))) return;
    QSaveFile ziel(pfad);
    if (!ziel.open(QIODevice::WriteOnly)) return;
    const auto laenge = static_cast<qint64>(neu->size());
    // Returning before commit() makes QSaveFile discard its temporary file, and pfad keeps the old
    // content.
    if (ziel.write(reinterpret_cast<const char*>(neu->data()), laenge) != laenge) return;
    ziel.commit();
}

bool uebernehmen(const QString& pfad, qint64 altGroesse, qint64 neuGroesse,
                 const Umwandler& umwandler, const QString& frage) {
    const qint64 groesse = DateiGroesse(pfad);
    // A missing file also gives -1 and so ends the setup; call this only for a file that is there.
    if (groesse < 0) {
        plattform().dialoge->nachricht(QStringLiteral("Die Größe der Datei \"") + pfad +
                                       QStringLiteral("\" konnte nicht ermittelt werden. Die "
                                                      "Datei bleibt unverändert. Setup wird "
                                                      "jetzt beendet!"));
        return false;
    }
    if (groesse == altGroesse) {
        umwandeln(pfad, altGroesse, umwandler);
    } else if (groesse != neuGroesse) {
        // The file is removed only on "Ja"; with "Nein" it stays and the setup goes on.
        if (plattform().dialoge->bestaetigung(frage)) QFile::remove(pfad);
    }
    return true;
}

} // namespace

bool DatenUebernehmen(const QString& pfad) {
    return uebernehmen(pfad, kAltDatenGroesse, kDatenGroesse, DatenUmwandeln,
                       QStringLiteral("Daten konnten nicht übernommen werden! Soll die Datei "
                                      "jetzt gelöscht werden?"));
}

bool TarifeUebernehmen(const QString& pfad) {
    return uebernehmen(pfad, kAltTarifeGroesse, kTarifeGroesse, TarifeUmwandeln,
                       QStringLiteral("Tarife konnten nicht übernommen werden! Soll die Datei "
                                      "jetzt gelöscht werden?"));
}

} // namespace kk::setup
