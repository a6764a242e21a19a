/*
 * Turns the journal of a running connection and of bookings whose save is uncertain into JSON text
 * and back, and settles such bookings against the loaded data. On reading, each field is checked
 * for type, and numbers also for range, because some of them later index users, months and
 * entries. BuchungsIdentitaet describes a booking once it is in the data. After a restart
 * JournalGehoertZu comes first, then BuchungVorhanden, and BuchungNachtragen only where the
 * booking was not found, or it would count twice.
 */
#include "Journal.h"

#include "Abrechnung.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>

#include <cmath>
#include <cstdint>

namespace kk {
namespace {

const QString kFormatFeld = QStringLiteral("format");
constexpr int kFormatAktuell = 2;

template <typename Kurz> QString text(const Kurz& s) {
    return QString::fromStdString(s.text());
}

// Leaves `wert` untouched on failure. A missing key, a text and null all fail isDouble, so a lost
// value never passes as 0.
bool zahl(const QJsonObject& o, const char* name, double& wert) {
    const QJsonValue v = o.value(QLatin1String(name));
    if (!v.isDouble() || !std::isfinite(v.toDouble())) return false;
    wert = v.toDouble();
    return true;
}

// The range is tested on the double, because casting one that does not fit qint64 is undefined.
// The bounds must survive the conversion too: double(INT64_MAX) rounds up to 2^63, which no qint64
// holds, while INT64_MAX / 2 becomes 2^62 and fits.
bool ganzzahl(const QJsonObject& o, const char* name, qint64& wert, qint64 von, qint64 bis) {
    double d = 0;
    if (!zahl(o, name, d) || d != std::floor(d) || d < double(von) || d > double(bis)) return false;
    wert = static_cast<qint64>(d);
    return true;
}

bool textFeld(const QJsonObject& o, const char* name, QString& wert) {
    const QJsonValue v = o.value(QLatin1String(name));
    if (!v.isString()) return false;
    wert = v.toString();
    return true;
}

// Counters as decimal strings: exact for every 64-bit value.
QJsonObject volumenAlsJson(const Volumen& v) {
    return {{QStringLiteral("runter"), QString::number(v.runter)},
            {QStringLiteral("hoch"), QString::number(v.hoch)}};
}

// Nothing where it is missing or not two counters: a booking is never lost
// for its volume.
std::optional<Volumen> volumenAusJson(const QJsonValue& wert) {
    if (!wert.isObject()) return std::nullopt;
    const QJsonObject o = wert.toObject();
    bool ok1 = false, ok2 = false;
    const Volumen v{o.value(QStringLiteral("runter")).toString().toULongLong(&ok1),
                    o.value(QStringLiteral("hoch")).toString().toULongLong(&ok2)};
    // A missing key or a JSON number gives an empty text here, whose conversion fails, so a
    // half-read pair never passes as a volume with a zero in it.
    if (!ok1 || !ok2) return std::nullopt;
    return v;
}

// A name is the sign that a link is known. Without one no key is written, and linkAusJson likewise
// drops the kind and id of a nameless link.
void linkEintragen(QJsonObject& o, const LinkAngaben& l) {
    if (l.name.isEmpty()) return;
    o.insert(QStringLiteral("linkAngaben"),
             QJsonObject{{QStringLiteral("name"), l.name},
                         {QStringLiteral("art"), LinkartSchluessel(l.art)},
                         {QStringLiteral("nm"), l.nmId}});
}

LinkAngaben linkAusJson(const QJsonObject& o) {
    const QJsonObject l = o.value(QStringLiteral("linkAngaben")).toObject();
    LinkAngaben link;
    link.name = l.value(QStringLiteral("name")).toString();
    if (link.name.isEmpty()) return {};
    link.art = LinkartAusSchluessel(l.value(QStringLiteral("art")).toString());
    link.nmId = l.value(QStringLiteral("nm")).toString();
    return link;
}

// The millisecond counts pass through double, which is exact up to 2^53.
QJsonObject laufendAlsJson(const Journal& j) {
    const LaufendeVerbindung& v = j.verbindung;
    QJsonObject o{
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
    linkEintragen(o, j.link);
    if (j.zaehler.start) o.insert(QStringLiteral("zaehlerStart"), volumenAlsJson(*j.zaehler.start));
    if (j.zaehler.letzte)
        o.insert(QStringLiteral("zaehlerLetzte"), volumenAlsJson(*j.zaehler.letzte));
    return o;
}

// Takes the root object in format 1 and the object under "laufend" in format 2. Only the month,
// the link details and the counters may be missing; any other gap refuses the whole connection.
std::optional<Journal> laufendAusJson(const QJsonObject& o) {
    Journal j;
    LaufendeVerbindung& v = j.verbindung;
    qint64 benutzer = 0, tarif = 0, link = 0;
    QString tarifName;
    if (!ganzzahl(o, "benutzer", benutzer, 1, kMaxBenutzer) ||
        !ganzzahl(o, "tarif", tarif, 0, kMaxTarife) || !ganzzahl(o, "link", link, 0, INT32_MAX) ||
        !ganzzahl(o, "beginnMonoton", v.beginnMonoton, INT64_MIN / 2, INT64_MAX / 2) ||
        !ganzzahl(o, "vergangenMs", v.vergangenMs, 0, INT64_MAX / 2) ||
        !zahl(o, "beginn", v.beginn) || !zahl(o, "preis", v.tarif.Preis) ||
        !zahl(o, "einwahl", v.tarif.Einwahl) || !zahl(o, "grundgebuehr", v.tarif.Grundgebuehr) ||
        !textFeld(o, "benutzerName", j.benutzerName) || !textFeld(o, "tarifName", tarifName) ||
        !textFeld(o, "boot", j.bootId))
        return std::nullopt;
    // Journals that name no month: the month of the start.
    qint64 monat = -1;
    // A missing month leaves -1, but one that is present and out of range is an error.
    if (o.contains(QStringLiteral("monat")) && !ganzzahl(o, "monat", monat, -1, 12))
        return std::nullopt;
    v.monat = static_cast<int>(monat);
    v.benutzer = static_cast<uint8_t>(benutzer);
    v.tarifNummer = static_cast<int>(tarif);
    v.tarif.Name.setzeText(tarifName.toStdString());
    j.linkIndex = static_cast<int>(link);
    // Journals of earlier versions have neither.
    j.link = linkAusJson(o);
    j.zaehler.start = volumenAusJson(o.value(QStringLiteral("zaehlerStart")));
    if (j.zaehler.start)
        j.zaehler.letzte = volumenAusJson(o.value(QStringLiteral("zaehlerLetzte")));
    return j;
}

QJsonObject buchungAlsJson(const JournalBuchung& b) {
    QJsonObject o{
        {QStringLiteral("benutzer"), int(b.benutzer)},
        {QStringLiteral("benutzerName"), b.benutzerName},
        {QStringLiteral("monat"), b.monat},
        {QStringLiteral("eintrag"), b.eintrag},
        {QStringLiteral("gesamtkostenVorher"), b.gesamtkostenVorher},
        {QStringLiteral("gesamtdauerVorher"), b.gesamtdauerVorher},
        {QStringLiteral("zeitpunkt"), b.zeitpunkt},
        {QStringLiteral("dauer"), b.dauer},
        {QStringLiteral("kosten"), b.kosten},
        {QStringLiteral("tarifName"), b.tarifName},
    };
    if (b.volumen) o.insert(QStringLiteral("volumen"), volumenAlsJson(*b.volumen));
    linkEintragen(o, b.link);
    return o;
}

std::optional<JournalBuchung> buchungAusJson(const QJsonObject& o) {
    JournalBuchung b;
    qint64 benutzer = 0, monat = 0, eintrag = 0;
    // Month and entry later index arrays, so they are bounded here; entry -1 stands for a full
    // slot. The user number is held only against kMaxBenutzer, and whether the data has that user
    // is left to JournalGehoertZu.
    if (!ganzzahl(o, "benutzer", benutzer, 1, kMaxBenutzer) ||
        !ganzzahl(o, "monat", monat, 0, kMonate - 1) ||
        !ganzzahl(o, "eintrag", eintrag, -1, kVerbindungenProMonat - 1) ||
        !zahl(o, "gesamtkostenVorher", b.gesamtkostenVorher) ||
        !zahl(o, "gesamtdauerVorher", b.gesamtdauerVorher) || !zahl(o, "zeitpunkt", b.zeitpunkt) ||
        !zahl(o, "dauer", b.dauer) || !zahl(o, "kosten", b.kosten) ||
        !textFeld(o, "benutzerName", b.benutzerName) || !textFeld(o, "tarifName", b.tarifName))
        return std::nullopt;
    b.benutzer = static_cast<uint8_t>(benutzer);
    b.monat = static_cast<int>(monat);
    b.eintrag = static_cast<int>(eintrag);
    b.volumen = volumenAusJson(o.value(QStringLiteral("volumen")));
    b.link = linkAusJson(o);
    return b;
}

} // namespace

QByteArray JournalText(const JournalInhalt& inhalt) {
    QJsonObject o{{kFormatFeld, kFormatAktuell}};
    if (inhalt.laufend) o.insert(QStringLiteral("laufend"), laufendAlsJson(*inhalt.laufend));
    QJsonArray gebucht;
    for (const JournalBuchung& b : inhalt.gebucht)
        gebucht.append(buchungAlsJson(b));
    o.insert(QStringLiteral("gebucht"), gebucht);
    return QJsonDocument(o).toJson(QJsonDocument::Indented);
}

std::optional<JournalInhalt> JournalAusText(const QByteArray& text, QString* grund) {
    auto nein = [grund](const QString& warum) {
        if (grund) *grund = warum;
        return std::nullopt;
    };
    QJsonParseError fehler{};
    const QJsonDocument d = QJsonDocument::fromJson(text, &fehler);
    if (fehler.error != QJsonParseError::NoError || !d.isObject())
        return nein(QStringLiteral("kein gültiges JSON-Objekt"));
    const QJsonObject o = d.object();
    // A missing or non-numeric "format" becomes 0 and is refused below.
    const double format = o.value(kFormatFeld).toDouble();
    const QString wertFehlt = QStringLiteral("ein Wert fehlt oder ist keine gültige Zahl");
    JournalInhalt inhalt;
    if (format == 1) { // a running connection only, as earlier versions wrote it
        inhalt.laufend = laufendAusJson(o);
        if (!inhalt.laufend) return nein(wertFehlt);
        return inhalt;
    }
    if (format != kFormatAktuell) return nein(QStringLiteral("„format“ ist nicht 1 oder 2"));
    if (o.contains(QStringLiteral("laufend"))) {
        // A "laufend" that is not an object turns into an empty one, which laufendAusJson refuses.
        // An absent key just means that no connection was running.
        inhalt.laufend = laufendAusJson(o.value(QStringLiteral("laufend")).toObject());
        if (!inhalt.laufend) return nein(wertFehlt);
    }
    for (const QJsonValue& v : o.value(QStringLiteral("gebucht")).toArray()) {
        auto b = buchungAusJson(v.toObject());
        // One bad booking refuses the whole journal, so the caller never gets a shortened list
        // unawares.
        if (!b) return nein(wertFehlt);
        inhalt.gebucht.push_back(*b);
    }
    return inhalt;
}

namespace {

// The number alone is not enough, as it can stand for another user after a removal. It is checked
// against the count before the user is looked up.
bool benutzerDa(int nr, const QString& name, const TDaten& daten) {
    return nr >= 1 && nr <= daten.Anzahl && text(daten.benutzer(nr).Name) == name;
}

} // namespace

bool JournalGehoertZu(const Journal& j, const TDaten& daten) {
    return benutzerDa(j.verbindung.benutzer, j.benutzerName, daten);
}

bool JournalGehoertZu(const JournalBuchung& b, const TDaten& daten) {
    return benutzerDa(b.benutzer, b.benutzerName, daten);
}

JournalBuchung BuchungsIdentitaet(const TDaten& daten, const LaufendeVerbindung& v,
                                  const Abschluss& a) {
    JournalBuchung b;
    // A number out of range falls back to user 1, which keeps the lookups below within the table.
    b.benutzer = v.benutzer >= 1 && v.benutzer <= kMaxBenutzer ? v.benutzer : 1;
    b.benutzerName = text(daten.benutzer(b.benutzer).Name);
    b.monat = a.monat;
    b.eintrag = a.buchung.eintrag;
    b.gesamtkostenVorher = a.gesamtkostenVorher;
    b.gesamtdauerVorher = a.gesamtdauerVorher;
    b.zeitpunkt = a.zeitpunkt;
    b.dauer = a.dauer;
    b.kosten = a.kosten;
    const TMonat& slot = daten.benutzer(b.benutzer).Monate.at(static_cast<size_t>(b.monat));
    // A stored entry gives the name as the data holds it. A full slot has no entry to read, so the
    // name comes from the connection's tariff.
    b.tarifName = b.eintrag >= 0
                      ? text(slot.Verbindungen.at(static_cast<size_t>(b.eintrag)).Tarifname)
                      : text(v.tarif.Name);
    return b;
}

bool BuchungVorhanden(const TDaten& daten, const JournalBuchung& b) {
    const TMonat& slot = daten.benutzer(b.benutzer).Monate.at(static_cast<size_t>(b.monat));
    // Example: the totals stood at 12.50 before a booking of 0.30. If the loaded slot still says
    // 12.50 with the same duration, the save was lost; at 12.80 it holds the booking. Exact
    // comparison works because Qt writes doubles with enough digits to read back the same value.
    if (b.eintrag < 0) // a full slot: its totals moved on from where they stood
        return slot.Gesamtkosten != b.gesamtkostenVorher || slot.Gesamtdauer != b.gesamtdauerVorher;
    const TVerbindung& e = slot.Verbindungen.at(static_cast<size_t>(b.eintrag));
    // Moment, duration and cost must all be equal; the tariff name is not compared.
    return !e.frei() && e.Zeitpunkt == b.zeitpunkt && e.Dauer == b.dauer && e.Kosten == b.kosten;
}

// Cost and duration are passed as finished amounts, so the tariff is given only a name and no
// prices. For kOhneTarif even the name is left unset. The old entry number is not passed on, so
// several bookings belong in their stored order.
void BuchungNachtragen(TDaten& daten, const JournalBuchung& b) {
    TTarif tarif;
    if (b.tarifName != QLatin1String(kOhneTarif)) tarif.Name.setzeText(b.tarifName.toStdString());
    VerbindungBuchen(daten.benutzer(b.benutzer).Monate.at(static_cast<size_t>(b.monat)), tarif,
                     b.kosten, b.dauer, b.zeitpunkt);
}

} // namespace kk
