#pragma once
// The month view with the archive: a corrected booking shows its amount now
// and is marked, a cancelled one counts nothing; a slot that overflowed its
// 600 entries lists the archive's bookings beyond them as well.
#include "Archiv.h"
#include "Monatsbericht.h"

#include <QString>

#include <memory>
#include <optional>
#include <vector>

namespace kk {

// A copy of the slot with each listed entry's amount now (0 for a
// cancellation): what the month's tables hold. `korrekturen` per entry as
// ArchivSlotKorrekturen gives them.
std::unique_ptr<TMonat> KorrigierterSlot(const TMonat& slot,
                                         const std::vector<std::optional<Korrektur>>& korrekturen);

// The slot's report with each listed entry's correction applied (the
// amount now; a cancellation counts no money and no time), the corrected
// lines marked.
// `korrekturen` per entry as ArchivSlotKorrekturen gives them.
Monatsbericht KorrigierterBericht(const TMonat& slot,
                                  const std::vector<std::optional<Korrektur>>& korrekturen,
                                  const Eintragsvolumen& volumen = {});

// The mark after a corrected line: "    storniert: Testlauf" or
// "    geändert, gebucht 3,20 DM: doppelt gezählt".
QString Korrekturvermerk(const Korrektur& k, double gebucht);

// The entry of the slot a report line shows; -1 for a day line or none.
int EintragDerZeile(const TMonat& slot, const QString& zeile);

// An amount as typed ("3,20" or "3.20", DM); nothing when it is no amount
// the program could book.
std::optional<double> BetragAusEingabe(const QString& text);

// Records a correction of user `benutzer`'s entry `eintrag` in slot `slot`
// in the archive (the booking written there first where it lacks it).
Ergebnis BuchungKorrigieren(Archiv& archiv, const TDaten& daten, int benutzer, int slot,
                            int eintrag, const Korrektur& k);

// For a slot whose 600 entries are full: its bookings in the archive beyond
// them (of the year `jahr`), newest first, as lines of the report, under a
// heading. Empty where there are none or the archive cannot answer.
QStringList UeberzaehligeZeilen(Archiv& archiv, const TMonat& slot, int benutzer, int monat,
                                int jahr);

} // namespace kk
