/*
 * Sorts a network link into a Linkart from small sysfs files and link targets, keeping no state
 * between calls. In LinkartAusSysfs the first matching test decides, so the order of the tests is
 * part of the result. A file that cannot be opened reads as empty instead of raising an error.
 */
#include "Linkart.h"

#include <QFile>
#include <QFileInfo>

#include <net/if_arp.h>

namespace kk {
namespace {

QByteArray lesen(const QString& pfad) {
    QFile f(pfad);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.read(4096);
}

QByteArray geraetetyp(const QString& ordner) {
    for (const QByteArray& zeile : lesen(ordner + QStringLiteral("/uevent")).split('\n'))
        if (zeile.startsWith("DEVTYPE=")) return zeile.mid(8).trimmed();
    return {};
}

// USB and PCI network drivers of modems and of phones that share their
// connection.
bool einer(const QString& treiber, std::initializer_list<const char*> namen) {
    for (const char* n : namen)
        if (treiber == QLatin1String(n)) return true;
    return false;
}

} // namespace

Linkart LinkartAusSysfs(const QString& netz, const QString& name) {
    const QString ordner = netz + QLatin1Char('/') + name;
    bool zahl = false;
    const int typ = lesen(ordner + QStringLiteral("/type")).trimmed().toInt(&zahl);
    // An empty text is no number either, so a link without a folder ends here.
    if (!zahl) return Linkart::Sonstige;
    if (typ == ARPHRD_PPP) return Linkart::Einwahl;

    const QByteArray devtyp = geraetetyp(ordner);
    // The driver's name is the last part of the link's target; without a link it is empty and
    // matches no list.
    const QString treiber =
        QFileInfo(QFileInfo(ordner + QStringLiteral("/device/driver")).symLinkTarget()).fileName();
    // Modems, wireless cards and tethered phones can also report ARPHRD_ETHER and have a device,
    // so their tests must stay ahead of the Ethernet one.
    if (devtyp == "wwan" ||
        einer(treiber, {"qmi_wwan", "cdc_mbim", "huawei_cdc_ncm", "mhi_net", "mhi_wwan_mbim"}))
        return Linkart::Mobilfunk;
    if (devtyp == "wlan" || QFileInfo::exists(ordner + QStringLiteral("/wireless")) ||
        QFileInfo::exists(ordner + QStringLiteral("/phy80211")))
        return Linkart::Wlan;
    if (devtyp == "gadget" || devtyp == "bluetooth" ||
        einer(treiber, {"rndis_host", "cdc_ether", "ipheth", "cdc_ncm", "cdc_eem"}))
        return Linkart::Tethering;
    // A virtual link (veth, bridge, tunnel) has no device of its own.
    if (typ == ARPHRD_ETHER && QFileInfo::exists(ordner + QStringLiteral("/device")))
        return Linkart::Ethernet;
    return Linkart::Sonstige;
}

int SysfsIndex(const QString& netz, const QString& name) {
    return lesen(netz + QLatin1Char('/') + name + QStringLiteral("/ifindex")).trimmed().toInt();
}

} // namespace kk
