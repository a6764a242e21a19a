#!/usr/bin/env bash
# The real program on the command line, with no display at all: --help and
# --version answer in German on standard output and exit 0, an unknown
# option is named on standard error with exit 2, Qt's own options are taken,
# and a start without a display (none named, or one that does not answer)
# says in German that a graphical desktop is needed and exits 1, never an
# abort. setup answers the same way; kkdump has its help too.
set -euo pipefail
BUILD=${KK_BUILD:?}
KRAKE="$BUILD/krake/Krake"
ARBEIT=$(mktemp -d)
trap 'rm -rf "$ARBEIT"' EXIT
scheitern() {
    echo "FEHLER: $*" >&2
    for d in aus fehler; do [ -f "$ARBEIT/$d" ] && sed "s/^/  $d: /" "$ARBEIT/$d" >&2; done
    exit 1
}

# Runs a program without any display; $1 is the exit status expected, $2 the
# program. The program folder is a copy, so no data files land in the build.
cp "$KRAKE" "$ARBEIT/Krake"
cp "$BUILD/setup/setup" "$ARBEIT/setup"
programm_ohne() {
    local erwartet=$1 programm=$2 status=0
    shift 2
    env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM LANG=C.UTF-8 \
        timeout 20 "$programm" "$@" >"$ARBEIT/aus" 2>"$ARBEIT/fehler" || status=$?
    [ "$status" -eq "$erwartet" ] || scheitern "$(basename "$programm") $*: Status $status statt $erwartet"
}
ohne() { programm_ohne "$1" "$ARBEIT/Krake" "${@:2}"; }

# setup: help, version, a wrong option, no display; each line: status,
# arguments, where the answer goes, part of it.
while IFS='|' read -r status argumente wohin text; do
    # shellcheck disable=SC2086
    programm_ohne "$status" "$ARBEIT/setup" $argumente
    grep -q "$text" "$ARBEIT/$wohin" || scheitern "setup $argumente: „$text“ fehlt in $(cat "$ARBEIT/$wohin")"
    andere=aus
    [ "$wohin" = fehler ] || andere=fehler
    [ ! -s "$ARBEIT/$andere" ] || scheitern "setup $argumente schreibt auch nach $andere"
done <<'FAELLE'
0|--help|aus|^Aufruf: setup \[Optionen\]
0|--help|aus|installiert Kostenkrake in ein Verzeichnis
0|--version|aus|^Kostenkrake-Setup 1.3.4$
2|--gibtsnicht|fehler|unbekannte Option „--gibtsnicht“
1||fehler|braucht eine grafische Oberfläche
FAELLE

programm_ohne 0 "$BUILD/tools/kkdump" --help
grep -q '^Aufruf: kkdump DATEI' "$ARBEIT/aus" || scheitern "kkdump --help: $(cat "$ARBEIT/aus")"
programm_ohne 2 "$BUILD/tools/kkdump"

ohne 0 --help
grep -q '^Aufruf: Krake \[Optionen\]' "$ARBEIT/aus" || scheitern "--help: keine Hilfe"
grep -q 'Wählverbindung' "$ARBEIT/aus" || scheitern "--help: nicht deutsch"
[ ! -s "$ARBEIT/fehler" ] || scheitern "--help schreibt auf die Fehlerausgabe"
ohne 0 -h

ohne 0 --version
[ "$(cat "$ARBEIT/aus")" = "Kostenkrake 1.3.4" ] || scheitern "--version: $(cat "$ARBEIT/aus")"

ohne 2 --gibtsnicht
grep -q 'unbekannte Option „--gibtsnicht“' "$ARBEIT/fehler" || scheitern "unbekannte Option nicht genannt"
[ ! -s "$ARBEIT/aus" ] || scheitern "Fehler auf der Standardausgabe"
ohne 2 -platform

# Qt's options are taken; without a display the start ends as any start does.
for start in "" "-style Fusion" "-session 1abc_2" "-reverse"; do
    # shellcheck disable=SC2086
    ohne 1 $start
    grep -q 'braucht eine grafische Oberfläche' "$ARBEIT/fehler" ||
        scheitern "Start ohne Anzeige ($start) sagt es nicht"
done

# A display that is named but does not answer: still no abort.
status=0
env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM DISPLAY=:4711 LANG=C.UTF-8 \
    timeout 20 "$ARBEIT/Krake" >"$ARBEIT/aus" 2>"$ARBEIT/fehler" || status=$?
[ "$status" -eq 1 ] || scheitern "DISPLAY ohne Server: Status $status statt 1"
grep -q 'braucht eine grafische Oberfläche' "$ARBEIT/fehler" || scheitern "DISPLAY ohne Server sagt es nicht"
[ -z "$(ls "$ARBEIT" | grep -v -e '^Krake$' -e '^setup$' -e '^aus$' -e '^fehler$')" ] ||
    scheitern "ein Start ohne Anzeige legt Dateien an: $(ls "$ARBEIT")"
echo OK
