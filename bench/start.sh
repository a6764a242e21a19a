#!/usr/bin/env bash
# Start-up of the real main program with full-size data files, from exec to
# its main window shown, against a bare Qt program showing one empty window;
# both on the offscreen platform. KK_NACH_START_ENDEN makes Krake end at the
# first event after showing its window, as the icon's "Beenden" does: nothing
# is saved. Prints CPU time (task-clock), page faults and the ratios, as
# medians of runs taken in turn.
# Usage: bench/start.sh [BUILD] [RUNS]
set -euo pipefail
BUILD=$(realpath "${1:-build}")
N=${2:-31}
DIR=$(mktemp -d)
trap 'rm -rf "$DIR"' EXIT
# The data directory is the program's own: Krake runs from a copy beside the files.
cp "$BUILD/krake/Krake" "$DIR/Krake"
"$BUILD/bench/volle_dateien" "$DIR"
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

# Runs two programs in turn, N times, so the machine's drift hits both alike;
# writes a line "a_ms a_faults b_ms b_faults" per pair to file $1.
im_wechsel() { # file program_a program_b
    : >"$1"
    for _ in $(seq "$N"); do
        read -r at af < <(messen "$2")
        read -r bt bf < <(messen "$3")
        echo "$at $af $bt $bf" >>"$1"
    done
}
median() { sort -g | awk '{ w[NR] = $1 } END { print (NR % 2) ? w[(NR + 1) / 2] : (w[NR / 2] + w[NR / 2 + 1]) / 2 }'; }
# The median of column $2 of file $1, or of the pairs' ratios of columns $2/$3.
spalte() { awk -v s="$2" '{ print $s }' "$1" | median; }
verhaeltnis() { awk -v a="$2" -v b="$3" '{ print $a / $b }' "$1" | median; }

vorher=$(stat -c %Y.%i "$DIR/Daten.kkd" "$DIR/Tarife.kkt")
timeout 20 "$DIR/Krake" >/dev/null 2>&1 # warms the page cache
"$BUILD/bench/start_leer" >/dev/null 2>&1
im_wechsel "$DIR/paare" "$DIR/Krake" "$BUILD/bench/start_leer"
# A save would have replaced the files (new inode).
[ "$vorher" = "$(stat -c %Y.%i "$DIR/Daten.kkd" "$DIR/Tarife.kkt")" ] ||
    echo "Warnung: Krake hat beim Beenden gespeichert" >&2
kt=$(spalte "$DIR/paare" 1) kf=$(spalte "$DIR/paare" 2)
lt=$(spalte "$DIR/paare" 3) lf=$(spalte "$DIR/paare" 4)
rt=$(verhaeltnis "$DIR/paare" 1 3) rf=$(verhaeltnis "$DIR/paare" 2 4)
awk -v kt="$kt" -v kf="$kf" -v lt="$lt" -v lf="$lf" -v rt="$rt" -v rf="$rf" -v n="$N" 'BEGIN {
    printf "Start bis Hauptfenster (Mediane aus %d Läufen im Wechsel):\n", n
    printf "  Kostenkrake:        %7.1f ms CPU, %6d Seitenfehler\n", kt, kf
    printf "  leeres Qt-Fenster:  %7.1f ms CPU, %6d Seitenfehler\n", lt, lf
    printf "  Verhältnis:         %7.2f CPU,    %6.2f Seitenfehler\n", rt, rf }'

# For comparison only: the bare window with one line of text, which loads and
# draws a font as every program that shows text does.
if [ -x "$BUILD/bench/start_text" ]; then
    im_wechsel "$DIR/text" "$BUILD/bench/start_text" "$BUILD/bench/start_leer"
    awk -v tt="$(spalte "$DIR/text" 1)" -v rt="$(verhaeltnis "$DIR/text" 1 3)" 'BEGIN {
        printf "  zum Vergleich: Qt-Fenster mit einer Zeile Text %.1f ms CPU, %.2f des leeren\n", tt, rt }'
fi
