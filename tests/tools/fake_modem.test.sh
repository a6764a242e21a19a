#!/usr/bin/env bash
# The fake modem runs in any private network namespace, also where it cannot
# see who made it (its traffic of known size is tested with the link's
# counters): a PID namespace of its own (its PID 1 shares its network)
# and a maker that ended and left it to be re-parented; where the device's
# mode keeps a user out, it says so. (That it refuses in the machine's own
# network is tested with the detector.)
set -euo pipefail
BUILD=${KK_BUILD:?}
ueberspringen() { echo "ÜBERSPRUNGEN: $*"; exit 77; }
[ -c /dev/net/tun ] || ueberspringen "/dev/net/tun fehlt"
unshare -n true 2>/dev/null || ueberspringen "keine eigenen Netz-Namensräume möglich"
MODEM="$BUILD/tools/fake-modem"
ARBEIT=$(mktemp -d)
trap 'rm -rf "$ARBEIT"' EXIT

if unshare -n -p -f --mount-proc true 2>/dev/null; then
    unshare -n -p -f --mount-proc sh -c "
        '$MODEM' up ppp0 192.0.2.1 192.0.2.2 && '$MODEM' up ppp1 192.0.2.3 192.0.2.4 &&
        '$MODEM' down ppp0" || { echo "FEHLER: verweigert im eigenen PID-Namensraum"; exit 1; }
fi

# The maker exits at once; the modem, re-parented, still works.
unshare -n sh -c "(sleep 0.5; '$MODEM' up ppp0 192.0.2.1 192.0.2.2; echo \$? >'$ARBEIT/ergebnis') &"
for _ in $(seq 100); do [ -s "$ARBEIT/ergebnis" ] && break; sleep 0.1; done
[ "$(cat "$ARBEIT/ergebnis" 2>/dev/null)" = 0 ] || { echo "FEHLER: verweigert nach Umhängen"; exit 1; }

# The other kinds: a mobile link is raw IP (no hardware address); tethering
# is a veth pair whose phone end, reachable without ARP, goes with it. A
# link that is not the fake modem's own is neither driven nor removed.
"$MODEM" --help | grep -q "verkehr NAME RUNTER HOCH" || { echo "FEHLER: --help nennt verkehr nicht"; exit 1; }
if command -v ip >/dev/null; then
    unshare -n sh -c "
        set -e
        nie() { if \"\$@\" 2>/dev/null; then echo \"gelang: \$*\"; exit 1; fi; }
        '$MODEM' mobil wwan0 192.0.2.1 192.0.2.2
        ip -o link show wwan0 | grep -q 'link/none'
        '$MODEM' tethering usb0 192.0.2.5 192.0.2.6
        ip -o link show usb0-tel | grep -q 'link/ether'
        ip neigh show 192.0.2.6 dev usb0 | grep -q PERMANENT
        ip link add eth0 type veth peer name eth1
        ip addr add 192.0.2.9/24 dev eth0
        nie '$MODEM' down eth0
        nie '$MODEM' verkehr eth0 100 100
        nie '$MODEM' mobil eth0 192.0.2.9 192.0.2.10
        ip link show eth1 >/dev/null
        '$MODEM' down usb0
        nie ip link show usb0-tel
        '$MODEM' down wwan0
        nie ip link show wwan0" >"$ARBEIT/arten" 2>&1 ||
        { echo "FEHLER: Mobilfunk/Tethering: $(cat "$ARBEIT/arten")"; exit 1; }
fi

# Where /dev/net/tun is not open to everyone (no udev: containers, chroots),
# an ordinary user in a user namespace of his own is told that the device's
# mode is the cause, not missing rights.
modus=$(stat -c %a /dev/net/tun)
if [ $((8#$modus & 6)) -ne 6 ] && [ "$(id -u)" -eq 0 ] && id nobody >/dev/null 2>&1 &&
    runuser -u nobody -- unshare -rn true 2>/dev/null && runuser -u nobody -- test -x "$MODEM"; then
    status=0
    runuser -u nobody -- unshare -rn "$MODEM" up ppp0 192.0.2.1 192.0.2.2 2>"$ARBEIT/fehler" ||
        status=$?
    [ "$status" -eq 1 ] && grep -q "das Gerät hat die Rechte 0$modus" "$ARBEIT/fehler" ||
        { echo "FEHLER: nennt die Rechte von /dev/net/tun nicht (Status $status): $(cat "$ARBEIT/fehler")"; exit 1; }
fi

echo OK
