#include "Bereinigung.h"

#include "Monatsbericht.h"
#include "Texte.h"

#include <QLocale>

#include <cmath>

namespace kk {
namespace {

// "März", or "Monat 0" for the slot of users added since the last start.
QString monatsName(size_t m) {
    return m == 0 ? QStringLiteral("Monat 0") : MonatsNamen().at(static_cast<qsizetype>(m - 1));
}

QString zahlText(double wert) {
    if (std::isnan(wert)) return QStringLiteral("keine Zahl");
    if (std::isinf(wert))
        return wert > 0 ? QStringLiteral("unendlich") : QStringLiteral("minus unendlich");
    return QLocale().toString(wert, 'g', 6);
}

// Sets a damaged field to 0 and names it.
void nullen(double& feld, const QString& wo, const QString& was, QStringList& schaeden) {
    schaeden << QStringLiteral("%1: %2 war %3, ist jetzt 0").arg(wo, was, zahlText(feld));
    feld = 0;
}

void monatBereinigen(TMonat& monat, const QString& wo, QStringList& schaeden) {
    double dauer = 0, kosten = 0;
    bool gelistet = true; // before the first free booking
    int nr = 0;
    for (TVerbindung& v : monat.Verbindungen) {
        ++nr;
        gelistet = gelistet && !v.frei();
        // Past the list's end nobody sees a booking: it is mended silently,
        // for the day a booking before it makes it part of the list.
        QStringList ungesehen;
        QStringList& hier = gelistet ? schaeden : ungesehen;
        const auto nullenHier = [&](double& feld, const QString& was) {
            nullen(feld, QStringLiteral("%1, Verbindung %2").arg(wo).arg(nr), was, hier);
        };
        if (!std::isfinite(v.Zeitpunkt)) nullenHier(v.Zeitpunkt, QStringLiteral("Zeitpunkt"));
        if (!std::isfinite(v.Dauer) || v.Dauer < 0 || v.Dauer > kMaxDauerTage)
            nullenHier(v.Dauer, QStringLiteral("Dauer (Tage)"));
        if (!std::isfinite(v.Kosten) || v.Kosten > kMaxKostenDM)
            nullenHier(v.Kosten, NameMitEinheit(QStringLiteral("Kosten")));
        if (gelistet) {
            dauer += v.Dauer;
            kosten += v.Kosten;
        }
    }
    // Sums that cannot be right are rebuilt from the listed bookings; that is
    // all that is known of them.
    if (!std::isfinite(monat.Gesamtdauer) || monat.Gesamtdauer < 0) monat.Gesamtdauer = dauer;
    if (!std::isfinite(monat.Gesamtkosten)) {
        // Bookings each within their limits can still add up past what a
        // double holds (refunds have no lower limit): then nothing is known.
        if (std::isfinite(kosten))
            monat.Gesamtkosten = kosten;
        else
            nullen(monat.Gesamtkosten, wo, NameMitEinheit(QStringLiteral("Gesamtkosten")),
                   schaeden);
    }
}

} // namespace

QStringList DatenBereinigen(TDaten& daten) {
    QStringList schaeden;
    if (daten.Anzahl > kMaxBenutzer) daten.Anzahl = kMaxBenutzer;
    if (daten.Anzahl > 0 && (daten.Startbenutzer < 1 || daten.Startbenutzer > daten.Anzahl))
        daten.Startbenutzer = 1;
    for (size_t i = 0; i < kMaxBenutzer; ++i) {
        TBenutzer& b = daten.Benutzer[i];
        if (b.Tarif > kMaxTarife) b.Tarif = 0;
        // The month change decides by the bookings' dates.
        if (b.Monat > 12) b.Monat = 0;
        for (size_t m = 0; m < b.Monate.size(); ++m)
            monatBereinigen(b.Monate[m],
                            QStringLiteral("Benutzer „%1“, %2")
                                .arg(QString::fromStdString(b.Name.text()), monatsName(m)),
                            schaeden);
    }
    if (daten.ImVordergrund != 0 && daten.ImVordergrund != 3) daten.ImVordergrund = 0;
    return schaeden;
}

QStringList TarifeBereinigen(TTarife& tarife) {
    QStringList schaeden;
    for (size_t i = 0; i < kMaxTarife; ++i) {
        TTarif& t = tarife.Tarife[i];
        const QString wo =
            QStringLiteral("Tarif %1 „%2“").arg(i + 1).arg(QString::fromStdString(t.Name.text()));
        const auto pruefen = [&](double& feld, double max, const QString& was) {
            if (!std::isfinite(feld) || feld < 0 || feld > max) nullen(feld, wo, was, schaeden);
        };
        pruefen(t.Preis, kMaxPfennig,
                NameMitEinheit(QStringLiteral("Preis / Minute"), Kleingeldeinheit()));
        pruefen(t.Einwahl, kMaxPfennig,
                NameMitEinheit(QStringLiteral("Einwahlgebühr"), Kleingeldeinheit()));
        pruefen(t.Grundgebuehr, kMaxGrundgebuehr, NameMitEinheit(QStringLiteral("Grundgebühr")));
    }
    return schaeden;
}

} // namespace kk
