/*
 * Turns numbers, money, durations, dates and data volumes into text and reads typed numbers back.
 * ZahlText and Festkomma both work on the decimal digits from zerlege, so places and rounding are
 * settled on a string and not in binary arithmetic. ZahlText and ZahlLesen ask the default locale
 * for the separator at each call, so GebietsschemaFestlegen has to run before them to have an
 * effect; Festkomma is given its mark, and BytesText has a fixed comma.
 */
#include "Texte.h"

#include "DatumZeit.h"

#include <QDate>
#include <QLocale>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <string>

namespace kk {
namespace {

// A finite non-zero value as 0.d1d2...dn × 10^exponent, n ≤ 15, no trailing zeros.
struct Dezimal {
    bool negativ = false;
    std::string ziffern;
    int exponent = 0;
};

// Needs a finite non-zero value: "inf" and "nan" have no exponent to split off, so callers deal
// with them first. 12.5 prints as 1.25000000000000e+01 and becomes the digits "125" with exponent
// 2, that is 0.125 × 10^2.
Dezimal zerlege(double wert) {
    Dezimal d;
    char puffer[40];
    std::snprintf(puffer, sizeof puffer, "%.14e", wert);
    std::string s(puffer);
    if (s[0] == '-') {
        d.negativ = true;
        s.erase(0, 1);
    }
    const auto e = s.find('e');
    // Position 1 holds the decimal mark and is skipped unseen, so a C locale with a comma does no
    // harm.
    d.ziffern = s.substr(0, 1) + s.substr(2, e - 2);
    // One more than printed, because the digits are read as 0.d1d2 and not as d1.d2.
    d.exponent = std::stoi(s.substr(e + 1)) + 1;
    while (d.ziffern.size() > 1 && d.ziffern.back() == '0')
        d.ziffern.pop_back();
    return d;
}

QString dezimalzeichen() {
    return QLocale().decimalPoint();
}

} // namespace

QString ZahlText(double wert) {
    if (std::isnan(wert)) return QStringLiteral("NAN");
    if (std::isinf(wert)) return wert > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
    if (wert == 0) return QStringLiteral("0");
    const Dezimal d = zerlege(wert);
    std::string out = d.negativ ? "-" : "";
    const std::string sep = dezimalzeichen().toStdString();
    const double betrag = std::fabs(wert);
    // The upper bound is tested on the rounded exponent: 999999999999999.9 rounds to 1e15 at 15
    // digits and so appears as "1E15".
    if (d.exponent > 15 || betrag < 0.00001) {
        out += d.ziffern.substr(0, 1);
        if (d.ziffern.size() > 1) out += sep + d.ziffern.substr(1);
        out += 'E';
        out += std::to_string(d.exponent - 1);
    } else if (d.exponent <= 0) {
        out += '0';
        out += sep;
        // 0.00125 has the digits "125" and exponent -2, so two zeros follow the separator.
        out.append(static_cast<size_t>(-d.exponent), '0');
        out += d.ziffern;
    } else {
        const auto ganz = static_cast<size_t>(d.exponent);
        if (d.ziffern.size() <= ganz) {
            // Trailing zeros were stripped and are put back here: 1200 is "12" with exponent 4.
            out += d.ziffern + std::string(ganz - d.ziffern.size(), '0');
        } else {
            out += d.ziffern.substr(0, ganz) + sep + d.ziffern.substr(ganz);
        }
    }
    return QString::fromStdString(out);
}

QString Geldeinheit() {
    return QStringLiteral("DM");
}

QString Kleingeldeinheit() {
    return QStringLiteral("Pf");
}

QString MitEinheit(const QString& betrag) {
    return betrag + QLatin1Char(' ') + Geldeinheit();
}

QString GeldText(double dm) {
    return MitEinheit(ZahlText(dm));
}

QString NameMitEinheit(const QString& name, const QString& einheit) {
    return name + QStringLiteral(" (") + einheit + QLatin1Char(')');
}

double AufPfennig(double dm) {
    // nearbyint follows the current rounding mode, by default halves to even: 0.125 DM gives 12.5,
    // then 12, then 0.12.
    return std::nearbyint(dm * 100) * 0.01;
}

QString ZeitText(double tage) {
    long long ms = dauerInMillisekunden(tage);
    const bool negativ = ms < 0;
    // The sign is taken off first, since % on a negative number would give negative minutes and
    // seconds. Parts of a second are cut, not rounded.
    if (negativ) ms = -ms;
    const long long sekunden = ms / 1000;
    return QStringLiteral("%1%2:%3:%4")
        .arg(negativ ? QStringLiteral("-") : QString())
        .arg(sekunden / 3600, 2, 10, QLatin1Char('0'))
        .arg(sekunden / 60 % 60, 2, 10, QLatin1Char('0'))
        .arg(sekunden % 60, 2, 10, QLatin1Char('0'));
}

void GebietsschemaFestlegen() {
    // A default-constructed QLocale picks up the new default, which is why the other functions
    // create theirs at each call.
    if (QLocale().language() == QLocale::C)
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
}

QString KurzesDatumsformat() {
    QString format = QLocale().dateFormat(QLocale::ShortFormat);
    // Without this test both halves of an existing "yyyy" would be doubled.
    if (!format.contains(QLatin1String("yyyy")))
        format.replace(QLatin1String("yy"), QLatin1String("yyyy"));
    return format;
}

QString DatumZeitText(double wert) {
    const DatumZeit dz = dekodiereDatumZeit(wert);
    QString text = QLocale().toString(QDate(dz.jahr, dz.monat, dz.tag), KurzesDatumsformat());
    if (dz.stunde != 0 || dz.minute != 0 || dz.sekunde != 0)
        text += QStringLiteral(" %1:%2:%3")
                    .arg(dz.stunde, 2, 10, QLatin1Char('0'))
                    .arg(dz.minute, 2, 10, QLatin1Char('0'))
                    .arg(dz.sekunde, 2, 10, QLatin1Char('0'));
    return text;
}

QString Festkomma(double wert, int stellen, const QString& dezimal) {
    stellen = std::clamp(stellen, 0, 15);
    if (!std::isfinite(wert)) return ZahlText(wert);
    const auto nullen = static_cast<size_t>(stellen);
    // Zero has no leading digit for zerlege and is written directly.
    if (wert == 0)
        return stellen == 0 ? QStringLiteral("0")
                            : QStringLiteral("0") + dezimal + QString(stellen, QLatin1Char('0'));
    const Dezimal d = zerlege(wert);
    // Digits of the integer part and the decimals, rounded half away from zero.
    const int anzahl = d.exponent + stellen;
    std::string ziffern;
    if (anzahl < 0) {
        ziffern.assign(1, '0');
    } else {
        ziffern =
            d.ziffern.substr(0, std::min<size_t>(d.ziffern.size(), static_cast<size_t>(anzahl)));
        ziffern += std::string(static_cast<size_t>(anzahl) - ziffern.size(), '0');
        const bool aufrunden = static_cast<size_t>(anzahl) < d.ziffern.size() &&
                               d.ziffern[static_cast<size_t>(anzahl)] >= '5';
        if (aufrunden) {
            int i = static_cast<int>(ziffern.size()) - 1;
            // The carry runs left through the nines: 9.996 with two decimals keeps "999", turns it
            // into "000" and gets a 1 in front, giving 10.00.
            while (i >= 0 && ziffern[static_cast<size_t>(i)] == '9')
                ziffern[static_cast<size_t>(i--)] = '0';
            if (i < 0)
                ziffern.insert(ziffern.begin(), '1');
            else
                ++ziffern[static_cast<size_t>(i)];
        }
        if (ziffern.empty()) ziffern.push_back('0');
    }
    // Pads on the left so that at least one digit stands before the mark: "1" with two decimals
    // becomes "001", that is 0.01.
    if (ziffern.size() < nullen + 1)
        ziffern.insert(ziffern.begin(), nullen + 1 - ziffern.size(), '0');
    // A value rounded to zero loses its minus: -0.001 shows as 0.00.
    const bool nullwert = ziffern.find_first_not_of('0') == std::string::npos;
    QString out = (d.negativ && !nullwert) ? QStringLiteral("-") : QString();
    out += QString::fromStdString(ziffern.substr(0, ziffern.size() - nullen));
    if (stellen > 0)
        out += dezimal + QString::fromStdString(ziffern.substr(ziffern.size() - nullen));
    return out;
}

QString ZweiDezimalen(double wert) {
    return Festkomma(wert, 2, QStringLiteral("."));
}

QString BytesText(quint64 bytes) {
    constexpr quint64 kKilo = 1024;
    if (bytes < kKilo) return QString::number(bytes) + QStringLiteral(" B");
    static const char* const einheiten[] = {"KB", "MB", "GB"};
    quint64 einheit = kKilo;
    // Whole units and remainder are scaled separately: 1536 bytes give 10 + (5120 + 512) / 1024 =
    // 15 tenths, "1,5 KB". The last unit takes any size, which ends the loop.
    for (size_t i = 0;; ++i, einheit *= kKilo) {
        // Tenths, halves up, without overflow for any 64-bit count.
        const quint64 zehntel =
            bytes / einheit * 10 + ((bytes % einheit) * 10 + einheit / 2) / einheit;
        // 1023,96 KB reads as 1,0 MB, not as 1024,0 KB.
        if (zehntel < kKilo * 10 || i + 1 == std::size(einheiten))
            return QStringLiteral("%1,%2 %3")
                .arg(zehntel / 10)
                .arg(zehntel % 10)
                .arg(QLatin1String(einheiten[i]));
    }
}

QString VolumenText(const Volumen& v) {
    return QStringLiteral("↓ ") + BytesText(v.runter) + QStringLiteral(" ↑ ") + BytesText(v.hoch);
}

std::optional<double> ZahlLesen(const QString& text) {
    const QString sep = QRegularExpression::escape(dezimalzeichen());
    // The compiled pattern is kept per thread and rebuilt when the separator changes, so no lock
    // is needed.
    static thread_local QString letzterSep;
    static thread_local QRegularExpression muster;
    if (letzterSep != sep) {
        letzterSep = sep;
        muster = QRegularExpression(
            QStringLiteral("^\\s*([+-]?)(\\d*)(?:%1(\\d*))?(?:[eE]([+-]?\\d+))?\\s*$").arg(sep));
    }
    const auto treffer = muster.match(text);
    if (!treffer.hasMatch()) return std::nullopt;
    const QString ganz = treffer.captured(2);
    const QString bruch = treffer.captured(3);
    // The pattern lets both digit groups be empty so that ",5" and "5," match; a lone separator or
    // "e5" is refused here.
    if (ganz.isEmpty() && bruch.isEmpty()) return std::nullopt;
    QString c = treffer.captured(1) + (ganz.isEmpty() ? QStringLiteral("0") : ganz);
    if (!bruch.isEmpty()) c += QLatin1Char('.') + bruch;
    if (treffer.capturedLength(4) > 0) c += QLatin1Char('e') + treffer.captured(4);
    bool ok = false;
    const double wert = c.toDouble(&ok);
    // An exponent too large for a double, as in "1e999", counts as unreadable.
    if (!ok || !std::isfinite(wert)) return std::nullopt;
    return wert;
}

} // namespace kk
