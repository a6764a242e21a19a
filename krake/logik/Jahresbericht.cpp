/*
 * Totals a user's last twelve months and puts the result into tables, sentences and print lines.
 * JahrErstellen fills the months from the slots and has JahrSummieren derive the totals; the text
 * functions only read the finished report. JahrTabelleErstellen supplies the cells that
 * JahrDruckzeilen aligns for paper. The previous year and the volumes are optional: JahrErstellen
 * leaves them unset, and the output then omits their columns and lines. Headings, chart text and
 * print lines need a list of months that is not empty.
 */
#include "Jahresbericht.h"

#include "DatumZeit.h"
#include "Monat.h"
#include "Monatsbericht.h"
#include "Texte.h"

#include <QLocale>

#include <algorithm>
#include <cmath>

namespace kk {

namespace {

// Amounts are added as whole Pfennige, so binary fractions cannot pile up: 10.10 and 20.20 become
// 1010 + 2020 = 3030, which is 30.30 again.
long long pfennig(double dm) {
    return std::llround(dm * 100);
}

QString monatsname(const Jahresmonat& m) {
    return Ueberschrift(m.monat, m.jahr);
}

// Dated by its start, a connection begun on 31 December 1999 and ended on 1 January 2000 counts
// for 1999, not for 2000. One match is enough; a slot without bookings gives false.
bool haeltJahr(const TMonat& slot, int jahr) {
    for (const TVerbindung& v : slot.belegt()) {
        if (dekodiereDatumZeit(v.Zeitpunkt - v.Dauer).jahr >= jahr) return true;
    }
    return false;
}

} // namespace

Jahresbericht JahrErstellen(const TBenutzer& benutzer, double grundgebuehr, double heute,
                            double limit, const Benutzerkorrekturen& korrekturen) {
    Jahresbericht j;
    // A negative limit becomes 0, which the outputs take as no limit.
    j.limit = limit > 0 ? limit : 0;
    const int heuteMonat = dekodiereDatumZeit(heute).monat;
    for (int zurueck = 11; zurueck >= 0; --zurueck) {
        Jahresmonat m;
        // Adding 12 keeps the left side of % from going negative. In March (3), zurueck = 11 gives
        // (3 - 1 - 11 + 12) % 12 + 1 = 4, April, and zurueck = 0 gives 3.
        m.monat = (heuteMonat - 1 - zurueck + 12) % 12 + 1;
        m.jahr = JahrDesMonats(heute, m.monat);
        m.aktuell = zurueck == 0;
        // Slots and corrections are both indexed by the month number 1..12 itself, not from zero.
        const TMonat& slot = benutzer.Monate.at(static_cast<size_t>(m.monat));
        m.gezaehlt = haeltJahr(slot, m.jahr);
        // A month that does not count keeps the zeros of its defaults but still enters the list,
        // so there are twelve entries in any case.
        if (m.gezaehlt) {
            // The month as the main window and the month view count it, so
            // they cannot disagree.
            const Monatsstand s =
                KorrigierterStand(slot, korrekturen.at(static_cast<size_t>(m.monat)));
            m.verbindungen = s.verbindungen;
            m.dauer = s.dauer;
            const Monatsbetrag betrag = MonatsbetragAus(s.kosten, grundgebuehr);
            m.gesamt = betrag.gesamt;
            m.grundgebuehr = betrag.grundgebuehr;
            m.verbindungskosten = betrag.kosten;
            // The month view forecasts only while the slot is the one bookings go to.
            if (m.aktuell && benutzer.Monat == m.monat) {
                Monatsbericht b;
                b.kosten = s.kosten;
                m.hochrechnung = Monatshochrechnung(b, grundgebuehr, heute);
            }
        }
        j.monate << m;
    }
    // Needs the complete list, since `teuerster` is an index into it.
    JahrSummieren(j);
    return j;
}

// Resets each total before adding, so it can run again after months were changed. The limit, the
// previous year and the volumes are left alone.
void JahrSummieren(Jahresbericht& j) {
    long long summe = 0, kosten = 0, gebuehr = 0;
    j.verbindungen = 0;
    j.dauer = 0;
    j.mitBuchungen = 0;
    j.teuerster = -1;
    for (int i = 0; i < j.monate.size(); ++i) {
        const Jahresmonat& m = j.monate.at(i);
        if (!m.gezaehlt) continue;
        j.verbindungen += m.verbindungen;
        j.dauer += m.dauer;
        summe += pfennig(m.gesamt);
        kosten += pfennig(m.verbindungskosten);
        gebuehr += pfennig(m.grundgebuehr);
        ++j.mitBuchungen;
        // The strict comparison keeps the earlier index on a tie, and the list runs from old to
        // new.
        if (j.teuerster < 0 || m.gesamt > j.monate.at(j.teuerster).gesamt) j.teuerster = i;
    }
    j.gesamt = static_cast<double>(summe) / 100;
    j.verbindungskosten = static_cast<double>(kosten) / 100;
    j.grundgebuehr = static_cast<double>(gebuehr) / 100;
}

double DurchschnittPfennig(double summe, int monate) {
    if (monate <= 0) return 0;
    // Halves away from zero, as a spreadsheet's ROUND does, from whole
    // Pfennige: the saved tables round their AVERAGE so.
    const long long p = pfennig(summe);
    // Adding half the divisor before the integer division rounds halves up; doubling both sides
    // keeps that half whole. For 10.01 DM over 2 months: p = 1001, doppelt = 2004, 2004 / 4 = 501,
    // so 5.01. The sign is put back afterwards, so -10.01 gives -5.01.
    const long long doppelt = 2 * (p < 0 ? -p : p) + monate;
    const long long betrag = doppelt / (2LL * monate);
    return static_cast<double>(p < 0 ? -betrag : betrag) / 100;
}

double DurchschnittBetrag(const Jahresbericht& j) {
    return DurchschnittPfennig(j.gesamt, j.mitBuchungen);
}

double DurchschnittVerbindungen(const Jahresbericht& j) {
    // The cast avoids integer division: 25 connections in 2 months give 12.5, which the table
    // shows with one decimal.
    return j.mitBuchungen > 0 ? static_cast<double>(j.verbindungen) / j.mitBuchungen : 0;
}

double DurchschnittDauer(const Jahresbericht& j) {
    return j.mitBuchungen > 0 ? j.dauer / j.mitBuchungen : 0;
}

QString JahrUeberschrift(const Jahresbericht& j) {
    // constFirst() and constLast() require at least one month; this holds for a report from
    // JahrErstellen.
    return QStringLiteral("Jahresübersicht %1 bis %2")
        .arg(monatsname(j.monate.constFirst()), monatsname(j.monate.constLast()));
}

QString JahrAuftragsname(const Jahresbericht& j) {
    const Jahresmonat& a = j.monate.constFirst();
    const Jahresmonat& e = j.monate.constLast();
    return QStringLiteral("Jahresübersicht %1-%2")
        .arg(Auftragsname(a.monat, a.jahr), Auftragsname(e.monat, e.jahr));
}

QList<QStringList> Jahrestabelle::uebersicht() const {
    return monate + QList<QStringList>{summe, durchschnitt};
}

QList<QStringList> Jahrestabelle::zeilen() const {
    QList<QStringList> alle = uebersicht();
    if (!teuerster.isEmpty()) alle << teuerster;
    return alle;
}

// Builds the six fixed columns first, then appends the optional ones. Each added header needs one
// cell in every row, also a blank one: JahrDruckzeilen sizes its widths by the header and indexes
// them by the row's cells.
Jahrestabelle JahrTabelleErstellen(const Jahresbericht& j, const QString& dezimal) {
    const auto betrag = [&](double dm) { return Festkomma(dm, 2, dezimal); };
    Jahrestabelle t;
    t.kopf = {QStringLiteral("Monat"),
              QStringLiteral("Verbindungen"),
              QStringLiteral("Onlinezeit"),
              NameMitEinheit(QStringLiteral("Kosten")),
              NameMitEinheit(QStringLiteral("Grundgebühr")),
              NameMitEinheit(QStringLiteral("Gesamt"))};
    const auto zeile = [&](const QString& name, const Jahresmonat& m) {
        return QStringList{name,
                           QString::number(m.verbindungen),
                           ZeitText(m.dauer),
                           betrag(m.verbindungskosten),
                           betrag(m.grundgebuehr),
                           betrag(m.gesamt)};
    };
    // One row per entry of j.monate, in the same order; the volume column below relies on the
    // matching index.
    for (const Jahresmonat& m : j.monate)
        t.monate << (m.gezaehlt ? zeile(monatsname(m), m)
                                : QStringList{monatsname(m), QString(), QString(), QString(),
                                              QString(), QString()});
    t.summe =
        QStringList{QStringLiteral("Summe"),     QString::number(j.verbindungen), ZeitText(j.dauer),
                    betrag(j.verbindungskosten), betrag(j.grundgebuehr),          betrag(j.gesamt)};
    // Each average is rounded on its own, so the parts may differ from the whole by a Pfennig:
    // over 2 months 10.01 and 5.01 average 5.01 and 2.51, their total 15.02 averages 7.51.
    t.durchschnitt = QStringList{QStringLiteral("Durchschnitt"),
                                 Festkomma(DurchschnittVerbindungen(j), 1, dezimal),
                                 ZeitText(DurchschnittDauer(j)),
                                 betrag(DurchschnittPfennig(j.verbindungskosten, j.mitBuchungen)),
                                 betrag(DurchschnittPfennig(j.grundgebuehr, j.mitBuchungen)),
                                 betrag(DurchschnittBetrag(j))};
    if (j.teuerster >= 0) {
        const Jahresmonat& m = j.monate.at(j.teuerster);
        t.teuerster = zeile(QStringLiteral("Teuerster Monat: ") + monatsname(m), m);
    }
    if (j.vorjahr) {
        // An amount that is absent leaves the cell blank, whereas a known 0 is printed as an
        // amount.
        const auto zelle = [&](const std::optional<double>& dm) {
            return dm ? betrag(*dm) : QString();
        };
        t.kopf << NameMitEinheit(QStringLiteral("Vorjahr"));
        // The previous year has a fixed array of twelve; the size check leaves rows beyond it
        // blank instead of reading past its end.
        for (qsizetype i = 0; i < t.monate.size(); ++i)
            t.monate[i] << zelle(size_t(i) < j.vorjahr->monate.size() ? j.vorjahr->monate[size_t(i)]
                                                                      : std::nullopt);
        t.summe << zelle(j.vorjahr->gesamt);
        t.durchschnitt << QString();
        if (!t.teuerster.isEmpty()) t.teuerster << QString();
    }
    if (j.volumen) {
        const auto zelle = [](const std::optional<Volumen>& v) {
            return v ? VolumenText(*v) : QString();
        };
        t.kopf << QStringLiteral("Volumen");
        for (qsizetype i = 0; i < t.monate.size(); ++i)
            t.monate[i] << zelle(j.monate.at(i).volumen);
        t.summe << zelle(j.volumen);
        t.durchschnitt << QString();
        if (!t.teuerster.isEmpty()) t.teuerster << zelle(j.monate.at(j.teuerster).volumen);
    }
    return t;
}

QString Jahreszeile(const Jahresbericht& j) {
    QString zeile = QStringLiteral("Zwölf Monate: ") + GeldText(j.gesamt) + QStringLiteral(" - ") +
                    ZeitText(j.dauer);
    // Without a month that counts there is no valid index for at() below, so the line ends here.
    if (j.teuerster < 0) return zeile + QStringLiteral("    Keine Verbindungen gebucht");
    const Jahresmonat& m = j.monate.at(j.teuerster);
    return zeile + QStringLiteral("    Durchschnitt: ") + GeldText(DurchschnittBetrag(j)) +
           QStringLiteral("    Teuerster Monat: ") + monatsname(m) + QStringLiteral(" (") +
           GeldText(m.gesamt) + QLatin1Char(')');
}

QString VorjahrZeile(const Jahresbericht& j) {
    if (!j.vorjahr || j.monate.isEmpty()) return {};
    // Tests whether a total is present, not its value: a total of 0 is shown as money, and only a
    // missing one reads "keine Buchungen".
    return QStringLiteral("Dieselben Monate ein Jahr früher: %1")
        .arg(j.vorjahr->gesamt ? GeldText(*j.vorjahr->gesamt) : QStringLiteral("keine Buchungen"));
}

QString JahrMonatBeschreibung(const Jahresmonat& m) {
    QString satz =
        monatsname(m) + (m.aktuell ? QStringLiteral(" (laufender Monat): ") : QStringLiteral(": "));
    if (!m.gezaehlt)
        satz += QStringLiteral("keine Verbindungen");
    else
        satz += GeldText(m.gesamt) + QStringLiteral(", davon Verbindungen ") +
                GeldText(m.verbindungskosten) + QStringLiteral(" und Grundgebühr ") +
                GeldText(m.grundgebuehr);
    // Zero means no forecast. JahrErstellen sets one for today's month at most, so the other
    // months skip this part.
    if (m.hochrechnung > 0)
        satz += QStringLiteral("; Hochrechnung bis Monatsende ") + GeldText(m.hochrechnung);
    return satz + QLatin1Char('.');
}

QString JahrBeschreibung(const Jahresbericht& j) {
    QStringList saetze{
        QStringLiteral("Balkengrafik der Monatskosten, %1 bis %2.")
            .arg(monatsname(j.monate.constFirst()), monatsname(j.monate.constLast()))};
    for (const Jahresmonat& m : j.monate)
        saetze << JahrMonatBeschreibung(m);
    if (j.limit > 0)
        saetze << QStringLiteral("Monatslimit: ") + GeldText(j.limit) + QLatin1Char('.');
    return saetze.join(QLatin1Char(' '));
}

QStringList JahrDruckzeilen(const Jahresbericht& j) {
    // The volume would make the table too wide for the page: it follows in
    // a list of its own.
    Jahresbericht ohneVolumen = j;
    // Clearing the yearly volume in the copy is enough to drop the column; the list at the end
    // reads the untouched `j`.
    ohneVolumen.volumen.reset();
    Jahrestabelle t = JahrTabelleErstellen(ohneVolumen);
    // The window's column names, their unit on a line of its own, and the
    // most expensive month below the table keep it within a portrait page.
    const QString einheit = QStringLiteral(" (") + Geldeinheit() + QLatin1Char(')');
    // Must match the unit as NameMitEinheit wrote it; remove() leaves a name without that text
    // unchanged.
    for (QString& name : t.kopf)
        name.remove(einheit);
    QList<qsizetype> breiten(t.kopf.size(), 0);
    const auto messen = [&](const QStringList& z) {
        for (qsizetype i = 0; i < z.size(); ++i)
            breiten[i] = std::max(breiten[i], z.at(i).size());
    };
    messen(t.kopf);
    // Measures the rows that get aligned. The most expensive month is left out, as its long label
    // would widen the first column for nothing.
    for (const QStringList& z : t.uebersicht())
        messen(z);
    // Usable only after all rows are measured, since it pads to the final widths. Names go left
    // and figures right, so digits line up. trimmed() cuts the padding of blank cells, leaving
    // just the name for an empty month.
    const auto setzen = [&](const QStringList& z) {
        QStringList felder;
        for (qsizetype i = 0; i < z.size(); ++i)
            felder << (i == 0 ? z.at(i).leftJustified(breiten[i])
                              : z.at(i).rightJustified(breiten[i]));
        // The year before's column takes a space from each gap.
        return felder.join(j.vorjahr ? QStringLiteral("  ") : QStringLiteral("   ")).trimmed();
    };
    QStringList zeilen{QString(), JahrUeberschrift(j), QString(),
                       QStringLiteral("Beträge in ") + Geldeinheit(), setzen(t.kopf)};
    for (const QStringList& m : t.monate)
        zeilen << setzen(m);
    zeilen << QString() << setzen(t.summe) << setzen(t.durchschnitt) << QString();
    if (j.teuerster >= 0) {
        const Jahresmonat& m = j.monate.at(j.teuerster);
        zeilen << QStringLiteral("Teuerster Monat: %1 (%2)").arg(monatsname(m), GeldText(m.gesamt));
    }
    if (j.vorjahr) zeilen << VorjahrZeile(j);
    // Relies on the order of the list, in which today's month is last.
    const Jahresmonat& heute = j.monate.constLast();
    if (heute.hochrechnung > 0)
        zeilen << QStringLiteral("Hochrechnung %1 bis Monatsende: %2")
                      .arg(monatsname(heute), GeldText(heute.hochrechnung));
    if (j.limit > 0) zeilen << QStringLiteral("Monatslimit: ") + GeldText(j.limit);
    if (j.volumen) {
        zeilen << QString() << QStringLiteral("Volumen");
        // Months without a known volume are skipped here, not listed as zero.
        for (const Jahresmonat& m : j.monate)
            if (m.volumen) zeilen << monatsname(m) + QStringLiteral(": ") + VolumenText(*m.volumen);
        zeilen << QStringLiteral("Summe: ") + VolumenText(*j.volumen);
    }
    return zeilen;
}

} // namespace kk
