#!/usr/bin/env bash
# CPU time and peak memory of Kostenkrake idling offline and online (fake
# dial-up link, counter ticking), with full-size data files, against a bare Qt
# program with one window and one 1000 ms timer. CPU counts from 2 s after the
# start (start-up is bench/start.sh's business) to the end of the run; peak
# memory is the whole run's. Runs in a private network namespace; needs root
# or unprivileged user namespaces and /dev/net/tun.
# Given an earlier Krake as third argument, each state is measured for it
# too, right after the current one, in the same run.
# OHNE_MONATSWECHSEL=1: files whose start changes no month (see start.sh).
# Usage: [OHNE_MONATSWECHSEL=1] bench/leerlauf.sh [BUILD] [SECONDS] [EARLIER_KRAKE]
set -euo pipefail
BUILD=$(realpath "${1:-build}")
DAUER=${2:-60}
VORHER=${3:+$(realpath "$3")}
if [ "${KK_IM_NETZ:-}" != 1 ]; then
    exec unshare -n env KK_IM_NETZ=1 bash "$0" "$BUILD" "$DAUER" ${VORHER:+"$VORHER"}
fi
ARBEIT=$(mktemp -d)
trap 'kill $(jobs -p) 2>/dev/null || true; "$BUILD/tools/fake-modem" down ppp0 >/dev/null 2>&1 || true; rm -rf "$ARBEIT"' EXIT
export QT_QPA_PLATFORM=offscreen
export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$ARBEIT}
"$BUILD/bench/volle_dateien" "$ARBEIT" ${OHNE_MONATSWECHSEL:+--ohne-monatswechsel}
if [ -n "$VORHER" ]; then
    mkdir "$ARBEIT/vorher"
    cp "$ARBEIT"/*.kk? "$ARBEIT/vorher/"
    cp "$VORHER" "$ARBEIT/vorher/Krake"
fi
cp "$BUILD/krake/Krake" "$ARBEIT/Krake"

# CPU nanoseconds of all threads of a process so far.
cpu_ns() {
    cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{ s += $1 } END { printf "%d\n", s }'
}

# Prints "idle_cpu_ms peak_kib" of a command.
messen() {
    "$@" >/dev/null 2>&1 &
    local pid=$! a b kib
    sleep 2
    a=$(cpu_ns "$pid")
    sleep "$DAUER"
    b=$(cpu_ns "$pid")
    kib=$(awk '/VmHWM/ {print $2}' "/proc/$pid/status")
    kill "$pid"
    wait "$pid" 2>/dev/null || true
    echo "$(( (b - a) / 1000000 )) $kib"
}

bericht() { # name krake_cpu krake_kib leer_cpu leer_kib
    awk -v n="$1" -v kc="$2" -v kk="$3" -v lc="$4" -v lk="$5" -v d="$DAUER" 'BEGIN {
        printf "%s, %d s: Kostenkrake %d ms CPU, %.1f MB Spitze; leeres Qt-Programm %d ms CPU, %.1f MB Spitze; CPU-Verhältnis %.2f, Speicher %+.1f MB\n",
            n, d, kc, kk / 1024, lc, lk / 1024, (lc ? kc / lc : 0), (kk - lk) / 1024 }'
}

# Both at the same time, so they see the same machine.
lauf() { # name [krake]
    messen "${2:-$ARBEIT/Krake}" >"$ARBEIT/krake.aus" &
    messen "$BUILD/bench/leer_timer" >"$ARBEIT/leer.aus"
    wait
    read -r kc kk <"$ARBEIT/krake.aus"
    read -r lc lk <"$ARBEIT/leer.aus"
    bericht "$1" "$kc" "$kk" "$lc" "$lk"
}

lauf offline
[ -z "$VORHER" ] || lauf "offline (vorher)" "$ARBEIT/vorher/Krake"
# Online: the link is up for the whole run; the counter ticks every second.
"$BUILD/tools/fake-modem" up ppp0 192.0.2.1 192.0.2.2
lauf online
[ -z "$VORHER" ] || lauf "online (vorher)" "$ARBEIT/vorher/Krake"
