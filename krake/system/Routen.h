#pragma once
// The default routes of the kernel's main table, as /proc/net shows them for
// the program's network namespace.
#include <QByteArray>
#include <QHash>
#include <QString>

namespace kk {

// The lowest metric of each link's own default routes (IPv4 and IPv6), by
// link name, from the texts of /proc/net/route and /proc/net/ipv6_route.
// Routes that are not up or that reject are left out.
QHash<QString, quint32> DefaultMetriken(const QByteArray& route, const QByteArray& ipv6Route);

// The same, read from /proc/net.
QHash<QString, quint32> DefaultMetrikenLesen();

} // namespace kk
