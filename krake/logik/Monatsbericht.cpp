/*
 * Turns a month slot into the lines of the account view. BerichtErstellen walks the slot once and
 * gathers lines, day sums and totals; the month line and the forecast then work from those totals
 * and not from the slot. The remaining functions build headings and frame the finished lines for
 * printing or saving.
 */
#include "Monatsbericht.h"

#include "DatumZeit.h"
#include "Monat.h"
#include "Monatslimit.h"
#include "Monatsspalten.h"
#include "Texte.h"

#include <QDate>

#include <cmath>
#include <cstdint>

namespace kk {

const QStringList& MonatsNamen() {
    static const QStringList namen{
        QStringLiteral("Januar"),  QStringLiteral("Februar"),  QStringLiteral("März"),
        QStringLiteral("April"),   QStringLiteral("Mai"),      QStringLiteral("Juni"),
        QStringLiteral("Juli"),    QStringLiteral("August"),   QStringLiteral("September"),
        QStringLiteral("Oktober"), QStringLiteral("November"), QStringLiteral("Dezember")};
    return namen;
}

double Tagessumme::wert() const {
    // Parsing the shown text keeps the number equal to the printed one; text that gives no finite
    // number counts as 0.
    const double w = betrag.toDouble();
    return std::isfinite(w) ? w : 0;
}

QString Tagessumme::zeile() const {
    return QStringLiteral("  Am %1.%2.: ").arg(tag).arg(monat) + MitEinheit(betrag);
}

Monatsbericht BerichtErstellen(const TMonat& monat, const Eintragsvolumen& volumen) {
    Monatsbericht b;
    uint16_t summierterTag = 0; // 0: no day yet
    double tagessumme = 0;
    int letzterTag = 0, letzterMonat = 0;
    // Names the day of the entry handled last, so it has to run before letzterTag and letzterMonat
    // move on. Prepending puts the line above that day's connections, which are already in the
    // list.
    const auto tageszeile = [&] {
        const Tagessumme t{letzterTag, letzterMonat, ZweiDezimalen(tagessumme)};
        b.tage.append(t);
        b.zeilen.prepend(t.zeile());
    };
    for (const TVerbindung& v : monat.Verbindungen) {
        if (v.frei()) break;
        const DatumZeit dz = dekodiereDatumZeit(v.Zeitpunkt);
        if (summierterTag == 0) {
            summierterTag = static_cast<uint16_t>(dz.tag);
        } else if (dz.tag > summierterTag) {
            // The finished day is closed before this entry is added. With costs 1 and 2 on the 3rd
            // and 4 on the 5th, the entry of the 5th first writes 3.00 for the 3rd, then the sum
            // restarts and becomes 4.
            tageszeile();
            summierterTag = static_cast<uint16_t>(dz.tag);
            tagessumme = 0;
        }
        tagessumme += v.Kosten;
        // The running count doubles as the entry's index into the volumes, so it must be read
        // before it is raised below.
        const std::optional<Volumen> vol = VolumenDesEintrags(volumen, b.verbindungen);
        b.zeilen.prepend(Verbindungszeile(v, vol));
        if (vol) {
            // The sum comes into being with the first entry that has a volume; a month without any
            // leaves it empty, and Monatszeile then omits the volume part.
            Volumen& summe = b.volumen ? *b.volumen : b.volumen.emplace();
            summe.runter += vol->runter;
            summe.hoch += vol->hoch;
        }
        b.kosten += v.Kosten;
        b.dauer += v.Dauer;
        ++b.verbindungen;
        letzterTag = dz.tag;
        letzterMonat = dz.monat;
    }
    // No later entry closes the last day, so it is done here. In an empty month the sum is still
    // 0, which prevents a line for day 0.
    if (tagessumme > 0) tageszeile();
    return b;
}

QString Monatszeile(const Monatsbericht& bericht, double grundgebuehr) {
    QString zeile = QStringLiteral("Im Monat: ") +
                    GeldText(MonatsbetragAus(bericht.kosten, grundgebuehr).gesamt) +
                    QStringLiteral(" - ") + ZeitText(bericht.dauer);
    if (bericht.volumen) zeile += Volumenstueck(*bericht.volumen);
    return zeile;
}

double Monatshochrechnung(const Monatsbericht& bericht, double grundgebuehr, double heute) {
    // Written as a negation so that a NaN cost also ends here.
    if (!(bericht.kosten > 0)) return 0;
    const DatumZeit dz = dekodiereDatumZeit(heute);
    // The costs go in without the base fee, because Hochrechnung adds the fee once, after
    // spreading them. QDate supplies the month's length, leap years included.
    return Hochrechnung(bericht.kosten, dz.tag, QDate(dz.jahr, dz.monat, 1).daysInMonth(),
                        grundgebuehr);
}

QString Hochrechnungszeile(const Monatsbericht& bericht, double grundgebuehr, double heute,
                           double limit) {
    if (!(bericht.kosten > 0)) return QString();
    const double wert = Monatshochrechnung(bericht, grundgebuehr, heute);
    QString zeile = QStringLiteral("Hochrechnung bis Monatsende: ") + GeldText(wert);
    if (limit > 0) zeile += QStringLiteral("    Limit: ") + GeldText(limit);
    return zeile;
}

int JahrDesMonats(double heute, int monat) {
    const DatumZeit dz = dekodiereDatumZeit(heute);
    // With today in March 2000, month 11 gives 1999, while months 1 to 3 give 2000.
    return dz.monat < monat ? dz.jahr - 1 : dz.jahr;
}

QString Ueberschrift(int monat, int jahr) {
    // value() returns an empty string for a month outside 1..12, where at() or [] would fail.
    return MonatsNamen().value(monat - 1) + QLatin1Char(' ') + QString::number(jahr);
}

QString Auftragsname(int monat, int jahr) {
    return MonatsNamen().value(monat - 1) + QString::number(jahr);
}

QString Druckkopf(const QString& benutzer, const QString& zeitraum) {
    return benutzer + QStringLiteral(" – ") + zeitraum;
}

QStringList Druckform(const QStringList& zeilen, const QString& ueberschrift) {
    QStringList form{QString(), ueberschrift, QString()};
    for (const QString& z : zeilen)
        form << QStringLiteral("  ") + z;
    return form;
}

QStringList Speicherform(const QStringList& zeilen, const QString& ueberschrift) {
    return QStringList{QString(), ueberschrift, QString()} + zeilen;
}

} // namespace kk
