#pragma once
// The archive in the running program: what start-up, the month change and a
// booking do with it. The archive is opened only where one of them needs it,
// so an ordinary start does not pay for it.
#include "Archiv.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

namespace kk {

using GebuehrNachName = std::function<std::optional<double>(const QString&)>;

// The base fee of the tariff of that name in `tarife`, where one has it.
GebuehrNachName GebuehrAus(const TTarife& tarife);

// The archive's path beside Daten.kkd.
QString ArchivPfadBei(const QString& datenPfad);

// The folder the archive and its side copies live in.
QString ArchivOrdner(const Archiv& archiv);

// Whether the archive is open and in use; where it is damaged, it is kept
// aside and rebuilt from its newest copy and `daten`'s slots, and what the
// user must be told is added to `meldungen`. Also runs the first import
// where it has not run.
bool ArchivBereit(Archiv& archiv, const TDaten& daten, double jetzt, const GebuehrNachName& gebuehr,
                  QStringList& meldungen);

// At start, before the month change: the first import where the archive
// file is new, and side copies left by an earlier month change taken in.
// Touches nothing where neither is due.
QStringList ArchivBeimStart(Archiv& archiv, const TDaten& daten, double jetzt,
                            const GebuehrNachName& gebuehr);

// The month change with the archive: a slot is cleared only where
// VorDemLeeren allows it; the archive is opened only for a slot that lists
// bookings. Returns Monatswechsel's answer; what the user must be told is
// added to `meldungen`; the users whose slot was cleared to `geleert`.
bool MonatswechselMitArchiv(Archiv& archiv, TDaten& daten, double jetzt, int angemeldet,
                            const GebuehrNachName& gebuehr, QStringList& meldungen,
                            std::vector<int>* geleert = nullptr);

// Whether the archive file exists and the month of `jetzt` has no copy of
// it yet; looks at file names only.
bool MonatskopieFaellig(const Archiv& archiv, double jetzt);

// The month's copy of the archive (ArchivKopieren) where it is due: once a
// month, after the month change, off the way to the main window. A damaged
// archive is rebuilt; what the user must be told is added to `meldungen`.
void MonatskopieAnlegen(Archiv& archiv, const TDaten& daten, double jetzt,
                        const GebuehrNachName& gebuehr, QStringList& meldungen);

// After the month change of start-up: each user's slot of this month that
// holds none of this month's bookings is filled again from the archive.
// A slot this start's month change cleared is left as it is. Whether any
// slot changed; what was restored is added to `meldungen`.
bool SlotsWiederherstellen(Archiv& archiv, TDaten& daten, double jetzt,
                           const GebuehrNachName& gebuehr, QStringList& meldungen,
                           const std::vector<int>& geleert = {});

// How many bookings go with user k: the archive's where it answers (every
// booking ever kept), else those the slots list. `archiv` may be none.
qint64 BuchungenDesBenutzers(Archiv* archiv, const TDaten& daten, int k, double jetzt,
                             const GebuehrNachName& gebuehr);

// The question before user k is removed, with how many bookings go.
QString BenutzerEntfernenFrage(const QString& name, qint64 buchungen);

} // namespace kk
