/*
 * Prices connections by weekday, holiday and time of day, and checks the band rows a user types.
 * Verbindungskosten counts the billed minutes per band, jumping from one boundary to the next, and
 * turns the counts into money at the end. Weekdays are numbered from Monday as 0 throughout,
 * matching the bits in `tage`, and times of day are minutes with the end exclusive. ZeitenLesen
 * splits bands at midnight through abschnitte to find overlaps, while the pricing asks
 * HaeltUhrzeit; both must read a band that passes midnight in the same way.
 */
#include "Tageszeiten.h"

#include "Abrechnung.h"
#include "Bereinigung.h"
#include "DatumZeit.h"
#include "Texte.h"

#include <QDate>
#include <QDateTime>
#include <QRegularExpression>
#include <QTime>

#include <algorithm>
#include <climits>
#include <cmath>

namespace kk {

const std::array<const char*, kWochentage> kTagKuerzel = {"Mo", "Di", "Mi", "Do", "Fr", "Sa", "So"};

namespace {

constexpr long long kMsMinute = 60000;
constexpr long long kMsTag = 86400000;
constexpr int kMinutenTag = 1440;
constexpr int kSonntag = 6;

const std::array<const char*, kWochentage> kTagNamen = {
    "Montag", "Dienstag", "Mittwoch", "Donnerstag", "Freitag", "Samstag", "Sonntag"};

// Rounds towards minus infinity, where C++ division rounds towards zero. One millisecond before
// 1970 thus falls on day -1, not on day 0, and its time of day stays positive.
long long abrunden(long long a, long long b) {
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0);
}

QDate ostersonntag(int jahr) {
    // Gregorian computus (Meeus/Jones/Butcher).
    const int a = jahr % 19, b = jahr / 100, c = jahr % 100;
    const int d = b / 4, e = b % 4, f = (b + 8) / 25, g = (b - f + 1) / 3;
    const int h = (19 * a + b - d - g + 15) % 30;
    const int i = c / 4, k = c % 4;
    const int l = (32 + 2 * e + 2 * i - h - k) % 7;
    const int m = (a + 11 * h + 22 * l) / 451;
    // Month and day come from one number: 123 gives month 123 / 31 = 3 and day 123 % 31 + 1 = 31,
    // so 31 March.
    const int monat = (h + l - 7 * m + 114) / 31;
    const int tag = (h + l - 7 * m + 114) % 31 + 1;
    return QDate(jahr, monat, tag);
}

// The stretches of a day (minutes, end exclusive) that a band holds.
int abschnitte(const Zeitband& b, std::array<std::pair<int, int>, 2>& aus) {
    if (b.bis > b.von) {
        aus[0] = {b.von, b.bis};
        return 1;
    }
    // A band from 22:00 to 06:00 becomes 1320 to 1440 and 0 to 360. With equal times the two parts
    // make up the whole day.
    aus[0] = {b.von, kMinutenTag};
    // An end of 00:00 leaves nothing after midnight, so there is no second stretch.
    if (b.bis <= 0) return 1;
    aus[1] = {0, b.bis};
    return 2;
}

} // namespace

bool HaeltUhrzeit(const Zeitband& band, int minute) {
    if (band.bis > band.von) return minute >= band.von && minute < band.bis;
    // Past midnight either side suffices; with `von` equal to `bis` this is true for every minute.
    return minute >= band.von || minute < band.bis;
}

bool IstFeiertag(int jahr, int monat, int tag) {
    if ((monat == 1 && tag == 1) || (monat == 5 && tag == 1) ||
        (monat == 12 && (tag == 25 || tag == 26)))
        return true;
    // German Unity Day since 1990.
    if (monat == 10 && tag == 3 && jahr >= 1990) return true;
    // Easter falls between 22 March and 25 April, so the movable holidays lie between 20 March and
    // 14 June, and other months need no computus.
    if (monat < 3 || monat > 6) return false;
    const qint64 abstand = ostersonntag(jahr).daysTo(QDate(jahr, monat, tag));
    // Days from Easter Sunday: Good Friday, Easter Monday, Ascension and Whit Monday. With Easter
    // on 31 March they are 29 March, 1 April, 9 May and 20 May.
    return abstand == -2 || abstand == 1 || abstand == 39 || abstand == 50;
}

double Verbindungskosten(long long millisekunden, const TTarif& tarif, const TarifZeiten& zeiten,
                         double beginn, const QTimeZone& zone) {
    if (!zeiten.hatZeiten() || !zone.isValid()) return Verbindungskosten(millisekunden, tarif);
    const long long n = AbgerechneteMinuten(millisekunden);
    const auto& baender = zeiten.zeiten;
    // The slot after the last band counts the minutes that no band holds; they cost the tariff's
    // own price.
    const size_t eigener = baender.size();
    std::vector<long long> anzahl(eigener + 1, 0);

    const DatumZeit dz = dekodiereDatumZeit(beginn);
    const QDateTime start(QDate(dz.jahr, dz.monat, dz.tag),
                          QTime(dz.stunde, dz.minute, dz.sekunde, dz.milli), zone);
    // A start that gives no valid date-time cannot be placed in a band, so all its minutes go at
    // the tariff's price.
    if (n > 0 && !start.isValid()) anzahl[eigener] = n;
    if (n > 0 && start.isValid()) {
        const long long s0 = start.toMSecsSinceEpoch();
        const long long ende = s0 + n * kMsMinute;
        long long versatz =
            1000LL * zone.offsetFromUtc(QDateTime::fromMSecsSinceEpoch(s0, QTimeZone::utc()));
        // Starts one millisecond after the beginning, because a change exactly at s0 is already
        // part of `versatz`.
        const QTimeZone::OffsetDataList wechsel =
            zone.hasTransitions()
                ? zone.transitions(QDateTime::fromMSecsSinceEpoch(s0 + 1, QTimeZone::utc()),
                                   QDateTime::fromMSecsSinceEpoch(ende, QTimeZone::utc()))
                : QTimeZone::OffsetDataList{};

        // Within a stretch between two of these times of day, on one calendar
        // day and one UTC offset, every minute has the same band.
        std::vector<long long> grenzen;
        grenzen.reserve(2 * eigener + 1);
        for (const Zeitband& b : baender) {
            grenzen.push_back(b.von * kMsMinute);
            grenzen.push_back(b.bis * kMsMinute);
        }
        // The end of the day is always among the boundaries, so the upper_bound below finds one
        // later than any time of day.
        grenzen.push_back(kMsTag);
        std::sort(grenzen.begin(), grenzen.end());

        size_t w = 0;
        long long feiertagFuer = LLONG_MIN;
        bool feiertag = false;
        for (long long k = 0; k < n;) {
            const long long t = s0 + k * kMsMinute;
            // Applies the offset changes reached by now. `t` only grows, so `w` never has to go
            // back.
            while (w < static_cast<size_t>(wechsel.size()) &&
                   wechsel[static_cast<qsizetype>(w)].atUtc.toMSecsSinceEpoch() <= t) {
                versatz = 1000LL * wechsel[static_cast<qsizetype>(w)].offsetFromUtc;
                ++w;
            }
            const long long lokal = t + versatz;
            const long long tag = abrunden(lokal, kMsTag);
            const long long uhrzeit = lokal - tag * kMsTag;
            // Day 0 gives 3, Thursday. The second modulo keeps days before 1970 in 0..6: day -4
            // gives -1, then 6, Sunday.
            int wochentag = static_cast<int>(((tag + 3) % 7 + 7) % 7); // 1970-01-01: Thursday
            if (zeiten.feiertageWieSonntag) {
                // Looks the holiday up once per calendar day; the starting value LLONG_MIN matches
                // no day, so the first one is computed.
                if (tag != feiertagFuer) {
                    // 2440588 is the Julian day number of 1970-01-01, day 0 here.
                    const QDate d = QDate::fromJulianDay(tag + 2440588);
                    feiertag = IstFeiertag(d.year(), d.month(), d.day());
                    feiertagFuer = tag;
                }
                if (feiertag) wochentag = kSonntag;
            }
            const int minute = static_cast<int>(uhrzeit / kMsMinute);
            size_t band = eigener;
            // The first matching band wins. The weekday is that of the minute itself: a band for
            // Friday alone from 22:00 to 06:00 holds Friday's first six hours, not Saturday's.
            for (size_t i = 0; i < eigener; ++i)
                if ((baender[i].tage >> wochentag & 1) && HaeltUhrzeit(baender[i], minute)) {
                    band = i;
                    break;
                }
            const long long grenze = *std::upper_bound(grenzen.begin(), grenzen.end(), uhrzeit);
            // The next boundary as a UTC moment, using the present offset. That offset holds only
            // until the next change, so the stretch is cut there.
            long long bisUtc = tag * kMsTag + grenze - versatz;
            if (w < static_cast<size_t>(wechsel.size()))
                bisUtc =
                    std::min(bisUtc, wechsel[static_cast<qsizetype>(w)].atUtc.toMSecsSinceEpoch());
            // Counts the minute starts before the boundary, rounding up: at 17:58:30 with a
            // boundary at 18:00, 90 seconds give 2 minutes, those starting at 17:58:30 and
            // 17:59:30. At least 1 keeps the loop moving, and n - k keeps it within the billed
            // minutes.
            const long long minuten =
                std::min(std::max(1LL, (bisUtc - t + kMsMinute - 1) / kMsMinute), n - k);
            anzahl[band] += minuten;
            k += minuten;
        }
    }

    // Summed per distinct price, in band order and then the tariff's own, so
    // that a tariff whose bands never apply costs n × Preis exactly.
    auto preisVon = [&](size_t i) { return i < eigener ? baender[i].preis : tarif.Preis; };
    double pfennig = 0;
    for (size_t i = 0; i <= eigener; ++i) {
        const double p = preisVon(i);
        bool schonGezaehlt = false;
        // A price already met at a lower index had the minutes of this slot added there, so it is
        // skipped. Ten minutes in a band and five outside it, both at 4 Pf, are one product, 15 ×
        // 4.
        for (size_t j = 0; j < i && !schonGezaehlt; ++j)
            schonGezaehlt = preisVon(j) == p;
        if (schonGezaehlt) continue;
        long long minuten = 0;
        for (size_t j = i; j <= eigener; ++j)
            if (preisVon(j) == p) minuten += anzahl[j];
        if (minuten > 0) pfennig += static_cast<double>(minuten) * p;
    }
    // Rounds the minute prices to whole Pfennig, in the default rounding mode with halves to the
    // even number: 12.5 becomes 12. The dial-in charge is added after that and is not rounded.
    return std::nearbyint(pfennig) * 0.01 + tarif.Einwahl * 0.01;
}

std::optional<int> UhrzeitLesen(const QString& text, bool bisZulassen) {
    // Both parts need two digits, so "9:30" is refused; blanks around the text are allowed.
    static const QRegularExpression muster(QStringLiteral("^(\\d\\d):(\\d\\d)$"));
    const auto treffer = muster.match(text.trimmed());
    if (!treffer.hasMatch()) return std::nullopt;
    const int stunde = treffer.captured(1).toInt();
    const int minute = treffer.captured(2).toInt();
    if (minute > 59) return std::nullopt;
    // Must stand before the hour check, which refuses 24. "24:30" gets past this line and is
    // refused there.
    if (stunde == 24 && minute == 0 && bisZulassen) return kMinutenTag;
    if (stunde > 23) return std::nullopt;
    return stunde * 60 + minute;
}

// Also writes the end of the day: 1440 gives "24:00", and 65 gives "01:05".
QString UhrzeitText(int minuten) {
    return QStringLiteral("%1:%2")
        .arg(minuten / 60, 2, 10, QLatin1Char('0'))
        .arg(minuten % 60, 2, 10, QLatin1Char('0'));
}

std::optional<std::vector<Zeitband>> ZeitenLesen(const std::vector<ZeitbandEingabe>& zeilen,
                                                 ZeitbandFehler* fehler) {
    // Fills `fehler` if the caller wants it and yields the empty result, so that a refusal is a
    // single return and no partial list gets out.
    auto abweisen = [&](int zeile, int spalte, const QString& meldung) {
        if (fehler) *fehler = {zeile, spalte, meldung};
        return std::nullopt;
    };
    std::vector<Zeitband> baender;
    for (size_t z = 0; z < zeilen.size(); ++z) {
        const ZeitbandEingabe& e = zeilen[z];
        const int zeile = static_cast<int>(z);
        const QString nr = QString::number(zeile + 1);
        Zeitband b;
        // Drops the eighth bit, which stands for no weekday; a row with just that bit set counts
        // as having no day.
        b.tage = e.tage & 0x7f;
        b.weitere = e.weitere;
        if (b.tage == 0)
            return abweisen(zeile, 0,
                            QStringLiteral("In Zeile %1 ist kein Wochentag gewählt. Bitte wählen "
                                           "Sie mindestens einen Tag.")
                                .arg(nr));
        const auto von = UhrzeitLesen(e.von, false);
        if (!von)
            return abweisen(zeile, 1,
                            QStringLiteral("„%1“ bei „Von“ in Zeile %2 ist keine Uhrzeit. Bitte "
                                           "geben Sie sie als HH:MM ein, von 00:00 bis 23:59.")
                                .arg(e.von.trimmed(), nr));
        const auto bis = UhrzeitLesen(e.bis, true);
        if (!bis)
            return abweisen(zeile, 2,
                            QStringLiteral("„%1“ bei „Bis“ in Zeile %2 ist keine Uhrzeit. Bitte "
                                           "geben Sie sie als HH:MM ein, von 00:00 bis 24:00.")
                                .arg(e.bis.trimmed(), nr));
        b.von = *von;
        b.bis = *bis;
        const QString preisText = e.preis.trimmed();
        const auto preis = ZahlLesen(e.preis);
        // NaN compares false with everything and would pass both range checks below, so it has to
        // be caught here.
        if (!preis || !std::isfinite(*preis))
            return abweisen(zeile, 3,
                            QStringLiteral("Der Preis „%1“ in Zeile %2 ist keine Zahl. Bitte "
                                           "geben Sie einen Betrag in Pfennig ein.")
                                .arg(preisText, nr));
        if (*preis < 0)
            return abweisen(zeile, 3,
                            QStringLiteral("Der Preis „%1“ in Zeile %2 ist negativ. Bitte geben "
                                           "Sie einen Betrag von 0 oder mehr ein.")
                                .arg(preisText, nr));
        if (*preis > kMaxPfennig)
            return abweisen(zeile, 3,
                            QStringLiteral("Der Preis „%1“ in Zeile %2 ist zu groß. Erlaubt sind "
                                           "höchstens %3 %4.")
                                .arg(preisText, nr, ZahlText(kMaxPfennig), Kleingeldeinheit()));
        b.preis = *preis;

        std::array<std::pair<int, int>, 2> neu{}, alt{};
        const int nNeu = abschnitte(b, neu);
        // Compares with the accepted rows before this one, so each pair is checked once and the
        // message names the earlier row first.
        for (size_t v = 0; v < baender.size(); ++v) {
            const uint8_t gemeinsam = baender[v].tage & b.tage;
            if (!gemeinsam) continue;
            const int nAlt = abschnitte(baender[v], alt);
            for (int i = 0; i < nNeu; ++i)
                for (int j = 0; j < nAlt; ++j) {
                    const int anfang = std::max(neu[static_cast<size_t>(i)].first,
                                                alt[static_cast<size_t>(j)].first);
                    const int schluss = std::min(neu[static_cast<size_t>(i)].second,
                                                 alt[static_cast<size_t>(j)].second);
                    // Ends are exclusive, so bands that merely touch are accepted: 08:00 to 18:00
                    // and 18:00 to 22:00 give 1080 for both values.
                    if (anfang >= schluss) continue;
                    int tag = 0;
                    // Finds the first shared weekday for the message; `gemeinsam` is not 0 here,
                    // so the search ends.
                    while (!(gemeinsam >> tag & 1))
                        ++tag;
                    return abweisen(
                        zeile, 1,
                        QStringLiteral("Die Zeilen %1 und %2 überschneiden sich am %3 ab %4 "
                                       "Uhr. Jede Minute eines Tages darf nur in einer Zeile "
                                       "liegen.")
                            .arg(QString::number(v + 1), nr,
                                 QString::fromUtf8(kTagNamen[static_cast<size_t>(tag)]),
                                 UhrzeitText(anfang)));
                }
        }
        baender.push_back(b);
    }
    return baender;
}

} // namespace kk
