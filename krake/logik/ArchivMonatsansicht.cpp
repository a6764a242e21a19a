/*
 * Presents a month slot with its corrections, records new ones and lists archived bookings that
 * did not fit into the slot. Report lines and slot entries are tied together by text: the part of
 * a line before its amount is the same for the booked and the corrected entry. That prefix serves
 * both to mark a corrected line and to find the entry behind a line the user picked.
 */
#include "ArchivMonatsansicht.h"

#include "ArchivAbfrage.h"
#include "ArchivKorrekturen.h"
#include "DatumZeit.h"
#include "Monatsspalten.h"
#include "Texte.h"

#include <cmath>
#include <memory>

namespace kk {
namespace {

// How an entry's report line begins, up to its amount: what a correction
// leaves as it is.
QString zeilenAnfang(const TVerbindung& v) {
    // Cuts the line right after the cost column's name and ": ". The amount must stay out, since
    // the report shows the corrected one while the slot holds the booked one.
    const QString zeile = Verbindungszeile(v);
    const QString kosten =
        Monatsspalten().at(SpaltenNummer(Monatsspalte::Kosten)).name + QStringLiteral(": ");
    return zeile.left(zeile.indexOf(kosten) + kosten.size());
}

// The most one connection can cost as typed anywhere in the program.
constexpr double kHoechsterBetrag = 1e7;

} // namespace

std::unique_ptr<TMonat> KorrigierterSlot(const TMonat& slot,
                                         const std::vector<std::optional<Korrektur>>& korrekturen) {
    auto neu = std::make_unique<TMonat>(slot);
    // Bounded by both lengths, so a correction list that does not match the slot cannot reach past
    // the listed entries.
    const size_t n = std::min(korrekturen.size(), neu->anzahlBelegt());
    for (size_t i = 0; i < n; ++i)
        if (korrekturen[i]) neu->Verbindungen[i].Kosten = korrekturen[i]->kosten;
    return neu;
}

Monatsbericht KorrigierterBericht(const TMonat& slot,
                                  const std::vector<std::optional<Korrektur>>& korrekturen,
                                  const Eintragsvolumen& volumen) {
    Monatsbericht b = BerichtErstellen(*KorrigierterSlot(slot, korrekturen), volumen);
    // A cancelled booking stays listed, marked, but counts no time: as the
    // year's figures count it.
    b.dauer = KorrigierterStand(slot, korrekturen).dauer;
    const size_t n = std::min(korrekturen.size(), slot.anzahlBelegt());
    for (size_t i = 0; i < n; ++i) {
        if (!korrekturen[i]) continue;
        const TVerbindung& v = slot.Verbindungen[i];
        // Taken from the uncorrected slot; it still matches the corrected report line because a
        // correction changes nothing before the amount.
        const QString anfang = zeilenAnfang(v);
        for (QString& z : b.zeilen)
            if (z.startsWith(anfang)) {
                z += Korrekturvermerk(*korrekturen[i], v.Kosten);
                break;
            }
    }
    return b;
}

QString Korrekturvermerk(const Korrektur& k, double gebucht) {
    return k.storniert
               ? QStringLiteral("    storniert: %1").arg(k.grund)
               : QStringLiteral("    geändert, gebucht %1: %2").arg(GeldText(gebucht), k.grund);
}

int EintragDerZeile(const TMonat& slot, const QString& zeile) {
    const auto belegt = slot.belegt();
    for (size_t i = 0; i < belegt.size(); ++i)
        if (zeile.startsWith(zeilenAnfang(belegt[i]))) return static_cast<int>(i);
    return -1;
}

std::optional<double> BetragAusEingabe(const QString& text) {
    bool ok = false;
    // Comma and point both work as decimal sign, but there is no thousands separator: "1.000,50"
    // becomes "1.000.50" and is refused. "3,207" passes and is rounded to 3.21.
    const double wert =
        QString(text).trimmed().replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
    if (!ok || !std::isfinite(wert) || wert < 0 || wert > kHoechsterBetrag) return std::nullopt;
    return std::nearbyint(wert * 100) / 100;
}

// The booking is written to the archive before its correction, so that the correction has a
// booking to refer to; if that write fails, no correction is attempted. An entry number of -1, as
// EintragDerZeile gives for a day line, is refused.
Ergebnis BuchungKorrigieren(Archiv& archiv, const TDaten& daten, int benutzer, int slot,
                            int eintrag, const Korrektur& k) {
    const std::vector<JournalBuchung> liste = SlotIdentitaeten(daten, benutzer, slot);
    if (eintrag < 0 || size_t(eintrag) >= liste.size())
        return Ergebnis::Fehler(QStringLiteral("Diese Buchung gibt es nicht."));
    const JournalBuchung& b = liste[size_t(eintrag)];
    if (Ergebnis e = archiv.buchen(b); !e.ok()) return e;
    return archiv.korrigieren(b, k);
}

QStringList UeberzaehligeZeilen(Archiv& archiv, const TMonat& slot, int benutzer, int monat,
                                int jahr) {
    // Bookings go beyond the list only once it is full, so other slots are answered without a
    // query.
    if (slot.anzahlBelegt() < kVerbindungenProMonat) return {};
    // A month holds at most a few thousand connections: one query.
    const auto liste = ArchivUeberzaehlige(archiv, benutzer, monat, jahr, 0, 100000);
    if (!liste || liste->empty()) return {};
    QStringList zeilen;
    zeilen << QStringLiteral("Weitere %1 Buchungen aus dem Archiv (das Monatsfach hält nur %2):")
                  .arg(liste->size())
                  .arg(kVerbindungenProMonat);
    for (auto it = liste->rbegin(); it != liste->rend(); ++it) {
        const JournalBuchung& b = it->buchung;
        // The month's own line, with the amount now.
        TVerbindung v;
        // A temporary entry with the amount now lets Verbindungszeile format this booking like the
        // listed ones; the volume is handed over separately.
        v.Zeitpunkt = b.zeitpunkt;
        v.Dauer = b.dauer;
        v.Kosten = it->kostenJetzt;
        v.Tarifname.setzeText(b.tarifName.toStdString());
        QString z = Verbindungszeile(v, b.volumen);
        if (it->storniert)
            z += QStringLiteral("    storniert");
        else if (it->kostenJetzt != b.kosten)
            z += QStringLiteral("    geändert, gebucht %1").arg(GeldText(b.kosten));
        zeilen << z;
    }
    // The blank line sets this block off from whatever follows it.
    zeilen << QString();
    return zeilen;
}

} // namespace kk
