/*
 * Reads and writes the common frame of JSON files that hold one list of numbered, named entries.
 * SeitendateiLesen splits a text into its list and the remaining root keys, and SeitendateiText
 * joins them again, so unknown keys survive a round trip. SeitendateiEintrag checks only the
 * number and name of an entry; its other fields are left to the caller, who also keeps the entry's
 * unknown keys for SeitendateiEintragKopf.
 */
#include "JsonSeitendatei.h"

#include <QJsonDocument>
#include <QJsonParseError>

#include <cmath>

namespace kk {
namespace {

const QString kFormat = QStringLiteral("format");

} // namespace

// Works on its own copy of the object; a key that is not there is simply skipped.
QJsonObject JsonOhne(QJsonObject o, std::initializer_list<QString> schluessel) {
    for (const QString& s : schluessel)
        o.remove(s);
    return o;
}

std::optional<Seitendatei> SeitendateiLesen(const QByteArray& text, const QString& liste,
                                            QString& grund) {
    QJsonParseError fehler{};
    const QJsonDocument dokument = QJsonDocument::fromJson(text, &fehler);
    if (fehler.error != QJsonParseError::NoError) {
        grund = QStringLiteral("kein gültiges JSON (%1 bei Zeichen %2)")
                    .arg(fehler.errorString())
                    .arg(fehler.offset);
        return std::nullopt;
    }
    if (!dokument.isObject()) {
        grund = QStringLiteral("kein JSON-Objekt");
        return std::nullopt;
    }
    const QJsonObject wurzel = dokument.object();
    if (!wurzel.value(kFormat).isDouble() || wurzel.value(kFormat).toDouble() != 1) {
        grund = QStringLiteral("„format“ ist nicht 1");
        return std::nullopt;
    }
    if (!wurzel.value(liste).isArray()) {
        grund = QStringLiteral("„%1“ ist keine Liste").arg(liste);
        return std::nullopt;
    }
    // Both keys are taken out because SeitendateiText writes them anew.
    return Seitendatei{wurzel.value(liste).toArray(), JsonOhne(wurzel, {kFormat, liste})};
}

std::optional<int> SeitendateiEintrag(const QJsonValue& eintrag, int hoechste, const QString& art,
                                      QString& grund) {
    if (!eintrag.isObject()) {
        grund = QStringLiteral("ein %1 ist kein Objekt").arg(art);
        return std::nullopt;
    }
    const QJsonObject o = eintrag.toObject();
    const double nummer = o.value(kEintragNummer).toDouble(-1);
    // Tested while still a double, so 2.5 is refused rather than cut to 2, and a huge number never
    // reaches the cast.
    if (!o.value(kEintragNummer).isDouble() || nummer != std::floor(nummer) || nummer < 1 ||
        nummer > static_cast<double>(hoechste)) {
        grund = QStringLiteral("„nummer“ ist keine Zahl von 1 bis %1").arg(hoechste);
        return std::nullopt;
    }
    if (!o.value(kEintragName).isString()) {
        grund = QStringLiteral("„name“ fehlt oder ist kein Text");
        return std::nullopt;
    }
    return static_cast<int>(nummer);
}

QJsonObject SeitendateiEintragKopf(QJsonObject weitere, int nummer, const QString& name) {
    // Inserted last, so number and name win over equal keys in `weitere`.
    weitere.insert(kEintragNummer, nummer);
    weitere.insert(kEintragName, name);
    return weitere;
}

QByteArray SeitendateiText(QJsonObject weitere, const QString& liste, const QJsonArray& eintraege) {
    weitere.insert(kFormat, 1);
    weitere.insert(liste, eintraege);
    return QJsonDocument(weitere).toJson(QJsonDocument::Indented);
}

} // namespace kk
