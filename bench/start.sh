#!/usr/bin/env bash
# Start-up of the main program with full-size data files against a bare Qt
# program showing one window; prints wall-clock medians and their ratio.
set -euo pipefail
BUILD=${1:-build}
DIR=$(mktemp -d)
trap 'rm -rf "$DIR"' EXIT
"$BUILD/bench/volle_dateien" "$DIR"
export QT_QPA_PLATFORM=offscreen
messen() {
    local n=21 zeiten=()
    for _ in $(seq $n); do
        local a b
        a=$(date +%s%N)
        "$@" >/dev/null 2>&1
        b=$(date +%s%N)
        zeiten+=($(( (b - a) / 1000 )))
    done
    printf '%s\n' "${zeiten[@]}" | sort -n | sed -n "$(( (n + 1) / 2 ))p"
}
krake=$(messen "$BUILD/bench/start_krake" "$DIR")
leer=$(messen "$BUILD/bench/start_leer")
echo "Start bis Hauptfenster (Median, µs): Kostenkrake $krake, leeres Qt-Fenster $leer"
awk -v a="$krake" -v b="$leer" 'BEGIN { printf "Verhältnis: %.2f\n", a / b }'
