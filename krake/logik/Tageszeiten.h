#pragma once
// Prices by time of day, weekday and holiday: the bands of a tariff, the
// charging rule that walks a connection through them, and the reading of the
// band table as the user types it.
#include "Records.h"

#include <QJsonObject>
#include <QString>
#include <QTimeZone>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace kk {

// Weekdays as bits, Monday first, as the file and the dialog name them.
constexpr int kWochentage = 7;
extern const std::array<const char*, kWochentage> kTagKuerzel; // "Mo" … "So"

struct Zeitband {
    uint8_t tage = 0;    // bit 0 Monday … bit 6 Sunday
    int von = 0;         // minutes after midnight, 0..1439
    int bis = 0;         // 1..1440; not after `von`: runs past midnight
    double preis = 0;    // Pf per minute
    QJsonObject weitere; // keys of the file that the program does not know
};

struct TarifZeiten {
    bool feiertageWieSonntag = false;
    std::vector<Zeitband> zeiten;
    QJsonObject weitere;
    bool hatZeiten() const { return !zeiten.empty(); }
};

// The bands of all 99 slots, as the program keeps them in memory.
struct TarifzeitenTabelle {
    std::array<TarifZeiten, kMaxTarife> tarife{}; // index 0 is tariff 1
    QJsonObject weitere;
    TarifZeiten& zu(int nr) { return tarife.at(static_cast<size_t>(nr - 1)); }
    const TarifZeiten& zu(int nr) const { return tarife.at(static_cast<size_t>(nr - 1)); }
};

// Whether the band holds minute `minute` (0..1439) of a day, weekday aside.
bool HaeltUhrzeit(const Zeitband& band, int minute);

// Nationwide German public holiday (Neujahr, Karfreitag, Ostermontag, 1. Mai,
// Christi Himmelfahrt, Pfingstmontag, 3. Oktober, both Christmas days).
bool IstFeiertag(int jahr, int monat, int tag);

// Cost in DM of a connection that began at the local date-time `beginn` and
// has lasted `millisekunden` on the monotonic clock. Minute k is priced at the
// moment beginn + k minutes in `zone`; the minute prices are summed per
// distinct price in band order, then the tariff's own. Without bands the
// result is Verbindungskosten(millisekunden, tarif), to the bit.
double Verbindungskosten(long long millisekunden, const TTarif& tarif, const TarifZeiten& zeiten,
                         double beginn, const QTimeZone& zone);

// One row of the band table as typed.
struct ZeitbandEingabe {
    uint8_t tage = 0;
    QString von;
    QString bis;
    QString preis;
    QJsonObject weitere;
};

struct ZeitbandFehler {
    int zeile = 0;  // counted from 0
    int spalte = 0; // 0 weekdays, 1 von, 2 bis, 3 preis
    QString meldung;
};

// "HH:mm" as minutes after midnight; "24:00" only where `bisZulassen`.
std::optional<int> UhrzeitLesen(const QString& text, bool bisZulassen);
QString UhrzeitText(int minuten);

// Reads the rows; nothing when a row is refused (no weekday, a time that is
// not HH:mm, a price that is not a number from 0 up to kMaxPfennig, two bands
// that overlap on a weekday), with `fehler` naming the first.
std::optional<std::vector<Zeitband>> ZeitenLesen(const std::vector<ZeitbandEingabe>& zeilen,
                                                 ZeitbandFehler* fehler);

} // namespace kk
