/*
 * Finds which thresholds of a monthly limit are newly reached, words the warnings and arranges
 * them for the way they are shown; it also computes the forecast and converts the limit field.
 * LimitPruefen keeps no memory of its own: the `gemeldet` it returns must come back as `bisher` at
 * the next check, or the same thresholds are told again.
 */
#include "Monatslimit.h"

#include "Bereinigung.h"
#include "TarifVerwaltung.h"
#include "Texte.h"

#include <algorithm>
#include <cmath>

namespace kk {

namespace {

// The order must stay ascending: the loop in LimitPruefen raises `stufe` as it goes, so with 100
// first, 80 would be skipped in the same check.
constexpr int kSchwellenProzent[] = {80, 100};

long long inPfennig(double dm) {
    return std::llround(dm * 100);
}

} // namespace

LimitPruefung LimitPruefen(double limit, double kosten, int jahr, int monat,
                           const LimitGemeldet& bisher) {
    LimitPruefung p{bisher, {}};
    // Testing for finite values first matters because llround has no defined result for NaN or
    // infinity. A limit that rounds to 0 Pfennig, such as 0.004 DM, counts as none, and the told
    // state is returned unchanged.
    if (!std::isfinite(limit) || !std::isfinite(kosten) || inPfennig(limit) <= 0) return p;
    LimitGemeldet& g = p.gemeldet;
    if (g.jahr != jahr || g.monat != monat || inPfennig(g.limit) != inPfennig(limit))
        g = LimitGemeldet{jahr, monat, limit, 0};
    // In whole Pfennig, so 80 % of 30 DM is reached at 24 DM and not a
    // rounding error later.
    const long long kostenPf = inPfennig(kosten);
    // Both sides are scaled by 100 to avoid a division: for 24 of 30 DM, 2400 * 100 equals 3000 *
    // 80, so 80 is told. A jump from 0 to 31 DM tells both thresholds at once.
    for (const int s : kSchwellenProzent)
        if (g.stufe < s && kostenPf * 100 >= inPfennig(limit) * s) {
            p.melden.push_back(s);
            g.stufe = s;
        }
    return p;
}

QString LimitMeldung(int schwelle, double kosten, double limit) {
    return QStringLiteral("Kostenkrake: %1 % des Monatslimits erreicht (%2 von %3)")
        .arg(schwelle)
        .arg(ZahlText(AufPfennig(kosten)), GeldText(limit));
}

LimitAusgabe LimitAusgeben(const std::vector<int>& schwellen, double kosten, double limit,
                           bool dienst, bool symbol) {
    LimitAusgabe a;
    a.weg = dienst ? LimitWeg::Dienst : symbol ? LimitWeg::Symbol : LimitWeg::Hinweis;
    QStringList texte;
    for (const int s : schwellen)
        texte << LimitMeldung(s, kosten, limit);
    if (a.weg == LimitWeg::Dienst) {
        a.meldungen = texte;
        // One flag per message, in the same order, since `meldungen` and `kritisch` are matched by
        // index.
        for (const int s : schwellen)
            a.kritisch << (s >= 100);
    } else if (!texte.isEmpty()) {
        // The joined message is critical as soon as one of its thresholds is, so 80 and 100
        // together give a single true.
        a.meldungen << texte.join(QLatin1Char('\n'));
        a.kritisch << std::any_of(schwellen.begin(), schwellen.end(),
                                  [](int s) { return s >= 100; });
    }
    return a;
}

double Hochrechnung(double kosten, int tag, int tageImMonat, double grundgebuehr) {
    if (tag < 1) tag = 1;
    // 10 DM by day 5 of a 30-day month with a fee of 20 DM gives 10 / 5 * 30 + 20 = 80 DM.
    return AufPfennig(kosten / tag * tageImMonat + grundgebuehr);
}

std::optional<double> MonatslimitLesen(const QString& text, QString* meldung) {
    // Blank text has to be caught before BetragLesen, as here it means no limit and not a missing
    // number.
    if (text.trimmed().isEmpty()) return 0.0;
    TarifFeldFehler fehler;
    const QString feld = NameMitEinheit(QStringLiteral("Monatslimit"));
    const auto wert = BetragLesen(text, feld, kMaxGrundgebuehr, Geldeinheit(), &fehler);
    if (wert) return *wert;
    // Only text that is not a number gets its own wording, which mentions leaving the field empty;
    // other refusals keep the message from BetragLesen.
    if (meldung)
        *meldung = fehler.art == TarifFeldFehler::Art::KeineZahl
                       ? QStringLiteral("Der Wert '%1' bei \"%2\" ist keine Zahl. Bitte geben Sie "
                                        "einen Betrag in %3 ein, zum Beispiel %4, oder lassen "
                                        "Sie das Feld leer für kein Limit.")
                             .arg(text.trimmed(), feld, Geldeinheit(), ZahlText(30.5))
                       : fehler.meldung;
    return std::nullopt;
}

QString MonatslimitText(double limit) {
    return limit > 0 ? ZahlText(limit) : QString();
}

} // namespace kk
