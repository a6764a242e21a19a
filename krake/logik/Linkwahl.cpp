/*
 * Picks from the machine's links the one that the setting counts, and turns the setting into JSON
 * text and back. GezaehlterLink passes each link through Kandidat, which applies the setting's
 * mode, and ranks those that remain. The encoder and the decoder look up the mode's keyword in one
 * shared table. The functions keep no state between calls.
 */
#include "Linkwahl.h"

#include "JsonSeitendatei.h"

#include <QJsonDocument>
#include <QJsonParseError>

#include <algorithm>
#include <tuple>

namespace kk {
namespace {

const QString kWahlFormat = QStringLiteral("format");
const QString kUeberwacht = QStringLiteral("ueberwacht");
const QString kLink = QStringLiteral("link");

struct ArtSchluessel {
    Ueberwachung art;
    const char* schluessel;
};
// LinkwahlKodieren and LinkwahlDekodieren both search this table, so a new Ueberwachung value
// needs a row here. Without one the encoder inserts no keyword, and the decoder refuses a text
// that lacks a known one.
constexpr ArtSchluessel kArten[] = {
    {Ueberwachung::NurEinwahl, "ppp"},
    {Ueberwachung::Automatisch, "automatisch"},
    {Ueberwachung::Link, "link"},
};

bool qualifiziert(const LinkStand& l, const Linkwahl& wahl) {
    switch (wahl.art) {
    case Ueberwachung::NurEinwahl:
        return l.art == Linkart::Einwahl;
    case Ueberwachung::Automatisch:
        return AutomatischGezaehlt(l);
    case Ueberwachung::Link:
        return l.name == wahl.link;
    }
    return false;
}

} // namespace

Getaktet GetaktetAusNm(uint wert) {
    switch (wert) {
    case 1:
    case 3:
        return Getaktet::Ja;
    case 2:
    case 4:
        return Getaktet::Nein;
    default:
        return Getaktet::Unbekannt;
    }
}

bool AutomatischGezaehlt(const LinkStand& link) {
    // NetworkManager's word outranks the kind: a mobile link reported as Nein is not counted,
    // while a WLAN reported as Ja is.
    if (link.getaktet != Getaktet::Unbekannt) return link.getaktet == Getaktet::Ja;
    return link.art == Linkart::Einwahl || link.art == Linkart::Mobilfunk;
}

bool Kandidat(const LinkStand& link, const Linkwahl& wahl) {
    return link.oben && !AdressText(link).isEmpty() && qualifiziert(link, wahl);
}

std::optional<LinkStand> GezaehlterLink(const std::vector<LinkStand>& links, const Linkwahl& wahl) {
    const LinkStand* bester = nullptr;
    // A link without its own default route ranks after every one with one.
    auto rang = [](const LinkStand& l) {
        // Tuples compare from left to right and false sorts before true. A link with metric 0 and
        // index 5 gives (false, 0, 5) and so beats (true, 0, 2), a link without a route. The 0
        // from value_or only fills the place, as the first element has already separated the two
        // kinds.
        return std::make_tuple(!l.metrik.has_value(), l.metrik.value_or(0), l.index);
    };
    for (const LinkStand& l : links) {
        if (!Kandidat(l, wahl)) continue;
        // `bester` points into `links`; the result is a copy, so it stays valid after the caller's
        // vector changes.
        if (!bester || rang(l) < rang(*bester)) bester = &l;
    }
    if (!bester) return std::nullopt;
    return *bester;
}

QString AdressText(const LinkStand& link) {
    return link.ipv4.isEmpty() ? link.ipv6 : link.ipv4;
}

QString LinkText(const LinkStand& link) {
    QString text = link.name + QStringLiteral(" – ") + LinkartText(link.art);
    if (link.art == Linkart::Wlan && !link.nmId.isEmpty())
        text += QStringLiteral(" „%1“").arg(link.nmId);
    if (link.getaktet == Getaktet::Ja) text += QStringLiteral(", getaktet");
    if (link.getaktet == Getaktet::Nein) text += QStringLiteral(", nicht getaktet");
    return text;
}

QString LinkwahlText(const Linkwahl& wahl) {
    switch (wahl.art) {
    case Ueberwachung::NurEinwahl:
        return QStringLiteral("Nur Einwahl (PPP)");
    case Ueberwachung::Automatisch:
        return QStringLiteral("Automatisch");
    case Ueberwachung::Link:
        return wahl.link;
    }
    return {};
}

QByteArray LinkwahlKodieren(const Linkwahl& wahl) {
    // Starting from the unknown keys carries them through a read and a write. The program's own
    // keys are inserted afterwards, so they win over an equal key in `weitere`.
    QJsonObject o = wahl.weitere;
    o.insert(kWahlFormat, 1);
    for (const auto& a : kArten)
        if (a.art == wahl.art) o.insert(kUeberwacht, QLatin1String(a.schluessel));
    if (wahl.art == Ueberwachung::Link) o.insert(kLink, wahl.link);
    return QJsonDocument(o).toJson(QJsonDocument::Indented);
}

std::optional<Linkwahl> LinkwahlDekodieren(const QByteArray& text, QString* grund) {
    auto abweisen = [&](const QString& w) {
        if (grund) *grund = w;
        return std::nullopt;
    };
    QJsonParseError fehler{};
    const QJsonDocument doc = QJsonDocument::fromJson(text, &fehler);
    if (fehler.error != QJsonParseError::NoError || !doc.isObject())
        return abweisen(QStringLiteral("sie ist kein JSON-Objekt"));
    const QJsonObject o = doc.object();
    // The comparison includes the type, so a missing key or the string "1" is refused too.
    if (o.value(kWahlFormat) != QJsonValue(1))
        return abweisen(QStringLiteral("„format“ ist nicht 1"));
    Linkwahl wahl;
    // A missing or non-string value becomes an empty string, which matches no keyword and is
    // refused below.
    const QString art = o.value(kUeberwacht).toString();
    const auto* a = std::find_if(std::begin(kArten), std::end(kArten), [&](const ArtSchluessel& e) {
        return art == QLatin1String(e.schluessel);
    });
    if (a == std::end(kArten))
        return abweisen(QStringLiteral("„ueberwacht“ ist nicht „ppp“, „automatisch“ oder „link“"));
    wahl.art = a->art;
    if (wahl.art == Ueberwachung::Link) {
        // A missing or non-string name becomes empty and is refused. The length counts UTF-8
        // bytes, not characters: eight "ü" make 16 and are too long.
        wahl.link = o.value(kLink).toString();
        // An interface name: at most 15 bytes, no slash, no blank.
        if (wahl.link.isEmpty() || wahl.link.toUtf8().size() > 15 ||
            wahl.link.contains(QLatin1Char('/')) || wahl.link.contains(QLatin1Char(' ')))
            return abweisen(QStringLiteral("„link“ ist kein Name einer Netzwerkschnittstelle"));
    }
    // "link" is taken out in the other modes as well, so a leftover name does not return to the
    // file through `weitere`.
    wahl.weitere = JsonOhne(o, {kWahlFormat, kUeberwacht, kLink});
    return wahl;
}

} // namespace kk
