/*
 * Tests a typed name in the form a record would hold. NamensFehler first turns down characters
 * that cannot be stored, then runs the blank and duplicate checks on the result of
 * GespeicherterName.
 */
#include "Namen.h"

#include "Cp1252.h"
#include "Records.h"

namespace kk {

// The round trip through the record's own field type applies its limits, so no second rule for
// length is kept here.
QString GespeicherterName(const QString& name) {
    KurzString<kMaxNamenslaenge> feld;
    feld.setzeText(name.toStdString());
    return QString::fromStdString(feld.text());
}

QString NamensFehler(const QString& name, const QString& art,
                     const std::function<bool(const QString&)>& vergeben) {
    const std::string fehlend = fehlendeZeichenText(name.toStdString());
    if (!fehlend.empty())
        return QStringLiteral("Der Name \"%1\" enthält Zeichen, die nicht gespeichert werden "
                              "können: %2. Bitte wählen Sie einen anderen Namen.")
            .arg(name, QString::fromStdString(fehlend));
    const QString gespeichert = GespeicherterName(name);
    if (gespeichert.trimmed().isEmpty())
        return QStringLiteral("%1 braucht einen Namen. Bitte geben Sie einen Namen ein.").arg(art);
    // Two typed names that differ only after the cut are the same once stored, hence the stored
    // form is compared.
    if (vergeben(gespeichert))
        return QStringLiteral("Es gibt schon %1 mit dem Namen \"%2\". Bitte wählen Sie einen "
                              "anderen Namen.")
            .arg(art == QLatin1String("Der Benutzer") ? QStringLiteral("einen Benutzer")
                                                      : QStringLiteral("einen Tarif"),
                 gespeichert);
    return {};
}

} // namespace kk
