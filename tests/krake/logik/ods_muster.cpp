// Writes a month and a year as OpenDocument tables into the folder given,
// with what a spreadsheet must read from them, for krake/ods_tabellen.test.sh.
#include "Jahresbericht.h"
#include "KontoTestHilfe.h"
#include "Monat.h"
#include "Monatsbericht.h"
#include "TabellenExport.h"
#include "Texte.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>

#include <cstdio>
#include <memory>

using namespace kk;
using namespace kk::test;

namespace {

bool ablegen(const QString& pfad, const QByteArray& inhalt) {
    QFile f(pfad);
    return f.open(QIODevice::WriteOnly) && f.write(inhalt) == inhalt.size();
}

// "Im Monat: 49,45 DM - 25:10:01" -> "49.45"
QString betragDer(const QString& monatszeile) {
    QString b = monatszeile.section(QLatin1Char(' '), 2, 2);
    b.replace(QLatin1Char(','), QLatin1Char('.'));
    return QString::number(b.toDouble(), 'f', 2);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    if (argc != 2) {
        std::fprintf(stderr, "Aufruf: ods_muster ORDNER\n");
        return 2;
    }
    const QDir ordner(QString::fromLocal8Bit(argv[1]));
    const double grundgebuehr = 9.9;
    const double heute = Zeitpunkt(2000, 3, 15, 12, 0, 0);

    auto b = std::make_unique<TBenutzer>();
    b->Monat = 3;
    const QString koeln = QStringLiteral("Köln");
    // Durations to the millisecond, as the monotonic clock books them:
    // their fractions add up to more than a second.
    const double s = 1.0 / 86400;
    SlotFuellen(b->Monate.at(3),
                {{koeln, Zeitpunkt(2000, 3, 5, 9, 15, 40), Minuten(25 * 60) + 0.7 * s, 43.59},
                 {QStringLiteral("Düsseldorf; \"Nacht\""), Zeitpunkt(2000, 3, 6, 0, 0, 0),
                  Minuten(10) + 0.6 * s, 0.73},
                 {koeln, Zeitpunkt(2000, 3, 7, 23, 59, 59), Minuten(1) + 0.4 * s, 1234.56}});
    SlotFuellen(b->Monate.at(4),
                {{koeln, Zeitpunkt(1999, 4, 2, 20, 0, 0), Minuten(30) + 0.8 * s, 1.5}});
    SlotFuellen(b->Monate.at(12),
                {{koeln, Zeitpunkt(1999, 12, 31, 23, 0, 0), Minuten(90) + 0.3 * s, 7.77}});
    // Four months whose averages lie on half a Pfennig.
    SlotFuellen(b->Monate.at(1), {{koeln, Zeitpunkt(2000, 1, 9, 8, 0, 0), Minuten(7), 2.03}});
    // Still May 1998: not this year's.
    SlotFuellen(b->Monate.at(5), {{koeln, Zeitpunkt(1998, 5, 2, 20, 0, 0), Minuten(30), 99}});

    const TMonat& maerz = b->Monate.at(3);
    QString grund;
    const auto monat = MonatAlsOds(maerz, kVerbindungenProMonat, grundgebuehr, &grund);
    const Jahresbericht jahr = JahrErstellen(*b, grundgebuehr, heute, 0);
    const auto jahrOds = JahrAlsOds(jahr, &grund);
    if (!monat || !jahrOds) {
        std::fprintf(stderr, "%s\n", qPrintable(grund));
        return 1;
    }

    // The month lines of the months with bookings, as the month view shows them.
    QJsonArray monate;
    for (const Jahresmonat& m : jahr.monate) {
        const QString zeile =
            m.gezaehlt ? Monatszeile(BerichtErstellen(b->Monate.at(static_cast<size_t>(m.monat))),
                                     grundgebuehr)
                       : QString();
        monate.append(zeile.isEmpty() ? QJsonValue() : QJsonValue(betragDer(zeile)));
    }
    // What the windows show: the month's list and line, the year's table.
    const Monatsbericht bericht = BerichtErstellen(maerz);
    QJsonArray dauern;
    for (const TVerbindung& v : maerz.belegt())
        dauern.append(ZeitText(v.Dauer));
    QJsonArray tabelle;
    for (const QStringList& zeile : JahrTabelleErstellen(jahr, QStringLiteral(".")).zeilen())
        tabelle.append(QJsonArray::fromStringList(zeile));
    const QJsonObject erwartet{
        {QStringLiteral("monatszeile"), betragDer(Monatszeile(bericht, grundgebuehr))},
        {QStringLiteral("monatsdauer"), ZeitText(bericht.dauer)},
        {QStringLiteral("grundgebuehr"),
         QString::number(MonatsbetragAus(maerz, grundgebuehr).grundgebuehr, 'f', 2)},
        {QStringLiteral("dauern"), dauern},
        {QStringLiteral("jahrestabelle"), tabelle},
        {QStringLiteral("monate"), monate},
        {QStringLiteral("jahressumme"), QString::number(jahr.gesamt, 'f', 2)},
        {QStringLiteral("tarif"), koeln},
    };
    if (!ablegen(ordner.filePath(QStringLiteral("monat.ods")), *monat) ||
        !ablegen(ordner.filePath(QStringLiteral("jahr.ods")), *jahrOds) ||
        !ablegen(ordner.filePath(QStringLiteral("erwartet.json")),
                 QJsonDocument(erwartet).toJson())) {
        std::fprintf(stderr, "Schreiben in %s fehlgeschlagen\n", argv[1]);
        return 1;
    }
    return 0;
}
