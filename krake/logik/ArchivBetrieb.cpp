/*
 * Fits the archive into the program's course: start, month change, monthly copy, restoring slots
 * and counting a user's bookings. Work that needs it passes through ArchivBereit, which opens it,
 * rebuilds a damaged file or runs the first import. Where that fails, the functions go on without
 * the archive, and texts for the user collect in `meldungen`. The users cleared by
 * MonatswechselMitArchiv are meant for SlotsWiederherstellen, so the month change has to come
 * first.
 */
#include "ArchivBetrieb.h"

#include "ArchivMonatswechsel.h"
#include "ArchivSicherung.h"
#include "DatumZeit.h"
#include "Monat.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

#include <algorithm>

namespace kk {

// The returned function refers to `tarife` and holds no copy, so the tariffs must outlive it. The
// first tariff of that name counts; an empty or unknown name gives no fee.
GebuehrNachName GebuehrAus(const TTarife& tarife) {
    return [&tarife](const QString& name) -> std::optional<double> {
        if (name.isEmpty()) return std::nullopt;
        for (const TTarif& t : tarife.Tarife)
            if (QString::fromStdString(t.Name.text()) == name) return t.Grundgebuehr;
        return std::nullopt;
    };
}

QString ArchivPfadBei(const QString& datenPfad) {
    return QFileInfo(datenPfad).dir().filePath(QString::fromLatin1(kArchivName));
}

QString ArchivOrdner(const Archiv& archiv) {
    return QFileInfo(archiv.pfad()).absolutePath();
}

// True means that the archive is open and holds the bookings of `daten`, by an import or by a
// rebuild. May be called repeatedly, since the import is done once.
bool ArchivBereit(Archiv& archiv, const TDaten& daten, double jetzt, const GebuehrNachName& gebuehr,
                  QStringList& meldungen) {
    Ergebnis e = archiv.bereit();
    std::optional<bool> importiert;
    if (e.ok()) importiert = archiv.importiert();
    // Asked only after both calls, because damage may show at the first query and not yet on
    // opening.
    if (archiv.beschaedigt()) {
        Wiederaufbau w;
        const Ergebnis neu = ArchivWiederaufbauen(archiv, daten, jetzt, w);
        meldungen << (neu.ok() ? w.meldung
                               : QStringLiteral("Das Archiv der Buchungen ist beschädigt und "
                                                "konnte nicht neu aufgebaut werden: %1")
                                     .arg(neu.grund()));
        return neu.ok();
    }
    // Not known to be damaged, but without an answer: nothing is rebuilt, and no message is added.
    if (!importiert) return false;
    if (!*importiert && !archiv.ersterImport(daten, gebuehr).ok()) return false;
    return true;
}

QStringList ArchivBeimStart(Archiv& archiv, const TDaten& daten, double jetzt,
                            const GebuehrNachName& gebuehr) {
    QStringList meldungen;
    const QString ordner = ArchivOrdner(archiv);
    const bool neu = !QFileInfo::exists(archiv.pfad());
    bool kopien = false;
    // Names compared by hand: a name filter would build a regular expression
    // at every start.
    for (QDirIterator it(ordner, QDir::Files); !kopien && it.hasNext();) {
        const QString name = it.nextFileInfo().fileName();
        kopien =
            name.startsWith(QLatin1String("Buchungen-")) && name.endsWith(QLatin1String(".json"));
    }
    // At start the archive is opened only where there is work, to create it or to take in waiting
    // copies. Otherwise its first later use opens it.
    if (!neu && !kopien) return meldungen;
    if (!ArchivBereit(archiv, daten, jetzt, gebuehr, meldungen)) return meldungen;
    if (kopien) {
        const int n = SeitenkopienUebernehmen(archiv, ordner);
        if (n > 0)
            meldungen << QStringLiteral("%1 %2 aus den beim Monatswechsel gesicherten Kopien "
                                        "kamen ins Archiv.")
                             .arg(n)
                             .arg(n == 1 ? QStringLiteral("Buchung") : QStringLiteral("Buchungen"));
    }
    return meldungen;
}

bool MonatswechselMitArchiv(Archiv& archiv, TDaten& daten, double jetzt, int angemeldet,
                            const GebuehrNachName& gebuehr, QStringList& meldungen,
                            std::vector<int>* geleert) {
    bool gefragt = false;
    const auto gate = [&](int benutzer, int slot) {
        // The archive is opened only for a slot that lists bookings to check.
        if (!gefragt && daten.benutzer(benutzer).Monate.at(size_t(slot)).anzahlBelegt() > 0) {
            (void)ArchivBereit(archiv, daten, jetzt, gebuehr, meldungen);
            // Set whether or not the archive was ready, so that one month change tries at most
            // once and a failed rebuild is not reported again for each slot.
            gefragt = true;
        }
        // VorDemLeeren asks the archive itself and copies aside where it fails.
        const Leeren l = VorDemLeeren(archiv, ArchivOrdner(archiv), daten, benutzer, slot, jetzt);
        if (!l.meldung.isEmpty()) meldungen << l.meldung;
        // A user can be entered more than once if several slots are asked for;
        // SlotsWiederherstellen only searches the list, so that does no harm.
        if (l.erlaubt && geleert) geleert->push_back(benutzer);
        return l.erlaubt;
    };
    return Monatswechsel(daten, jetzt, angemeldet, gate);
}

// The copy's own file is the only record that it was made: as long as ArchivKopiePfad names a
// missing file for `jetzt`, the copy is due. Without an archive file there is nothing to copy.
bool MonatskopieFaellig(const Archiv& archiv, double jetzt) {
    return QFileInfo::exists(archiv.pfad()) &&
           !QFileInfo::exists(ArchivKopiePfad(archiv.pfad(), jetzt));
}

void MonatskopieAnlegen(Archiv& archiv, const TDaten& daten, double jetzt,
                        const GebuehrNachName& gebuehr, QStringList& meldungen) {
    // The test of the files comes first, so the archive is not opened when no copy is due.
    if (!MonatskopieFaellig(archiv, jetzt) ||
        !ArchivBereit(archiv, daten, jetzt, gebuehr, meldungen))
        return;
    if (const Ergebnis e = ArchivKopieren(archiv, jetzt); !e.ok()) {
        meldungen << e.grund();
        // A damaged archive is found by its check: rebuilt at once.
        if (archiv.beschaedigt()) ArchivBereit(archiv, daten, jetzt, gebuehr, meldungen);
    }
}

bool SlotsWiederherstellen(Archiv& archiv, TDaten& daten, double jetzt,
                           const GebuehrNachName& gebuehr, QStringList& meldungen,
                           const std::vector<int>& geleert) {
    // Tested before anything else because ArchivBereit would create a missing file, and a new
    // archive has nothing to restore.
    if (!QFileInfo::exists(archiv.pfad())) return false;
    const int monat = MonatVon(jetzt);
    bool geaendert = false;
    for (int i = 1; i <= daten.Anzahl && i <= static_cast<int>(kMaxBenutzer); ++i) {
        // Just cleared as an earlier year's: not to be filled again at once.
        if (std::find(geleert.begin(), geleert.end(), i) != geleert.end()) continue;
        const TMonat& slot = daten.benutzer(i).Monate.at(static_cast<size_t>(monat));
        bool leer = true; // of this month's bookings: the archive is asked only then
        // Only an entry dated up to `jetzt` makes the slot count as filled. With `jetzt` at
        // 45000.5, an entry at 45001 leaves it empty and one at 44999 does not.
        for (const TVerbindung& v : slot.belegt())
            leer = leer && v.Zeitpunkt > jetzt;
        if (!leer || !ArchivBereit(archiv, daten, jetzt, gebuehr, meldungen)) continue;
        const auto n = SlotWiederherstellen(archiv, daten, i, jetzt);
        // No answer and nothing restored are treated alike: no message, and no change reported to
        // the caller.
        if (!n || *n == 0) continue;
        geaendert = true;
        meldungen << WiederhergestelltText(daten, i, jetzt, *n);
    }
    return geaendert;
}

qint64 BuchungenDesBenutzers(Archiv* archiv, const TDaten& daten, int k, double jetzt,
                             const GebuehrNachName& gebuehr) {
    QStringList meldungen; // a rebuild is told at the next start as well
    if (archiv && ArchivBereit(*archiv, daten, jetzt, gebuehr, meldungen))
        if (const auto n = archiv->anzahlBuchungen(k)) return *n;
    // Without an answer from the archive the entries listed in the slots are counted. The number
    // can then be too low, as a full slot does not list its further bookings.
    qint64 n = 0;
    for (const TMonat& m : daten.benutzer(k).Monate)
        n += static_cast<qint64>(m.anzahlBelegt());
    return n;
}

QString BenutzerEntfernenFrage(const QString& name, qint64 buchungen) {
    const QString anzahl = buchungen == 0   ? QStringLiteral("Er hat keine Buchungen.")
                           : buchungen == 1 ? QStringLiteral("Seine eine Buchung geht verloren.")
                                            : QStringLiteral("Alle seine %1 Buchungen gehen "
                                                             "verloren, auch die im Archiv.")
                                                  .arg(buchungen);
    // Both texts are put in by one arg() call: with two calls in a row, a "%2" within the user's
    // name would be replaced as well.
    return QStringLiteral("Soll der Benutzer \"%1\" mit allen seinen Verbindungen gelöscht "
                          "werden? %2")
        .arg(name, anzahl);
}

} // namespace kk
