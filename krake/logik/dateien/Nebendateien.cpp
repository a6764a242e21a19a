// The JSON side files beside the data files: Tarifzeiten.json,
// Limits.json and Linkwahl.json.
#include "Dateien.h"
#include "Fassungen.h"
#include "LimitsDatei.h"
#include "Linkwahl.h"
#include "TarifzeitenDatei.h"
#include "Zustand.h"

#include <QFileInfo>

#include <functional>

namespace kk {
namespace {

// A side file larger than this is no file the program wrote.
constexpr qint64 kMaxGroesse = 4 * 1024 * 1024;

struct Nebendatei {
    QString pfad;
    // Takes the text over; false with `grund` set when it has not the
    // file's shape. Entries that match no tariff or user go to `verworfen`.
    std::function<bool(const QByteArray& text, QString& grund, QStringList& verworfen)> uebernehmen;
    // What holds while the file cannot be used: now that a copy was kept,
    // and while the file stays as it is.
    QString folgeJetzt;
    QString folgeBisDahin;
    // What an entry names, in the message: "Tarif", "Benutzer".
    QString art;
};

// Reads the file. A missing one is no error; one that cannot be read or is
// refused is kept as a copy and the user told.
void laden(Dateiaufsicht& aufsicht, const Nebendatei& datei) {
    BeschaedigtVergessen(aufsicht, datei.pfad);
    ResteEntfernen(datei.pfad);
    const auto gelesen = DateiLesen(datei.pfad, kMaxGroesse + 1);
    if (gelesen.ok() && !gelesen->vorhanden) return;
    QString grund = gelesen.grund();
    QStringList verworfen;
    if (gelesen.ok() && gelesen->groesse > kMaxGroesse) {
        grund = QStringLiteral("die Datei ist zu groß");
    } else if (gelesen.ok() && datei.uebernehmen(gelesen->bytes, grund, verworfen)) {
        // The files disagree (an older program, a hand edit): what no longer
        // matches is kept, never dropped silently.
        if (!verworfen.isEmpty())
            BeschaedigtAufbewahren(
                aufsicht, datei.pfad,
                {QStringLiteral("Die Datei „%1“ hat Einträge, die zu keinem %2 mehr passen: %3.")
                     .arg(datei.pfad, datei.art, verworfen.join(QStringLiteral(", "))),
                 QStringLiteral("Diese Einträge gelten nicht und fehlen beim nächsten Speichern "
                                "der Datei."),
                 QStringLiteral("Diese Einträge gelten nicht.")});
        return;
    }
    BeschaedigtAufbewahren(aufsicht, datei.pfad,
                           {NichtGelesen(datei.pfad, grund),
                            datei.folgeJetzt + QStringLiteral(" Die Datei wird beim nächsten "
                                                              "Speichern neu geschrieben."),
                            datei.folgeBisDahin});
}

// The text; a missing file is created only when `zuSchreiben`.
std::optional<Neufassung> fassung(const QString& pfad, bool zuSchreiben,
                                  const std::function<QByteArray()>& kodieren) {
    if (!zuSchreiben && !QFileInfo::exists(pfad)) return std::nullopt;
    return Neufassung{pfad, kodieren(), {}};
}

Ergebnis speichern(Dateiaufsicht& aufsicht, const std::optional<Neufassung>& f, Melden melden) {
    if (!f) return {};
    return DateiSpeichern(aufsicht, f->pfad, f->inhalt, melden, f->art);
}

} // namespace

void TarifzeitenLaden(Zustand& z) {
    z.Tarifzeiten = TarifzeitenTabelle{};
    laden(z.Aufsicht, {TarifzeitenPfad(),
                       [&z](const QByteArray& text, QString& grund, QStringList& verworfen) {
                           auto tabelle = TarifzeitenDekodieren(text, z.Tarife, &grund, &verworfen);
                           if (tabelle) z.Tarifzeiten = std::move(*tabelle);
                           return tabelle.has_value();
                       },
                       QStringLiteral("Jeder Tarif berechnet jetzt seinen festen Preis pro Minute, "
                                      "ohne Tageszeiten."),
                       QStringLiteral("Bis dahin berechnet jeder Tarif seinen festen Preis pro "
                                      "Minute, ohne Tageszeiten."),
                       QStringLiteral("Tarif")});
}

std::optional<Neufassung> TarifzeitenFassung(const Zustand& z) {
    return fassung(TarifzeitenPfad(), TarifzeitenZuSchreiben(z.Tarifzeiten, z.Tarife),
                   [&z] { return TarifzeitenKodieren(z.Tarifzeiten, z.Tarife); });
}

Ergebnis TarifzeitenSpeichern(const Zustand& z, Melden melden) {
    return speichern(z.Aufsicht, TarifzeitenFassung(z), melden);
}

void LimitsLaden(Zustand& z) {
    z.Limits = LimitTabelle{};
    laden(z.Aufsicht,
          {LimitsPfad(),
           [&z](const QByteArray& text, QString& grund, QStringList& verworfen) {
               auto tabelle = LimitsDekodieren(text, z.Daten, &grund, &verworfen);
               if (tabelle) z.Limits = std::move(*tabelle);
               return tabelle.has_value();
           },
           QStringLiteral("Es gilt jetzt kein Monatslimit, bis Sie unter "
                          "„Einstellungen“ wieder eines setzen."),
           QStringLiteral("Bis dahin gilt kein Monatslimit."), QStringLiteral("Benutzer")});
}

std::optional<Neufassung> LimitsFassung(const Zustand& z) {
    return fassung(LimitsPfad(), LimitsZuSchreiben(z.Limits, z.Daten),
                   [&z] { return LimitsKodieren(z.Limits, z.Daten); });
}

Ergebnis LimitsSpeichern(const Zustand& z, Melden melden) {
    return speichern(z.Aufsicht, LimitsFassung(z), melden);
}

void LinkwahlLaden(Zustand& z, bool neuerOrdner) {
    // Data kept so far was counted on dial-up links alone: it stays so until
    // the user chooses, so that no metered Wi-Fi is charged at a dial-up tariff.
    z.Verbindungswahl = Linkwahl{};
    const bool vorhanden = QFileInfo::exists(LinkwahlPfad());
    laden(z.Aufsicht, {LinkwahlPfad(),
                       [&z](const QByteArray& text, QString& grund, QStringList&) {
                           auto wahl = LinkwahlDekodieren(text, &grund);
                           if (wahl) z.Verbindungswahl = std::move(*wahl);
                           return wahl.has_value();
                       },
                       QStringLiteral("Gezählt werden jetzt nur Einwahlverbindungen (PPP), bis Sie "
                                      "unter „Einstellungen“ eine andere Verbindung wählen."),
                       QStringLiteral("Bis dahin werden nur Einwahlverbindungen (PPP) gezählt."),
                       QStringLiteral("Eintrag")});
    if (!vorhanden && neuerOrdner) {
        z.Verbindungswahl.art = Ueberwachung::Automatisch;
        (void)LinkwahlSpeichern(z); // a failure is told
    }
}

std::optional<Neufassung> LinkwahlFassung(const Zustand& z) {
    return fassung(LinkwahlPfad(), !(z.Verbindungswahl == Linkwahl{}),
                   [&z] { return LinkwahlKodieren(z.Verbindungswahl); });
}

Ergebnis LinkwahlSpeichern(const Zustand& z, Melden melden) {
    return speichern(z.Aufsicht, LinkwahlFassung(z), melden);
}

} // namespace kk
