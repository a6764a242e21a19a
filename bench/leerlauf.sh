#!/usr/bin/env bash
# CPU time and peak memory of Kostenkrake idling for a while offline and
# online (fake dial-up link), against a bare Qt program with one window and one
# 1000 ms timer. Runs in a private network namespace; needs root or
# unprivileged user namespaces and /dev/net/tun.
# Usage: bench/leerlauf.sh [BUILD] [SECONDS]
set -euo pipefail
BUILD=$(realpath "${1:-build}")
DAUER=${2:-60}
if [ "${KK_IM_NETZ:-}" != 1 ]; then
    exec unshare -n env KK_IM_NETZ=1 bash "$0" "$BUILD" "$DAUER"
fi
ARBEIT=$(mktemp -d)
trap 'kill $(jobs -p) 2>/dev/null || true; "$BUILD/tools/fake-modem" down ppp0 >/dev/null 2>&1 || true; rm -rf "$ARBEIT"' EXIT
export QT_QPA_PLATFORM=offscreen
cp "$BUILD/krake/Krake" "$ARBEIT/Krake"
"$BUILD/tests/kkfixture" "$ARBEIT" "$(date +%-m)"

# Prints "cpu_ms peak_kib" of a command that ran for DAUER seconds.
messen() {
    "$@" >/dev/null 2>&1 &
    local pid=$!
    sleep "$DAUER"
    local ticks hz kib
    ticks=$(awk '{print $14 + $15}' "/proc/$pid/stat")
    hz=$(getconf CLK_TCK)
    kib=$(awk '/VmHWM/ {print $2}' "/proc/$pid/status")
    kill "$pid"
    wait "$pid" 2>/dev/null || true
    echo "$(( ticks * 1000 / hz )) $kib"
}

bericht() { # name krake_cpu krake_kib leer_cpu leer_kib
    awk -v n="$1" -v kc="$2" -v kk="$3" -v lc="$4" -v lk="$5" -v d="$DAUER" 'BEGIN {
        printf "%s, %d s: Kostenkrake %d ms CPU, %d KiB Spitze; leeres Qt-Programm %d ms CPU, %d KiB Spitze; Verhältnis CPU %.2f, Speicher %.2f\n",
            n, d, kc, kk, lc, lk, (lc ? kc / lc : 0), (lk ? kk / lk : 0) }'
}

# Offline: both at the same time, so they see the same machine.
messen "$ARBEIT/Krake" >"$ARBEIT/krake.aus" &
messen "$BUILD/bench/leer_timer" >"$ARBEIT/leer.aus"
wait
read -r kc kk <"$ARBEIT/krake.aus"
read -r lc lk <"$ARBEIT/leer.aus"
bericht offline "$kc" "$kk" "$lc" "$lk"

# Online: the link is up for the whole run; the counter ticks every second.
"$BUILD/tools/fake-modem" up ppp0 192.0.2.1 192.0.2.2
messen "$ARBEIT/Krake" >"$ARBEIT/krake.aus" &
messen "$BUILD/bench/leer_timer" >"$ARBEIT/leer.aus"
wait
read -r kc kk <"$ARBEIT/krake.aus"
read -r lc lk <"$ARBEIT/leer.aus"
bericht online "$kc" "$kk" "$lc" "$lk"
