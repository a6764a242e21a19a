#!/usr/bin/env bash
# Start-up of the real main program with full-size data files, from exec to
# its main window shown, against a bare Qt program showing one line of text
# (any window with text pays the font set-up); both on the offscreen
# platform. KK_NACH_START_ENDEN makes Krake end at the first event after
# showing its window, as the icon's "Beenden" does: nothing is saved. Prints
# CPU time (task-clock), page faults and the ratios, as medians of runs taken
# in turn. Given an earlier Krake as third argument, it runs in the same
# turns, so before and after are measured in one run.
# The files' slots hold last year's bookings and Krake never saves, so each
# start runs a month change that clears this month's slot of each user; with
# OHNE_MONATSWECHSEL=1 this month's slots hold this month's bookings and a
# start changes no month.
# Usage: [OHNE_MONATSWECHSEL=1] bench/start.sh [BUILD] [RUNS] [EARLIER_KRAKE]
set -euo pipefail
BUILD=$(realpath "${1:-build}")
N=${2:-31}
VORHER=${3:+$(realpath "$3")}
DIR=$(mktemp -d)
trap 'rm -rf "$DIR"' EXIT
# The data directory is the program's own: Krake runs from a copy beside the
# files; the earlier one from its own copy of the same files.
"$BUILD/bench/volle_dateien" "$DIR" ${OHNE_MONATSWECHSEL:+--ohne-monatswechsel}
cp "$BUILD/krake/Krake" "$DIR/Krake"
if [ -n "$VORHER" ]; then
    mkdir "$DIR/vorher"
    cp "$DIR"/*.kk? "$DIR/vorher/"
    cp "$VORHER" "$DIR/vorher/Krake"
fi
export QT_QPA_PLATFORM=offscreen
export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$DIR}

# Prints "task_clock_ms page_faults" of one run.
messen() {
    perf stat -x, -e task-clock,page-faults "$@" 2>&1 >/dev/null |
        awk -F, '$3 == "task-clock" { t = $1 } $3 == "page-faults" { f = $1 }
                 END { printf "%.2f %d\n", t, f }'
}

# Every run of Krake ends at the first event after its window was shown; the
# bare programs do not read the variable.
export KK_NACH_START_ENDEN=1

# Runs the programs in turn, N times, so the machine's drift hits all alike;
# writes a line "ms faults ms faults ..." per round to file $1.
im_wechsel() { # file program...
    local datei=$1 zeile
    shift
    : >"$datei"
    for _ in $(seq "$N"); do
        zeile=""
        for p in "$@"; do zeile="$zeile $(messen "$p")"; done
        echo "$zeile" >>"$datei"
    done
}
median() { sort -g | awk '{ w[NR] = $1 } END { print (NR % 2) ? w[(NR + 1) / 2] : (w[NR / 2] + w[NR / 2 + 1]) / 2 }'; }
# The median of column $2 of file $1, or of the rounds' ratios of columns $2/$3.
spalte() { awk -v s="$2" '{ print $s }' "$1" | median; }
verhaeltnis() { awk -v a="$2" -v b="$3" '{ print $a / $b }' "$1" | median; }

vorher=$(stat -c %Y.%i "$DIR/Daten.kkd" "$DIR/Tarife.kkt")
timeout 20 "$DIR/Krake" >/dev/null 2>&1 # warms the page cache
"$BUILD/bench/start_text" >/dev/null 2>&1
programme=("$DIR/Krake" "$BUILD/bench/start_text")
if [ -n "$VORHER" ]; then
    timeout 20 "$DIR/vorher/Krake" >/dev/null 2>&1
    programme+=("$DIR/vorher/Krake")
fi
im_wechsel "$DIR/runden" "${programme[@]}"
# A save would have replaced the files (new inode).
[ "$vorher" = "$(stat -c %Y.%i "$DIR/Daten.kkd" "$DIR/Tarife.kkt")" ] ||
    echo "Warnung: Krake hat beim Beenden gespeichert" >&2

zeile() { # label, column of ms, column of faults
    awk -v l="$1" -v t="$(spalte "$DIR/runden" "$2")" -v f="$(spalte "$DIR/runden" "$3")" \
        -v rt="$(verhaeltnis "$DIR/runden" "$2" 3)" -v rf="$(verhaeltnis "$DIR/runden" "$3" 4)" 'BEGIN {
        printf "  %-22s %7.1f ms CPU, %6d Seitenfehler; zum Textfenster %.2f CPU, %.2f Seitenfehler\n",
            l, t, f, rt, rf }'
}
echo "Start bis Hauptfenster (Mediane aus $N Runden im Wechsel):"
zeile "Kostenkrake:" 1 2
[ -z "$VORHER" ] || zeile "Kostenkrake vorher:" 5 6
awk -v t="$(spalte "$DIR/runden" 3)" -v f="$(spalte "$DIR/runden" 4)" 'BEGIN {
    printf "  %-22s %7.1f ms CPU, %6d Seitenfehler\n", "Qt-Fenster mit Text:", t, f }'
[ -z "$VORHER" ] || awk -v r="$(verhaeltnis "$DIR/runden" 1 5)" 'BEGIN {
    printf "  nachher zu vorher, Runde für Runde: %.2f CPU\n", r }'
