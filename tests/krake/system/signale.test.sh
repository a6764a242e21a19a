#!/usr/bin/env bash
# SIGTERM, SIGINT and SIGHUP close the main window the normal way (both files
# saved), also while a message box waits; a second start in the same data
# directory ends at once and leaves the first running.
set -euo pipefail
BUILD=${KK_BUILD:?}
ARBEIT=$(mktemp -d)
trap 'kill $(jobs -p) 2>/dev/null || true; rm -rf "$ARBEIT"' EXIT
cp "$BUILD/krake/Krake" "$ARBEIT/Krake"
# setup's mark: the data lives beside this copy, not in the user's own folder.
: >"$ARBEIT/.kostenkrake-daten"
export QT_QPA_PLATFORM=offscreen

warte() { # seconds, condition...
    local grenze=$(( $(date +%s) + $1 )); shift
    until "$@"; do
        [ "$(date +%s)" -lt "$grenze" ] || return 1
        sleep 0.1
    done
}
laeuft() { [ -s "$ARBEIT/Krake.lock" ] && [ -e "$ARBEIT/Daten.kkd" ]; }

for signal in TERM INT HUP; do
    rm -f "$ARBEIT/Daten.kkd" "$ARBEIT/Tarife.kkt"
    # First start without files: the no-tariff message waits for an answer.
    "$ARBEIT/Krake" >"$ARBEIT/log" 2>&1 &
    pid=$!
    warte 20 laeuft || { cat "$ARBEIT/log"; echo "Programm startet nicht"; exit 1; }

    if [ "$signal" = TERM ]; then
        # A second start ends by itself, says so, and leaves the first one running.
        timeout 20 "$ARBEIT/Krake" >/dev/null 2>"$ARBEIT/zweiter" || { echo "zweiter Start endet nicht sauber"; exit 1; }
        grep -q "läuft schon (Prozess $pid) mit den Daten in „$ARBEIT“" "$ARBEIT/zweiter" ||
            { echo "zweiter Start sagt nicht, dass er übergibt: $(cat "$ARBEIT/zweiter")"; exit 1; }
        kill -0 "$pid"
    fi

    kill -"$signal" "$pid"
    warte 20 bash -c "! kill -0 $pid 2>/dev/null" || { echo "SIG$signal beendet das Programm nicht"; exit 1; }
    wait "$pid" || true
    [ "$(stat -c %s "$ARBEIT/Daten.kkd")" = 2372360 ] || { echo "SIG$signal: Daten.kkd nicht gespeichert"; exit 1; }
    [ "$(stat -c %s "$ARBEIT/Tarife.kkt")" = 7524 ] || { echo "SIG$signal: Tarife.kkt nicht gespeichert"; exit 1; }
    "$BUILD/tools/kkdump" "$ARBEIT/Daten.kkd" >"$ARBEIT/daten.json"
    grep -q '"Name": "Standardbenutzer"' "$ARBEIT/daten.json"
done
echo OK
