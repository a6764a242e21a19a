/*
 * Turns an icon into raw pixel pictures and carries the item's and menu's structures over D-Bus.
 * Each writing operator and its reading partner handle the same fields in the same order, and that
 * order is the wire signature, so a change to one needs the same change in the other. A menu entry
 * nests through variants, which works only once its type is registered.
 */
#include "SniTypen.h"

#include <QDBusMetaType>
#include <QDBusVariant>
#include <QImage>
#include <QtEndian>

namespace kk {

SniBilder SniBilderAus(const QIcon& symbol) {
    SniBilder bilder;
    // An icon may give a smaller picture than asked for, so the size sent is the image's own.
    for (const int seite : {16, 22, 24, 32, 48, 64}) {
        const QImage bild =
            symbol.pixmap(seite, seite).toImage().convertToFormat(QImage::Format_ARGB32);
        // An icon without pictures ends as an empty list.
        if (bild.isNull()) continue;
        SniBild b{bild.width(), bild.height(), {}};
        // Four bytes per pixel: 22 by 22 takes 1936. The cast widens the product before it can
        // overflow an int.
        b.daten.resize(static_cast<qsizetype>(bild.width()) * bild.height() * 4);
        auto* ziel = reinterpret_cast<quint32*>(b.daten.data());
        for (int y = 0; y < bild.height(); ++y) {
            const auto* zeile = reinterpret_cast<const quint32*>(bild.constScanLine(y));
            // A pixel is one number, 0xAARRGGBB; big-endian storage puts A, R, G, B in memory on
            // every processor.
            for (int x = 0; x < bild.width(); ++x)
                *ziel++ = qToBigEndian(zeile[x]);
        }
        bilder << b;
    }
    return bilder;
}

void SniTypenAnmelden() {
    // The static's initialiser runs once, even with several threads calling.
    static const bool angemeldet = [] {
        qDBusRegisterMetaType<SniBild>();
        qDBusRegisterMetaType<SniBilder>();
        qDBusRegisterMetaType<SniTip>();
        qDBusRegisterMetaType<SniMenueEintrag>();
        qDBusRegisterMetaType<SniEintragEigenschaften>();
        qDBusRegisterMetaType<SniEigenschaftenListe>();
        return true;
    }();
    Q_UNUSED(angemeldet);
}

QDBusArgument& operator<<(QDBusArgument& a, const SniBild& b) {
    a.beginStructure();
    a << b.breite << b.hoehe << b.daten;
    a.endStructure();
    return a;
}

const QDBusArgument& operator>>(const QDBusArgument& a, SniBild& b) {
    a.beginStructure();
    a >> b.breite >> b.hoehe >> b.daten;
    a.endStructure();
    return a;
}

QDBusArgument& operator<<(QDBusArgument& a, const SniTip& t) {
    a.beginStructure();
    a << t.symbolName << t.bilder << t.titel << t.text;
    a.endStructure();
    return a;
}

const QDBusArgument& operator>>(const QDBusArgument& a, SniTip& t) {
    a.beginStructure();
    a >> t.symbolName >> t.bilder >> t.titel >> t.text;
    a.endStructure();
    return a;
}

QDBusArgument& operator<<(QDBusArgument& a, const SniMenueEintrag& e) {
    a.beginStructure();
    a << e.id << e.eigenschaften;
    // The children travel as variants, each holding an entry.
    a.beginArray(qMetaTypeId<QDBusVariant>());
    // Each child comes back through this operator, down to entries whose array is empty.
    for (const SniMenueEintrag& kind : e.kinder)
        a << QDBusVariant(QVariant::fromValue(kind));
    a.endArray();
    a.endStructure();
    return a;
}

const QDBusArgument& operator>>(const QDBusArgument& a, SniMenueEintrag& e) {
    a.beginStructure();
    a >> e.id >> e.eigenschaften;
    // The target may still hold children from an earlier read.
    e.kinder.clear();
    a.beginArray();
    while (!a.atEnd()) {
        QDBusVariant v;
        a >> v;
        // A structure inside a variant arrives still packed as a QDBusArgument; the cast unpacks
        // it with this same operator.
        e.kinder << qdbus_cast<SniMenueEintrag>(v.variant().value<QDBusArgument>());
    }
    a.endArray();
    a.endStructure();
    return a;
}

QDBusArgument& operator<<(QDBusArgument& a, const SniEintragEigenschaften& e) {
    a.beginStructure();
    a << e.id << e.eigenschaften;
    a.endStructure();
    return a;
}

const QDBusArgument& operator>>(const QDBusArgument& a, SniEintragEigenschaften& e) {
    a.beginStructure();
    a >> e.id >> e.eigenschaften;
    a.endStructure();
    return a;
}

} // namespace kk
