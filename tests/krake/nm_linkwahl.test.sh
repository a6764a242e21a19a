#!/usr/bin/env bash
# "Automatisch" against NetworkManager itself, in network and mount
# namespaces of the test's own: a private system bus, NetworkManager with
# keyfile settings in a temporary folder and no polkit, its state and run
# folders on tmpfs. It makes the veth link kkveth0 from the connection
# "Kraken-Test", metered; nm_linkwahl then checks that it is counted, and
# not counted once the connection is set to not metered. The machine's own
# NetworkManager, if any, is never touched.
set -euo pipefail
BUILD=${KK_BUILD:?}

ueberspringen() {
    echo "Übersprungen: $*"
    exit 77
}

if [ "${KK_IM_NETZ:-}" != 1 ]; then
    [ "$(id -u)" = 0 ] || ueberspringen "braucht root (Mount- und Netzwerk-Namensraum)"
    command -v NetworkManager >/dev/null || [ -x /usr/sbin/NetworkManager ] ||
        ueberspringen "NetworkManager fehlt"
    command -v nmcli >/dev/null || ueberspringen "nmcli fehlt"
    command -v dbus-daemon >/dev/null || ueberspringen "dbus-daemon fehlt"
    unshare -mn true 2>/dev/null || ueberspringen "keine eigenen Namensräume möglich"
    exec unshare -mn --propagation private env KK_IM_NETZ=1 bash "$0" "$@"
fi

ARBEIT=$(mktemp -d)
PIDS=()
aufraeumen() {
    for p in "${PIDS[@]}"; do kill "$p" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$ARBEIT"
}
trap aufraeumen EXIT
scheitern() {
    echo "FEHLER: $*" >&2
    sed 's/^/  nm: /' "$ARBEIT/nm.log" >&2 || true
    exit 1
}

# NetworkManager's fixed folders, this namespace's own.
for ordner in /run/NetworkManager /var/lib/NetworkManager /etc/NetworkManager; do
    mkdir -p "$ordner"
    mount -t tmpfs tmpfs "$ordner"
done
mkdir -p /etc/NetworkManager/system-connections /etc/NetworkManager/conf.d
# sysfs of this network namespace.
mount -t sysfs sysfs /sys
ip link set lo up

cat >"$ARBEIT/bus.conf" <<EOC
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>system</type>
  <listen>unix:path=$ARBEIT/bus</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow user="*"/><allow own="*"/>
    <allow send_destination="*"/><allow receive_sender="*"/>
  </policy>
</busconfig>
EOC
dbus-daemon --config-file="$ARBEIT/bus.conf" --nofork --print-address=3 3>"$ARBEIT/adresse" &
PIDS+=($!)
for _ in $(seq 100); do [ -s "$ARBEIT/adresse" ] && break; sleep 0.05; done
[ -s "$ARBEIT/adresse" ] || scheitern "der Bus startet nicht"
export DBUS_SYSTEM_BUS_ADDRESS="unix:path=$ARBEIT/bus"

cat >/etc/NetworkManager/NetworkManager.conf <<EOC
[main]
plugins=keyfile
auth-polkit=false
dhcp=internal
EOC
cat >/etc/NetworkManager/system-connections/kk.nmconnection <<EOC
[connection]
id=Kraken-Test
type=veth
interface-name=kkveth0
metered=1

[veth]
peer=kkpeer0

[ipv4]
method=manual
address1=192.0.2.10/24,192.0.2.1
route-metric=50

[ipv6]
method=disabled
EOC
chmod 600 /etc/NetworkManager/system-connections/kk.nmconnection

NetworkManager --no-daemon --debug >"$ARBEIT/nm.log" 2>&1 &
NM=$!
PIDS+=("$NM")
# The peer carries no connection of its own; up, it gives kkveth0 its carrier.
verbunden() {
    ip link set kkpeer0 up 2>/dev/null || true
    nmcli -t -f DEVICE,STATE device 2>/dev/null | grep -qx "kkveth0:connected"
}
for _ in $(seq 300); do verbunden && break; sleep 0.05; done
verbunden || scheitern "NetworkManager bringt kkveth0 nicht hoch"

KK_NM_PID=$NM QT_QPA_PLATFORM=offscreen "$BUILD/tests/krake_system_nm_linkwahl" ||
    scheitern "nm_linkwahl"
echo OK
