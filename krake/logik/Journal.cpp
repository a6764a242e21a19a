#include "Journal.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>

#include <cmath>
#include <cstdint>

namespace kk {
namespace {

const QString kFormat = QStringLiteral("format");

template <typename Kurz> QString text(const Kurz& s) {
    return QString::fromStdString(s.text());
}

bool zahl(const QJsonObject& o, const char* name, double& wert) {
    const QJsonValue v = o.value(QLatin1String(name));
    if (!v.isDouble() || !std::isfinite(v.toDouble())) return false;
    wert = v.toDouble();
    return true;
}

bool ganzzahl(const QJsonObject& o, const char* name, qint64& wert, qint64 von, qint64 bis) {
    double d = 0;
    if (!zahl(o, name, d) || d != std::floor(d) || d < double(von) || d > double(bis)) return false;
    wert = static_cast<qint64>(d);
    return true;
}

} // namespace

QByteArray JournalText(const Journal& j) {
    const LaufendeVerbindung& v = j.verbindung;
    const QJsonObject o{
        {kFormat, 1},
        {QStringLiteral("benutzer"), int(v.benutzer)},
        {QStringLiteral("benutzerName"), j.benutzerName},
        {QStringLiteral("tarif"), v.tarifNummer},
        {QStringLiteral("tarifName"), text(v.tarif.Name)},
        {QStringLiteral("preis"), v.tarif.Preis},
        {QStringLiteral("einwahl"), v.tarif.Einwahl},
        {QStringLiteral("grundgebuehr"), v.tarif.Grundgebuehr},
        {QStringLiteral("beginn"), v.beginn},
        {QStringLiteral("beginnMonoton"), double(v.beginnMonoton)},
        {QStringLiteral("vergangenMs"), double(v.vergangenMs)},
        {QStringLiteral("monat"), v.monat},
        {QStringLiteral("link"), j.linkIndex},
        {QStringLiteral("boot"), j.bootId},
    };
    return QJsonDocument(o).toJson(QJsonDocument::Indented);
}

std::optional<Journal> JournalAusText(const QByteArray& text, QString* grund) {
    auto nein = [grund](const QString& warum) {
        if (grund) *grund = warum;
        return std::nullopt;
    };
    QJsonParseError fehler{};
    const QJsonDocument d = QJsonDocument::fromJson(text, &fehler);
    if (fehler.error != QJsonParseError::NoError || !d.isObject())
        return nein(QStringLiteral("kein gültiges JSON-Objekt"));
    const QJsonObject o = d.object();
    if (o.value(kFormat).toDouble() != 1) return nein(QStringLiteral("„format“ ist nicht 1"));
    Journal j;
    LaufendeVerbindung& v = j.verbindung;
    qint64 benutzer = 0, tarif = 0, link = 0;
    if (!ganzzahl(o, "benutzer", benutzer, 1, kMaxBenutzer) ||
        !ganzzahl(o, "tarif", tarif, 0, kMaxTarife) || !ganzzahl(o, "link", link, 0, INT32_MAX) ||
        !ganzzahl(o, "beginnMonoton", v.beginnMonoton, INT64_MIN / 2, INT64_MAX / 2) ||
        !ganzzahl(o, "vergangenMs", v.vergangenMs, 0, INT64_MAX / 2) ||
        !zahl(o, "beginn", v.beginn) || !zahl(o, "preis", v.tarif.Preis) ||
        !zahl(o, "einwahl", v.tarif.Einwahl) || !zahl(o, "grundgebuehr", v.tarif.Grundgebuehr) ||
        !o.value(QStringLiteral("benutzerName")).isString() ||
        !o.value(QStringLiteral("tarifName")).isString() ||
        !o.value(QStringLiteral("boot")).isString())
        return nein(QStringLiteral(
            "ein Wert fehlt oder ist keine gültige Zahl")); // Journals that name no month: the
                                                            // month of the start.
    qint64 monat = -1;
    if (o.contains(QStringLiteral("monat")) && !ganzzahl(o, "monat", monat, -1, 12))
        return nein(QStringLiteral("„monat“ ist keine Zahl von 0 bis 12"));
    v.monat = static_cast<int>(monat);
    v.benutzer = static_cast<uint8_t>(benutzer);
    v.tarifNummer = static_cast<int>(tarif);
    v.tarif.Name.setzeText(o.value(QStringLiteral("tarifName")).toString().toStdString());
    j.benutzerName = o.value(QStringLiteral("benutzerName")).toString();
    j.linkIndex = static_cast<int>(link);
    j.bootId = o.value(QStringLiteral("boot")).toString();
    return j;
}

bool JournalGehoertZu(const Journal& j, const TDaten& daten) {
    const int nr = j.verbindung.benutzer;
    return nr >= 1 && nr <= daten.Anzahl && text(daten.benutzer(nr).Name) == j.benutzerName;
}

} // namespace kk
