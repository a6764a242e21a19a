/*
 * Turns the kernel's IPv4 and IPv6 route tables into one map from link name to the lowest metric
 * among its usable default routes. DefaultMetrikenLesen fetches the two texts and DefaultMetriken
 * parses them, so the parsing itself touches no files. Both tables feed the same map, so a link's
 * IPv4 and IPv6 metrics compete for one value.
 */
#include "Routen.h"

#include <QFile>

#include <algorithm>

namespace kk {
namespace {

constexpr uint kUp = 0x0001;     // RTF_UP
constexpr uint kReject = 0x0200; // RTF_REJECT

void eintragen(QHash<QString, quint32>& metriken, const QString& link, quint32 metrik) {
    // Metrics 600 and then 100 for one link leave 100, in either order.
    auto it = metriken.find(link);
    if (it == metriken.end())
        metriken.insert(link, metrik);
    else
        *it = std::min(*it, metrik);
}

QByteArray lesen(const char* pfad) {
    QFile f(QString::fromLatin1(pfad));
    // An unreadable file becomes an empty text, which yields no routes.
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
}

} // namespace

QHash<QString, quint32> DefaultMetriken(const QByteArray& route, const QByteArray& ipv6Route) {
    QHash<QString, quint32> metriken;
    // Iface Destination Gateway Flags RefCnt Use Metric Mask ...; the first
    // line names the columns.
    const QList<QByteArray> zeilen4 = route.split('\n');
    for (qsizetype i = 1; i < zeilen4.size(); ++i) {
        const QList<QByteArray> f = zeilen4[i].simplified().split(' ');
        if (f.size() < 8) continue;
        bool ok = true;
        // Each toUInt overwrites ok, so a field is parsed only while those before it were good; a
        // later success would otherwise hide an earlier failure.
        const uint ziel = f[1].toUInt(&ok, 16);
        const uint flaggen = ok ? f[3].toUInt(&ok, 16) : 0;
        const quint32 metrik = ok ? f[6].toUInt(&ok, 10) : 0;
        const uint maske = ok ? f[7].toUInt(&ok, 16) : 1;
        if (!ok || ziel != 0 || maske != 0 || !(flaggen & kUp) || (flaggen & kReject)) continue;
        eintragen(metriken, QString::fromLocal8Bit(f[0]), metrik);
    }
    // Destination prefix-length source prefix-length next-hop metric refcount
    // use flags device, in hex.
    for (const QByteArray& zeile : ipv6Route.split('\n')) {
        const QList<QByteArray> f = zeile.simplified().split(' ');
        if (f.size() < 10) continue;
        bool ok = true;
        const uint laenge = f[1].toUInt(&ok, 16);
        // Hex here, unlike the decimal metric of the IPv4 table: 00000064 means 100.
        const quint32 metrik = ok ? f[5].toUInt(&ok, 16) : 0;
        const uint flaggen = ok ? f[8].toUInt(&ok, 16) : 0;
        if (!ok || laenge != 0 || f[0].count('0') != f[0].size() || !(flaggen & kUp) ||
            (flaggen & kReject))
            continue;
        eintragen(metriken, QString::fromLocal8Bit(f[9]), metrik);
    }
    return metriken;
}

QHash<QString, quint32> DefaultMetrikenLesen() {
    return DefaultMetriken(lesen("/proc/net/route"), lesen("/proc/net/ipv6_route"));
}

} // namespace kk
