/*
 * Builds the month and year tables as typed cells and hands them to the ODS or CSV writer. Each
 * formula cell also carries a result computed here, so formula range and C++ sum must cover the
 * same rows. Rows are appended strictly from top to bottom, because the formulas address them by
 * sheet row: the header is row 1, so data index 0 is row 2. The year's texts come from
 * JahrTabelleErstellen for both formats, and the ODS adds numbers and formulas to them.
 */
#include "TabellenExport.h"

#include "Csv.h"
#include "DatumZeit.h"
#include "Monat.h"
#include "Monatsspalten.h"
#include "Ods.h"
#include "Texte.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

namespace kk {

namespace {

QString komma(double dm) {
    return Festkomma(dm, 2, QStringLiteral(","));
}

OdsZelle betrag(double dm) {
    return OdsWert(OdsArt::Betrag, dm, komma(dm));
}

// A month cell needs a full date as its value; the first of the month stands for the whole month.
double ersterTag(int jahr, int monat) {
    DatumZeit dz;
    dz.jahr = jahr;
    dz.monat = monat;
    dz.tag = 1;
    return kodiereDatumZeit(dz);
}

} // namespace

std::optional<QByteArray> MonatAlsOds(const TMonat& monat, size_t hoechstens, double grundgebuehr,
                                      QString* grund, const Eintragsvolumen& volumen) {
    // Counts the listed entries from `hoechstens` before the loop below uses it up.
    const QList<Spaltenangabe> spalten =
        Tabellenspalten(MitVolumen(volumen, std::min(hoechstens, monat.anzahlBelegt())));
    OdsTabelle t;
    t.name = QStringLiteral("Verbindungen");
    for (const Spaltenangabe& s : spalten)
        t.kopf << Spaltenkopf(s, false);
    // These numbers index both the cells of MonatsZellen and the finished row, so the code relies
    // on these three columns standing in `spalten` at exactly these positions. The volume columns
    // are found by searching instead.
    const int dauerSpalte = SpaltenNummer(Monatsspalte::Dauer);
    const int sekundenSpalte = SpaltenNummer(Monatsspalte::Sekunden);
    const int kostenSpalte = SpaltenNummer(Monatsspalte::Kosten);
    double kosten = 0, dauer = 0;
    long long sekundenSumme = 0;
    Volumen volumenSumme;
    size_t i = 0;
    for (const TVerbindung& v : monat.Verbindungen) {
        // Stops at the first free record, so the used ones must stand together at the front. The
        // limit is tested before it is lowered; at 0 the loop ends and the wrapped value is not
        // used again.
        if (v.frei() || hoechstens-- == 0) break;
        // `i` advances with the listed connections, so the volume is looked up under the entry's
        // own position.
        const std::optional<Volumen> vol = VolumenDesEintrags(volumen, i++);
        const QList<Monatszelle> zellen = MonatsZellen(v, vol);
        QList<OdsZelle> zeile;
        for (const Spaltenangabe& s : spalten) {
            const Monatszelle& z = zellen.at(SpaltenNummer(s.spalte));
            // A booking without a volume has empty cells there, not 0.
            if (s.volumen && !vol)
                zeile << OdsZelle{};
            else
                zeile << (s.art == OdsArt::Text ? OdsText(z.text) : OdsWert(s.art, z.wert, z.text));
        }
        t.zeilen << zeile;
        kosten += v.Kosten;
        dauer += v.Dauer;
        // Adds what the seconds column holds rather than v.Dauer, as whole numbers, so the stored
        // sum has no fractions.
        sekundenSumme += std::llround(zellen.at(sekundenSpalte).wert);
        if (vol) {
            volumenSumme.runter += vol->runter;
            volumenSumme.hoch += vol->hoch;
        }
    }
    // With three connections in rows 2 to 4 this is 3 + 2 = 5, and the sums stand in row 6.
    // Without connections the range is row 2 alone, so it is never reversed.
    const int letzte = static_cast<int>(t.zeilen.size()) + 2; // the base fee's row
    const auto summe = [&](int spalte, const QString& funktion) {
        return funktion.arg(OdsBereich(spalte, 2, letzte));
    };
    // The month's columns by the one rule; every cell holds what it shows.
    const Monatsbetrag mb = MonatsbetragAus(kosten, grundgebuehr);
    const qsizetype breite = spalten.size();
    // Starts both rows with empty cells in full width, so that a column without an entry keeps its
    // place. SUM passes over the empty cells of the base fee's row.
    QList<OdsZelle> gebuehr(breite), monatszeile(breite);
    gebuehr[0] = OdsText(QStringLiteral("Grundgebühr"));
    gebuehr[kostenSpalte] = betrag(mb.grundgebuehr);
    monatszeile[0] = OdsText(QStringLiteral("Im Monat"));
    monatszeile[dauerSpalte] = OdsFormel(
        OdsArt::Dauer, summe(dauerSpalte, QStringLiteral("SUM(%1)")), dauer, ZeitText(dauer));
    monatszeile[sekundenSpalte] =
        OdsFormel(OdsArt::Anzahl, summe(sekundenSpalte, QStringLiteral("SUM(%1)")),
                  static_cast<double>(sekundenSumme), QString::number(sekundenSumme));
    // The range takes in the base fee's row, so the formula gives the month's total and not just
    // the connection costs. The semicolon separates arguments in OpenFormula.
    monatszeile[kostenSpalte] =
        OdsFormel(OdsArt::Betrag, summe(kostenSpalte, QStringLiteral("ROUND(SUM(%1);2)")),
                  mb.gesamt, komma(mb.gesamt));
    for (qsizetype s = 0; s < breite; ++s) {
        if (!spalten.at(s).volumen) continue;
        // Empfangen takes the received bytes, another volume column the sent ones. The shown text
        // comes from the integer, not from the double.
        const quint64 bytes = spalten.at(s).spalte == Monatsspalte::Empfangen ? volumenSumme.runter
                                                                              : volumenSumme.hoch;
        monatszeile[s] =
            OdsFormel(OdsArt::Anzahl, summe(static_cast<int>(s), QStringLiteral("SUM(%1)")),
                      static_cast<double>(bytes), QString::number(bytes));
    }
    // The base fee must come first: `letzte` already names its row, and the sums would otherwise
    // lie inside their own range.
    t.zeilen << gebuehr << monatszeile;
    return OdsDokument(t, grund);
}

QByteArray JahrAlsCsv(const Jahresbericht& jahr) {
    const Jahrestabelle t = JahrTabelleErstellen(jahr, QStringLiteral(","));
    return CsvDokument(t.kopf, t.zeilen());
}

std::optional<QByteArray> JahrAlsOds(const Jahresbericht& jahr, QString* grund) {
    const Jahrestabelle texte = JahrTabelleErstellen(jahr, QStringLiteral(","));
    OdsTabelle t;
    t.name = QStringLiteral("Jahresübersicht");
    t.kopf = texte.kopf;
    const auto monatszeile = [&](const Jahresmonat& m, const QStringList& text) {
        QList<OdsZelle> z{OdsWert(OdsArt::MonatJahr, ersterTag(m.jahr, m.monat), text.at(0))};
        // A month that does not count ends after its name; a counted one fills columns B to F in
        // the order that the closing formulas expect.
        if (m.gezaehlt)
            z << OdsWert(OdsArt::Anzahl, static_cast<double>(m.verbindungen), text.at(1))
              << OdsWert(OdsArt::Dauer, m.dauer, text.at(2)) << betrag(m.verbindungskosten)
              << betrag(m.grundgebuehr) << betrag(m.gesamt);
        return z;
    };
    for (int i = 0; i < jahr.monate.size(); ++i)
        t.zeilen << monatszeile(jahr.monate.at(i), texte.monate.at(i));
    // The year before stands in column G, after the month's cells.
    const int vorjahrSpalte = 6;
    // Must run before the closing rows are added, since the loop takes each row as a month and
    // uses its index in the year before.
    if (jahr.vorjahr)
        for (int i = 0; i < t.zeilen.size(); ++i) {
            // Pads the single cell of an uncounted month to six, so that the amount lands in G.
            // Without an amount the row just stays padded.
            t.zeilen[i].resize(vorjahrSpalte);
            if (const auto& dm = jahr.vorjahr->monate[size_t(i)]) t.zeilen[i] << betrag(*dm);
        }

    // Rows 2 to 13 hold the months; the closing rows are formulas over them.
    const int bis = static_cast<int>(jahr.monate.size()) + 1;
    const QStringList& summe = texte.summe;
    const QStringList& schnitt = texte.durchschnitt;
    const auto formel = [&](const QString& funktion, int spalte, OdsArt art, double wert,
                            const QString& gezeigt) {
        // Both parts go in with one arg call, so neither is searched for place markers again.
        // "SUM" with column 1 gives SUM([.B2:.B13]) for twelve months.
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
    // The row holds six cells at this point, so the appended one is column G without padding.
    if (jahr.vorjahr && jahr.vorjahr->gesamt)
        t.zeilen.last() << formel(QStringLiteral("SUM"), vorjahrSpalte, OdsArt::Betrag,
                                  *jahr.vorjahr->gesamt, summe.at(vorjahrSpalte));
    // Empty months have empty cells, which an average leaves out: the
    // average is over the months that count, as in the window, and holds
    // the Pfennig it shows.
    const auto gerundet = [&](int spalte, double wert, const QString& gezeigt) {
        return OdsFormel(OdsArt::Betrag,
                         QStringLiteral("ROUND(AVERAGE(%1);2)").arg(OdsBereich(spalte, 2, bis)),
                         wert, gezeigt);
    };
    // With no month to count, AVERAGE would have no numbers and yield an error, so the row holds
    // its label alone.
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
        const QStringList& text = texte.teuerster;
        // From an index counted from 0 to a sheet row: index 2, the third month, stands in row 4,
        // and its total is referred to as [.F4].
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
    // The volume in the last column, as text: the same cell as in the window.
    if (jahr.volumen) {
        // Taken from the header's length, so it moves along when other columns come or go: eight
        // headings give index 7, column H.
        const int spalte = static_cast<int>(texte.kopf.size()) - 1;
        const auto anfuegen = [&](QList<OdsZelle>& zeile, const QString& text) {
            if (text.isEmpty()) return;
            // The row must not be longer than `spalte` here, as resize would cut it. An empty text
            // leaves the row as it is.
            zeile.resize(spalte);
            zeile << OdsText(text);
        };
        for (int i = 0; i < jahr.monate.size(); ++i)
            anfuegen(t.zeilen[i], texte.monate.at(i).at(spalte));
        // The sum row follows the months directly, so their number is its index. The average row
        // gets no volume, and last() is the most expensive month's row only under the condition
        // below.
        anfuegen(t.zeilen[jahr.monate.size()], texte.summe.at(spalte));
        if (jahr.teuerster >= 0) anfuegen(t.zeilen.last(), texte.teuerster.at(spalte));
    }
    return OdsDokument(t, grund);
}

} // namespace kk
