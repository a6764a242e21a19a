#!/usr/bin/env bash
# End to end: the real program under Xvfb with a notification area, in a
# private network namespace; the fake modem brings a dial-up link up for about
# three seconds; the booking is read back from the account file.
set -euo pipefail
BUILD=${KK_BUILD:?}

ueberspringen() { echo "ÜBERSPRUNGEN: $*"; exit 0; }

if [ "${KK_IM_NETZ:-}" != 1 ]; then
    command -v Xvfb >/dev/null || ueberspringen "Xvfb fehlt"
    command -v xdotool >/dev/null || ueberspringen "xdotool fehlt"
    [ -c /dev/net/tun ] || ueberspringen "/dev/net/tun fehlt"
    unshare -n true 2>/dev/null || ueberspringen "keine eigenen Netz-Namensräume möglich"
    exec unshare -n env KK_IM_NETZ=1 bash "$0" "$@"
fi

ARBEIT=$(mktemp -d)
PIDS=()
aufraeumen() {
    for p in "${PIDS[@]}"; do kill "$p" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$ARBEIT"
}
trap aufraeumen EXIT

# The program keeps its data beside itself: run a copy in the work folder.
cp "$BUILD/krake/Krake" "$ARBEIT/Krake"
"$BUILD/tests/kkfixture" "$ARBEIT" "$(date +%-m)"

warte() { # seconds, condition...
    local grenze=$(( $(date +%s) + $1 )); shift
    until "$@"; do
        [ "$(date +%s)" -lt "$grenze" ] || return 1
        sleep 0.2
    done
}

# Xvfb picks a free display number itself.
Xvfb -displayfd 3 -screen 0 800x600x24 -nolisten tcp 3>"$ARBEIT/anzeige" 2>/dev/null &
PIDS+=($!)
warte 20 test -s "$ARBEIT/anzeige" || { echo "Xvfb startet nicht"; exit 1; }
export DISPLAY=":$(head -n1 "$ARBEIT/anzeige")"
trayer --edge top --align right --widthtype pixel --width 100 >/dev/null 2>&1 &
PIDS+=($!)

LANG=de_DE.UTF-8 QT_QPA_PLATFORM=xcb "$ARBEIT/Krake" >"$ARBEIT/krake.log" 2>&1 &
KRAKE=$!
PIDS+=($KRAKE)
warte 30 xdotool search --name '^Kostenkrake$' >/dev/null || { cat "$ARBEIT/krake.log"; echo "Hauptfenster erscheint nicht"; exit 1; }

"$BUILD/tools/fake-modem" up ppp0 192.0.2.1 192.0.2.2
sleep 3 # the length of the simulated connection, not a wait for the program
"$BUILD/tools/fake-modem" down ppp0

gebucht() {
    "$BUILD/tools/kkdump" "$ARBEIT/Daten.kkd" >"$ARBEIT/daten.json" 2>/dev/null &&
        grep -q '"Tarifname": "Testtarif"' "$ARBEIT/daten.json"
}
warte 20 gebucht || { cat "$ARBEIT/krake.log"; echo "keine Buchung in Daten.kkd"; exit 1; }

# Answer the cost message, then end the program the normal way.
warte 10 xdotool search --name '^Kostenkrake$' >/dev/null
xdotool key --clearmodifiers Return || true
kill -TERM "$KRAKE"
warte 20 bash -c "! kill -0 $KRAKE 2>/dev/null" || { echo "Programm endet nicht auf SIGTERM"; exit 1; }

python3 - "$ARBEIT/daten.json" <<'PY'
import json, sys, datetime
d = json.load(open(sys.argv[1]))
monat = datetime.date.today().month
v = d["Benutzer"][0]["Monate"][monat]["Verbindungen"]
assert len(v) == 1, v
e = v[0]
assert e["Tarifname"] == "Testtarif", e
assert 2 <= e["DauerSekunden"] <= 6, e
assert abs(e["Kosten"] - 0.16) < 1e-9, e  # one started minute at 6 Pf plus 10 Pf
gebucht = datetime.datetime.fromisoformat(e["ZeitpunktText"])
assert abs((datetime.datetime.now() - gebucht).total_seconds()) < 120, e
print("Buchung geprüft:", e)
PY
# The tariff file was written by the normal close.
[ "$(stat -c %s "$ARBEIT/Tarife.kkt")" = 7524 ]
echo "OK"
