#!/usr/bin/env bash
# Start-up of the real main program with full-size data files, from exec to
# its main window shown, against a bare Qt program showing one empty window;
# both on the offscreen platform. KK_NACH_START_ENDEN makes Krake end at the
# first event after showing its window, as the icon's "Beenden" does: nothing
# is saved. Prints CPU time (task-clock), page faults and the ratios.
# Usage: bench/start.sh [BUILD] [RUNS]
set -euo pipefail
BUILD=$(realpath "${1:-build}")
N=${2:-15}
DIR=$(mktemp -d)
trap 'rm -rf "$DIR"' EXIT
# The data directory is the program's own: Krake runs from a copy beside the files.
cp "$BUILD/krake/Krake" "$DIR/Krake"
"$BUILD/bench/volle_dateien" "$DIR"
export QT_QPA_PLATFORM=offscreen
export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$DIR}

# Prints "task_clock_ms page_faults" of N runs (means).
messen() {
    perf stat -r "$N" -x, -e task-clock,page-faults "$@" 2>&1 >/dev/null |
        awk -F, '$3 == "task-clock" { t = $1 } $3 == "page-faults" { f = $1 }
                 END { printf "%.1f %d\n", t, f }'
}

vorher=$(stat -c %Y.%i "$DIR/Daten.kkd" "$DIR/Tarife.kkt")
KK_NACH_START_ENDEN=1 timeout 20 "$DIR/Krake" >/dev/null 2>&1 # warms the page cache
read -r kt kf < <(KK_NACH_START_ENDEN=1 messen "$DIR/Krake")
read -r lt lf < <(messen "$BUILD/bench/start_leer")
# A save would have replaced the files (new inode).
[ "$vorher" = "$(stat -c %Y.%i "$DIR/Daten.kkd" "$DIR/Tarife.kkt")" ] ||
    echo "Warnung: Krake hat beim Beenden gespeichert" >&2
awk -v kt="$kt" -v kf="$kf" -v lt="$lt" -v lf="$lf" -v n="$N" 'BEGIN {
    printf "Start bis Hauptfenster (Mittel aus %d Läufen):\n", n
    printf "  Kostenkrake:        %7.1f ms CPU, %6d Seitenfehler\n", kt, kf
    printf "  leeres Qt-Fenster:  %7.1f ms CPU, %6d Seitenfehler\n", lt, lf
    printf "  Verhältnis:         %7.2f CPU,    %6.2f Seitenfehler\n", kt / lt, kf / lf }'
