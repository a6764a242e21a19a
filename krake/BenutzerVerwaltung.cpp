/*
 * Keeps the list of users inside the TDaten passed in and holds no state of its own. Users are
 * addressed by number, but lists show names, so BenutzerNameFehler refuses a duplicate that
 * BenutzerVonZeile could not tell apart. BenutzerDatenEntfernen does not check whether k is signed
 * in, so EntfernenPruefen has to be asked first.
 */
#include "BenutzerVerwaltung.h"

#include "Cp1252.h"
#include "Kennwort.h"

namespace kk {

namespace {

// A typed name as it reads back once stored (cut to 50 characters).
QString gespeicherterName(const QString& name) {
    KurzString<kMaxNamenslaenge> feld;
    feld.setzeText(name.toStdString());
    return QString::fromStdString(feld.text());
}

} // namespace

QString BenutzerName(const TBenutzer& benutzer) {
    return QString::fromStdString(benutzer.Name.text());
}

QStringList BenutzerNamen(const TDaten& daten) {
    QStringList namen;
    // The second limit keeps a damaged Anzahl from reading past the last user slot.
    for (int i = 1; i <= daten.Anzahl && i <= static_cast<int>(kMaxBenutzer); ++i)
        namen << BenutzerName(daten.benutzer(i));
    return namen;
}

int BenutzerVonZeile(const TDaten& daten, const QString& text) {
    for (int i = 1; i <= daten.Anzahl && i <= static_cast<int>(kMaxBenutzer); ++i)
        if (BenutzerName(daten.benutzer(i)) == text) return i;
    return 0;
}

Entfernbar EntfernenPruefen(const TDaten& daten, int k, int aktiver) {
    if (daten.Anzahl <= 1) return Entfernbar::LetzterBenutzer;
    if (k == aktiver) return Entfernbar::Angemeldet;
    return Entfernbar::Ja;
}

void BenutzerLeeren(TBenutzer& benutzer) {
    benutzer.Name.leeren();
    // Nothing of an old password stays in the record, not even past the length.
    benutzer.Kennwort.roh.fill(0);
    benutzer.Tarif = 0;
    benutzer.Monat = 0;
    for (TMonat& m : benutzer.Monate)
        m.leeren();
}

bool BenutzerDatenEntfernen(TDaten& daten, int k, uint8_t& aktiver) {
    const int anzahl = daten.Anzahl;
    if (anzahl <= 1 || anzahl > static_cast<int>(kMaxBenutzer) || k < 1 || k > anzahl) return false;
    for (int j = k; j < anzahl; ++j) {
        daten.benutzer(j) = daten.benutzer(j + 1);
        KennwortRestNullen(daten.benutzer(j).Kennwort);
    }
    // After the move the last slot still holds a second copy of the last user.
    BenutzerLeeren(daten.benutzer(anzahl));
    daten.Anzahl = static_cast<uint8_t>(anzahl - 1);

    // With four users, k = 2, aktiver = 4 and Startbenutzer = 2, users 3 and 4 become 2 and 3,
    // aktiver becomes 3 and Startbenutzer 1.
    if (aktiver > k) --aktiver;
    if (daten.Startbenutzer == k)
        daten.Startbenutzer = 1;
    else if (daten.Startbenutzer > k)
        --daten.Startbenutzer;
    return true;
}

int BenutzerPlatzNehmen(TDaten& daten, int monat) {
    if (daten.Anzahl >= kMaxBenutzer) return 0;
    ++daten.Anzahl;
    // A slot above Anzahl may still hold what an earlier version left there.
    TBenutzer& neu = daten.benutzer(daten.Anzahl);
    BenutzerLeeren(neu);
    neu.Monat = static_cast<uint8_t>(monat);
    return daten.Anzahl;
}

QString NeuerBenutzerVorschlag(const TDaten& daten, int n) {
    // Ends after a few steps, because each user in use can block only one number. If "Benutzer 3"
    // is taken, n = 3 gives "Benutzer 4".
    for (int m = n;; ++m) {
        const QString name = QStringLiteral("Benutzer %1").arg(m);
        if (BenutzerVonZeile(daten, name) == 0) return name;
    }
}

QString BenutzerNameFehler(const TDaten& daten, const QString& name) {
    // Tests the full typed text, so a character that cannot be stored is refused even behind the
    // cut.
    const std::string fehlend = fehlendeZeichenText(name.toStdString());
    if (!fehlend.empty())
        return QStringLiteral("Der Name \"%1\" enthält Zeichen, die nicht gespeichert werden "
                              "können: %2. Bitte wählen Sie einen anderen Namen.")
            .arg(name, QString::fromStdString(fehlend));
    const QString gespeichert = gespeicherterName(name);
    if (gespeichert.trimmed().isEmpty())
        return QStringLiteral("Der Benutzer braucht einen Namen. Bitte geben Sie einen Namen ein.");
    if (BenutzerVonZeile(daten, gespeichert) != 0)
        return QStringLiteral("Es gibt schon einen Benutzer mit dem Namen \"%1\". Bitte wählen "
                              "Sie einen anderen Namen.")
            .arg(gespeichert);
    return {};
}

NeuesKennwort NeuesKennwortPruefen(const QString& erstes, const QString& bestaetigung) {
    if (erstes.size() > static_cast<qsizetype>(kMaxKennwortlaenge)) return NeuesKennwort::ZuLang;
    // Only the confirmation is cut: 30 typed characters confirm a first entry of 25 if they begin
    // with it.
    if (erstes != bestaetigung.left(static_cast<qsizetype>(kMaxKennwortlaenge)))
        return NeuesKennwort::Verschieden;
    return NeuesKennwort::Ok;
}

bool DarfAnmelden(const TBenutzer& benutzer, const QString& eingabe) {
    // The empty field is tested first because KennwortPasst matches it with empty text only.
    return benutzer.Kennwort.leer() || KennwortPasst(benutzer.Kennwort, eingabe);
}

} // namespace kk
