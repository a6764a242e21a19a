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

vorher=$(stat -c %Y.%i "$DIR/Daten.kkd" "$DIR/Tarife.kkt")
KK_NACH_START_ENDEN=1 timeout 20 "$DIR/Krake" >/dev/null 2>&1 # warms the page cache
"$BUILD/bench/start_leer" >/dev/null 2>&1
# In turn, Krake then the bare window, so the machine's drift hits both alike;
# the ratios are taken pair by pair.
: >"$DIR/paare"
for _ in $(seq "$N"); do
    read -r kt kf < <(KK_NACH_START_ENDEN=1 messen "$DIR/Krake")
    read -r lt lf < <(messen "$BUILD/bench/start_leer")
    echo "$kt $kf $lt $lf" >>"$DIR/paare"
done
# A save would have replaced the files (new inode).
[ "$vorher" = "$(stat -c %Y.%i "$DIR/Daten.kkd" "$DIR/Tarife.kkt")" ] ||
    echo "Warnung: Krake hat beim Beenden gespeichert" >&2
median() { sort -g | awk '{ w[NR] = $1 } END { print (NR % 2) ? w[(NR + 1) / 2] : (w[NR / 2] + w[NR / 2 + 1]) / 2 }'; }
spalte() { awk -v s="$1" '{ print $s }' "$DIR/paare" | median; }
kt=$(spalte 1) kf=$(spalte 2) lt=$(spalte 3) lf=$(spalte 4)
rt=$(awk '{ print $1 / $3 }' "$DIR/paare" | median)
rf=$(awk '{ print $2 / $4 }' "$DIR/paare" | median)
awk -v kt="$kt" -v kf="$kf" -v lt="$lt" -v lf="$lf" -v rt="$rt" -v rf="$rf" -v n="$N" 'BEGIN {
    printf "Start bis Hauptfenster (Mediane aus %d Läufen im Wechsel):\n", n
    printf "  Kostenkrake:        %7.1f ms CPU, %6d Seitenfehler\n", kt, kf
    printf "  leeres Qt-Fenster:  %7.1f ms CPU, %6d Seitenfehler\n", lt, lf
    printf "  Verhältnis:         %7.2f CPU,    %6.2f Seitenfehler\n", rt, rf }'

# For comparison only: the bare window with one line of text, which sets up
# fonts as every program that shows text does; in turn with the bare window.
if [ -x "$BUILD/bench/start_text" ]; then
    : >"$DIR/text"
    for _ in $(seq "$N"); do
        read -r tt _ < <(messen "$BUILD/bench/start_text")
        read -r lt _ < <(messen "$BUILD/bench/start_leer")
        echo "$tt $lt" >>"$DIR/text"
    done
    tt=$(awk '{ print $1 }' "$DIR/text" | median)
    rt=$(awk '{ print $1 / $2 }' "$DIR/text" | median)
    awk -v tt="$tt" -v rt="$rt" 'BEGIN {
        printf "  zum Vergleich: Qt-Fenster mit einer Zeile Text %.1f ms CPU, %.2f des leeren\n", tt, rt }'
fi
