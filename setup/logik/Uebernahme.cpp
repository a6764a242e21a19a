/*
 * Sorts a data file by its byte length alone: the earlier layout's length leads to conversion, the
 * current length leaves the file as it is, and with another length the user decides whether it is
 * deleted. Both public takeover functions feed one shared routine with their two sizes, their
 * converter and their question. Kept originals collect in the caller's list, so one list can run
 * through several calls and then be turned into a closing paragraph for the user.
 */
#include "Uebernahme.h"

#include "Datei.h"
#include "Records.h"
#include "Seams.h"
#include "Umwandlung.h"

#include <QFile>

#include <functional>

namespace kk::setup {

// The file is really opened, so one that exists but may not be read gives -1 just like a missing
// one.
qint64 DateiGroesse(const QString& pfad) {
    QFile f(pfad);
    if (!f.open(QIODevice::ReadOnly)) return -1;
    return f.size();
}

namespace {

using Umwandler = std::function<std::optional<std::vector<uint8_t>>(std::span<const uint8_t>)>;

// Converts the earlier-layout file at pfad and returns where its original is
// kept; empty when it was not converted. Whatever goes wrong leaves the file
// as it was: the original is copied aside first, and the new image goes to a
// file beside it that replaces the original only once it is complete.
QString umwandeln(const QString& pfad, qint64 altGroesse, const Umwandler& umwandler) {
    QFile alt(pfad);
    if (!alt.open(QIODevice::ReadOnly)) return {};
    const QByteArray bytes = alt.readAll();
    alt.close();
    // The length was taken through an earlier open. A file that changed since then, or a read that
    // came up short, is left alone here.
    if (bytes.size() != altGroesse) return {};
    const auto neu = umwandler(
        {reinterpret_cast<const uint8_t*>(bytes.constData()), static_cast<size_t>(bytes.size())});
    if (!neu) return {};
    // Without a kept copy the work stops before pfad has been written to.
    const QString kopie = KopieBehalten(pfad, QStringLiteral(".alt"));
    if (kopie.isEmpty()) return {};
    const QByteArray inhalt(reinterpret_cast<const char*>(neu->data()),
                            static_cast<qsizetype>(neu->size()));
    if (!DateiErsetzen(pfad, inhalt).ok()) return {};
    return kopie;
}

// A false result comes only from an unknown size. A conversion that did not happen adds nothing to
// the list and still returns true, as does either answer to the question.
bool uebernehmen(const QString& pfad, qint64 altGroesse, qint64 neuGroesse,
                 const Umwandler& umwandler, const QString& frage, QStringList* aufbewahrt) {
    QStringList keine;
    // Bound to a local list when the caller passes null, so the code below needs no null checks.
    QStringList& kopien = aufbewahrt ? *aufbewahrt : keine;
    const qint64 groesse = DateiGroesse(pfad);
    if (groesse < 0) {
        plattform().dialoge->nachricht(QStringLiteral("Die Größe der Datei \"") + pfad +
                                       QStringLiteral("\" konnte nicht ermittelt werden. Die "
                                                      "Datei bleibt unverändert. Setup wird "
                                                      "jetzt beendet!") +
                                       AufbewahrtHinweis(kopien));
        return false;
    }
    // For accounts, 686624 bytes means conversion. A file of neuGroesse matches neither branch and
    // passes untouched.
    if (groesse == altGroesse) {
        const QString kopie = umwandeln(pfad, altGroesse, umwandler);
        if (!kopie.isEmpty()) kopien << kopie;
    } else if (groesse != neuGroesse) {
        if (plattform().dialoge->bestaetigung(frage)) QFile::remove(pfad);
    }
    return true;
}

} // namespace

bool DatenUebernehmen(const QString& pfad, QStringList* aufbewahrt) {
    return uebernehmen(pfad, kAltDatenGroesse, kDatenGroesse, DatenUmwandeln,
                       QStringLiteral("Daten konnten nicht übernommen werden! Soll die Datei "
                                      "jetzt gelöscht werden?"),
                       aufbewahrt);
}

bool TarifeUebernehmen(const QString& pfad, QStringList* aufbewahrt) {
    return uebernehmen(pfad, kAltTarifeGroesse, kTarifeGroesse, TarifeUmwandeln,
                       QStringLiteral("Tarife konnten nicht übernommen werden! Soll die Datei "
                                      "jetzt gelöscht werden?"),
                       aufbewahrt);
}

// The text starts with a blank line so that it can be appended straight to a message. Two copies
// give the plural sentence and then one path per line.
QString AufbewahrtHinweis(const QStringList& aufbewahrt) {
    if (aufbewahrt.isEmpty()) return {};
    const QString satz =
        aufbewahrt.size() == 1
            ? QStringLiteral("Die Datei der früheren Fassung wurde umgewandelt. Das Original "
                             "bleibt aufbewahrt als:")
            : QStringLiteral("Die Dateien der früheren Fassung wurden umgewandelt. Die "
                             "Originale bleiben aufbewahrt als:");
    return QStringLiteral("\n\n") + satz + QLatin1Char('\n') + aufbewahrt.join(QLatin1Char('\n'));
}

} // namespace kk::setup
