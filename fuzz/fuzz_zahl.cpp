// The number reader of the tariff fields, in several regional settings: a
// read value is always finite and comes from a text made only of digits,
// sign, exponent and the regional separator; what the program shows of a
// value reads back as that value; the tariff dialog takes exactly the values
// within its limits; the number texts take any double.
#include "Bereinigung.h"
#include "Pruefen.h"
#include "TarifVerwaltung.h"
#include "Texte.h"

#include <QLocale>
#include <QRegularExpression>

#include <cfloat>
#include <cmath>
#include <cstring>

using namespace kk;

namespace {

// Separators: comma, full stop, and the Arabic one outside ASCII.
const QLocale::Language kSprachen[] = {QLocale::German, QLocale::English, QLocale::French,
                                       QLocale::Arabic, QLocale::C};
const QLocale::Territory kGebiete[] = {QLocale::Germany, QLocale::UnitedStates, QLocale::France,
                                       QLocale::Egypt, QLocale::AnyTerritory};

bool nurZahlzeichen(const QString& text) {
    const QString sep = QLocale().decimalPoint();
    bool ziffer = false;
    for (const QChar c : text) {
        if (c >= u'0' && c <= u'9') {
            ziffer = true;
            continue;
        }
        const bool erlaubt = c == u'+' || c == u'-' || c == u'e' || c == u'E' || c == u' ' ||
                             (c >= u'\t' && c <= u'\r') || sep.contains(c);
        if (!erlaubt) return false;
    }
    return ziffer;
}

// A value shown by ZahlText reads back within its 15 significant digits.
// Below DBL_MIN and near DBL_MAX the shown text lies outside what a double
// reads, so the check stays inside.
void zurueck(double wert) {
    if (!std::isfinite(wert)) return;
    const double betrag = std::fabs(wert);
    if (wert != 0 && (betrag < DBL_MIN || betrag > 1e308)) return;
    const QString text = ZahlText(wert);
    const auto gelesen = ZahlLesen(text);
    KK_PRUEFEN(gelesen.has_value());
    KK_PRUEFEN(std::fabs(*gelesen - wert) <= 1e-14 * betrag);
    KK_PRUEFEN(ZahlText(*gelesen) == text);
}

void zahltexte(double wert) {
    ZahlText(wert);
    GeldText(AufPfennig(wert));
    ZeitText(wert);
    DatumZeitText(wert);
    static const QRegularExpression zweiStellen(QStringLiteral("^-?\\d+\\.\\d\\d$"));
    if (std::isfinite(wert)) KK_PRUEFEN(zweiStellen.match(ZweiDezimalen(wert)).hasMatch());
    zurueck(wert);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* daten, size_t groesse) {
    if (groesse == 0) return 0;
    const size_t wahl = daten[0] % std::size(kSprachen);
    QLocale::setDefault(QLocale(kSprachen[wahl], kGebiete[wahl]));
    ++daten;
    --groesse;

    if (groesse >= sizeof(double)) {
        double wert;
        std::memcpy(&wert, daten, sizeof wert);
        zahltexte(wert);
    }

    // Up to three fields separated by '|', in the order the dialog reads them.
    const QString text =
        QString::fromUtf8(reinterpret_cast<const char*>(daten), static_cast<qsizetype>(groesse));
    const QStringList teile = text.split(QLatin1Char('|'));
    const TarifEingabe eingabe{teile.value(0), teile.value(1), teile.value(2)};
    const QString* felder[] = {&eingabe.preis, &eingabe.einwahl, &eingabe.grundgebuehr};
    std::optional<double> werte[3];
    for (int i = 0; i < 3; ++i) {
        werte[i] = ZahlLesen(*felder[i]);
        if (!werte[i]) continue;
        KK_PRUEFEN(std::isfinite(*werte[i]));
        KK_PRUEFEN(nurZahlzeichen(*felder[i]));
        zurueck(*werte[i]);
    }

    // The dialog takes each field from 0 up to its limit and otherwise names
    // the first field refused, with the reason.
    const double grenzen[] = {kMaxPfennig, kMaxPfennig, kMaxGrundgebuehr};
    int erstesFalsches = -1;
    for (int i = 0; i < 3 && erstesFalsches < 0; ++i)
        if (!werte[i] || *werte[i] < 0 || *werte[i] > grenzen[i]) erstesFalsches = i;
    TarifFeldFehler fehler;
    fehler.feld = -1;
    const auto gelesen = TarifWerteLesen(eingabe, &fehler);
    if (erstesFalsches < 0) {
        KK_PRUEFEN(gelesen && gelesen->preis == *werte[0] && gelesen->einwahl == *werte[1] &&
                   gelesen->grundgebuehr == *werte[2]);
        KK_PRUEFEN(fehler.feld == -1);
    } else {
        KK_PRUEFEN(!gelesen);
        KK_PRUEFEN(fehler.feld == erstesFalsches && fehler.text == *felder[erstesFalsches]);
        KK_PRUEFEN(!fehler.meldung.isEmpty());
        const auto& wert = werte[erstesFalsches];
        using Art = TarifFeldFehler::Art;
        if (!wert)
            KK_PRUEFEN(fehler.art == Art::KeineZahl || fehler.art == Art::NichtEndlich);
        else
            KK_PRUEFEN(fehler.art == (*wert < 0 ? Art::Negativ : Art::ZuGross));
    }
    return 0;
}
