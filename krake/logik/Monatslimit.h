#pragma once
// A user's monthly limit: the 80 % and 100 % warnings, each told once per
// month, and the forecast to the month's end. Logic without windows.
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace kk {

// The thresholds already told, and for which month and limit.
struct LimitGemeldet {
    int jahr = 0;
    int monat = 0;    // 1..12; 0: nothing told yet
    double limit = 0; // DM, the limit they were told for
    int stufe = 0;    // highest threshold told: 0, 80 or 100

    bool operator==(const LimitGemeldet&) const = default;
};

struct LimitPruefung {
    LimitGemeldet gemeldet;  // what is told after this check
    std::vector<int> melden; // thresholds to tell now, lower first (80, 100)
};

// Checks the month's cost so far against the limit (DM; 0 or less: none).
// A threshold is reached when the cost in whole Pfennig is at least that
// share of the limit. Another month or another limit than the told ones
// starts afresh, so both thresholds can be told again.
LimitPruefung LimitPruefen(double limit, double kosten, int jahr, int monat,
                           const LimitGemeldet& bisher);

// "Kostenkrake: 80 % des Monatslimits erreicht (24 von 30 DM)"
QString LimitMeldung(int schwelle, double kosten, double limit);

// Where the warnings of one check go: the desktop's notification service,
// the tray icon's bubble, or a notice beside the main window.
enum class LimitWeg { Dienst, Symbol, Hinweis };

struct LimitAusgabe {
    LimitWeg weg = LimitWeg::Hinweis;
    QStringList meldungen; // one notification, bubble or notice each
    QList<bool> kritisch;  // per message: it tells the full limit
};

// The first way that exists: `symbol` says whether the icon's bubble would
// show its text to someone. The notification service keeps every message in
// its list, so it gets one per threshold. A bubble replaces the one before it
// at once and notices would open on top of each other, so there both
// thresholds of one check share one message, a line each. A message that
// tells 100 % is critical: the service keeps it until it is dismissed.
LimitAusgabe LimitAusgeben(const std::vector<int>& schwellen, double kosten, double limit,
                           bool dienst, bool symbol);

// The month's connection costs so far spread over the whole month: divided
// by the days elapsed (today counts), times the days of the month, plus the
// base fee; rounded to whole Pfennig.
double Hochrechnung(double kosten, int tag, int tageImMonat, double grundgebuehr);

// Reads the field "Monatslimit (DM)": empty or 0 means no limit (0), else a
// number in the form and range of a base fee. Nothing, with `meldung` set,
// when the text is refused.
std::optional<double> MonatslimitLesen(const QString& text, QString* meldung);

// The limit as the field shows it: empty for none.
QString MonatslimitText(double limit);

} // namespace kk
