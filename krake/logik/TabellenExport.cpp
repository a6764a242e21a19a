#include "TabellenExport.h"

#include "DatumZeit.h"
#include "Monat.h"
#include "MonatCsv.h"
#include "Ods.h"
#include "Rtf.h"
#include "Texte.h"

#include <QDir>
#include <QStringList>

#include <algorithm>

namespace kk {

namespace {

OdsZelle betrag(double dm) {
    return OdsWert(OdsArt::Betrag, dm,
                   ZweiDezimalen(dm).replace(QLatin1Char('.'), QLatin1Char(',')));
}

double ersterTag(int jahr, int monat) {
    DatumZeit dz;
    dz.jahr = jahr;
    dz.monat = monat;
    dz.tag = 1;
    return kodiereDatumZeit(dz);
}

} // namespace

std::optional<QByteArray> MonatAlsOds(const TMonat& monat, size_t hoechstens, double grundgebuehr,
                                      QString* grund) {
    OdsTabelle t;
    t.name = QStringLiteral("Verbindungen");
    t.kopf = {QStringLiteral("Datum"),       QStringLiteral("Uhrzeit"),
              QStringLiteral("Dauer"),       QStringLiteral("Dauer (Sekunden)"),
              QStringLiteral("Kosten (DM)"), QStringLiteral("Tarif")};
    double kosten = 0, dauer = 0;
    long long sekundenSumme = 0;
    for (const TVerbindung& v : monat.Verbindungen) {
        if (v.frei() || hoechstens-- == 0) break;
        const QStringList text = BuchungsFelder(v);
        const DatumZeit dz = dekodiereDatumZeit(v.Zeitpunkt);
        const long long sekunden = dauerInMillisekunden(v.Dauer) / 1000;
        const double uhrzeit = (dz.stunde * 3600.0 + dz.minute * 60 + dz.sekunde) / 86400.0;
        t.zeilen << QList<OdsZelle>{
            OdsWert(OdsArt::Datum, v.Zeitpunkt, text.at(0)),
            OdsWert(OdsArt::Uhrzeit, uhrzeit, text.at(1)),
            OdsWert(OdsArt::Dauer, v.Dauer, text.at(2)),
            OdsWert(OdsArt::Anzahl, static_cast<double>(sekunden), text.at(3)),
            // The stored amount, shown with two decimals as the list does.
            OdsWert(OdsArt::Betrag, v.Kosten, text.at(4)),
            OdsText(text.at(5)),
        };
        kosten += v.Kosten;
        dauer += v.Dauer;
        sekundenSumme += sekunden;
    }
    const int letzte = static_cast<int>(t.zeilen.size()) + 2; // the base fee's row
    // The month's columns by the one rule; every cell holds what it shows.
    const Monatsbetrag mb = MonatsbetragAus(kosten, grundgebuehr);
    t.zeilen << QList<OdsZelle>{
        OdsText(QStringLiteral("Grundgebühr")), {}, {}, {}, betrag(mb.grundgebuehr), {}};
    t.zeilen << QList<OdsZelle>{
        OdsText(QStringLiteral("Im Monat")),
        {},
        OdsFormel(OdsArt::Dauer, QStringLiteral("SUM(%1)").arg(OdsBereich(2, 2, letzte)), dauer,
                  ZeitText(dauer)),
        OdsFormel(OdsArt::Anzahl, QStringLiteral("SUM(%1)").arg(OdsBereich(3, 2, letzte)),
                  static_cast<double>(sekundenSumme), QString::number(sekundenSumme)),
        OdsFormel(OdsArt::Betrag, QStringLiteral("ROUND(SUM(%1);2)").arg(OdsBereich(4, 2, letzte)),
                  mb.gesamt, ZweiDezimalen(mb.gesamt).replace(QLatin1Char('.'), QLatin1Char(','))),
        {}};
    return OdsDokument(t, grund);
}

QByteArray JahrAlsCsv(const Jahresbericht& jahr) {
    const Jahrestabelle t = JahrTabelleErstellen(jahr, QStringLiteral(","));
    QString csv = QStringLiteral("\uFEFF") + t.kopf.join(QLatin1Char(';')) + QStringLiteral("\r\n");
    for (const QStringList& z : t.zeilen)
        csv += z.join(QLatin1Char(';')) + QStringLiteral("\r\n");
    return csv.toUtf8();
}

std::optional<QByteArray> JahrAlsOds(const Jahresbericht& jahr, QString* grund) {
    const Jahrestabelle texte = JahrTabelleErstellen(jahr, QStringLiteral(","));
    OdsTabelle t;
    t.name = QStringLiteral("Jahresübersicht");
    t.kopf = texte.kopf;
    const auto monatszeile = [&](const Jahresmonat& m, const QStringList& text) {
        QList<OdsZelle> z{OdsWert(OdsArt::MonatJahr, ersterTag(m.jahr, m.monat), text.at(0))};
        if (m.gezaehlt)
            z << OdsWert(OdsArt::Anzahl, static_cast<double>(m.verbindungen), text.at(1))
              << OdsWert(OdsArt::Dauer, m.dauer, text.at(2)) << betrag(m.verbindungskosten)
              << betrag(m.grundgebuehr) << betrag(m.gesamt);
        return z;
    };
    for (int i = 0; i < jahr.monate.size(); ++i)
        t.zeilen << monatszeile(jahr.monate.at(i), texte.zeilen.at(i));

    // Rows 2 to 13 hold the months; the closing rows are formulas over them.
    const int bis = static_cast<int>(jahr.monate.size()) + 1;
    const QStringList& summe = texte.zeilen.at(jahr.monate.size());
    const QStringList& schnitt = texte.zeilen.at(jahr.monate.size() + 1);
    const auto formel = [&](const QString& funktion, int spalte, OdsArt art, double wert,
                            const QString& gezeigt) {
        return OdsFormel(art, QStringLiteral("%1(%2)").arg(funktion, OdsBereich(spalte, 2, bis)),
                         wert, gezeigt);
    };
    t.zeilen << QList<OdsZelle>{
        OdsText(summe.at(0)),
        formel(QStringLiteral("SUM"), 1, OdsArt::Anzahl, static_cast<double>(jahr.verbindungen),
               summe.at(1)),
        formel(QStringLiteral("SUM"), 2, OdsArt::Dauer, jahr.dauer, summe.at(2)),
        formel(QStringLiteral("SUM"), 3, OdsArt::Betrag, jahr.verbindungskosten, summe.at(3)),
        formel(QStringLiteral("SUM"), 4, OdsArt::Betrag, jahr.grundgebuehr, summe.at(4)),
        formel(QStringLiteral("SUM"), 5, OdsArt::Betrag, jahr.gesamt, summe.at(5))};
    // Empty months have empty cells, which an average leaves out: the
    // average is over the months that count, as in the window, and holds
    // the Pfennig it shows.
    const auto gerundet = [&](int spalte, double wert, const QString& gezeigt) {
        return OdsFormel(OdsArt::Betrag,
                         QStringLiteral("ROUND(AVERAGE(%1);2)").arg(OdsBereich(spalte, 2, bis)),
                         wert, gezeigt);
    };
    if (jahr.mitBuchungen > 0)
        t.zeilen << QList<OdsZelle>{
            OdsText(schnitt.at(0)),
            formel(QStringLiteral("AVERAGE"), 1, OdsArt::Dezimal1, DurchschnittVerbindungen(jahr),
                   schnitt.at(1)),
            formel(QStringLiteral("AVERAGE"), 2, OdsArt::Dauer, DurchschnittDauer(jahr),
                   schnitt.at(2)),
            gerundet(3, DurchschnittPfennig(jahr.verbindungskosten, jahr.mitBuchungen),
                     schnitt.at(3)),
            gerundet(4, DurchschnittPfennig(jahr.grundgebuehr, jahr.mitBuchungen), schnitt.at(4)),
            gerundet(5, DurchschnittBetrag(jahr), schnitt.at(5))};
    else
        t.zeilen << QList<OdsZelle>{OdsText(schnitt.at(0))};
    if (jahr.teuerster >= 0) {
        const QStringList& text = texte.zeilen.at(jahr.monate.size() + 2);
        const int zeile = jahr.teuerster + 2;
        const Jahresmonat& m = jahr.monate.at(jahr.teuerster);
        const auto bezug = [&](int spalte, OdsArt art, double wert) {
            return OdsFormel(art, QStringLiteral("[.%1%2]").arg(QChar(u'A' + spalte)).arg(zeile),
                             wert, text.at(spalte));
        };
        t.zeilen << QList<OdsZelle>{OdsText(text.at(0)),
                                    bezug(1, OdsArt::Anzahl, static_cast<double>(m.verbindungen)),
                                    bezug(2, OdsArt::Dauer, m.dauer),
                                    bezug(3, OdsArt::Betrag, m.verbindungskosten),
                                    bezug(4, OdsArt::Betrag, m.grundgebuehr),
                                    bezug(5, OdsArt::Betrag, m.gesamt)};
    }
    return OdsDokument(t, grund);
}

std::optional<QString> TabelleSchreiben(const QString& pfad,
                                        const std::optional<QByteArray>& tabelle,
                                        const QString& grund) {
    if (tabelle) return ExportSchreiben(pfad, *tabelle);
    return QStringLiteral("Die Datei \"%1\" konnte nicht gespeichert werden.\n%2")
        .arg(QDir::toNativeSeparators(pfad), grund);
}

} // namespace kk
