#!/usr/bin/env bash
# End to end: the real program with a faked clock (libfaketime moves the wall
# clock and the monotonic clock together) books a connection across the start
# of an evening band: one minute at the tariff's own price, one in the band.
set -euo pipefail
BUILD=${KK_BUILD:?}

ueberspringen() { echo "ÜBERSPRUNGEN: $*"; exit 0; }

LIBFAKETIME=/usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1
if [ "${KK_IM_NETZ:-}" != 1 ]; then
    command -v Xvfb >/dev/null || ueberspringen "Xvfb fehlt"
    command -v xdotool >/dev/null || ueberspringen "xdotool fehlt"
    [ -r "$LIBFAKETIME" ] || ueberspringen "libfaketime fehlt (Paket faketime)"
    [ -e /usr/share/zoneinfo/Europe/Berlin ] || ueberspringen "Zeitzonendaten fehlen (tzdata)"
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

export TZ=Europe/Berlin
cp "$BUILD/krake/Krake" "$ARBEIT/Krake"
"$BUILD/tests/kkfixture" "$ARBEIT" 3 # "Testtarif": 6 Pf a minute, 10 Pf to dial in
cat >"$ARBEIT/Tarifzeiten.json" <<'JSON'
{
  "format": 1,
  "kommentar": "bleibt erhalten",
  "tarife": [
    { "nummer": 1, "name": "Testtarif", "feiertageWieSonntag": true,
      "zeiten": [ { "tage": ["Mo", "Di", "Mi", "Do", "Fr", "Sa", "So"],
                    "von": "18:00", "bis": "24:00", "preis": 2 } ] }
  ]
}
JSON

warte() { # seconds, condition...
    local grenze=$(( $(date +%s) + $1 )); shift
    until "$@"; do
        [ "$(date +%s)" -lt "$grenze" ] || return 1
        sleep 0.2
    done
}

Xvfb -displayfd 3 -screen 0 800x600x24 -nolisten tcp 3>"$ARBEIT/anzeige" 2>/dev/null &
PIDS+=($!)
warte 20 test -s "$ARBEIT/anzeige" || { echo "Xvfb startet nicht"; exit 1; }
export DISPLAY=":$(head -n1 "$ARBEIT/anzeige")"
openbox >/dev/null 2>&1 &
PIDS+=($!)

# The program's clocks stand at Monday, 4 March 2024, 17:59:00 local time;
# rewriting the file moves both clocks at once.
UHR="$ARBEIT/uhr"
versatz=$(( $(date -d '2024-03-04 17:59:00' +%s) - $(date +%s) ))
echo "$versatz" >"$UHR"
# In a sanitizer build the preloaded clock comes before ASan's runtime.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0"
LANG=de_DE.UTF-8 QT_QPA_PLATFORM=xcb LD_PRELOAD="$LIBFAKETIME" FAKETIME_TIMESTAMP_FILE="$UHR" \
    FAKETIME_NO_CACHE=1 "$ARBEIT/Krake" >"$ARBEIT/krake.log" 2>&1 &
KRAKE=$!
PIDS+=($KRAKE)
warte 30 xdotool search --name '^Kostenkrake$' >/dev/null || { cat "$ARBEIT/krake.log"; echo "Hauptfenster erscheint nicht"; exit 1; }

"$BUILD/tools/fake-modem" up ppp0 192.0.2.1 192.0.2.2
sleep 2 # online for a moment before the clock moves
echo "$(( versatz + 90 ))" >"$UHR" # 90 seconds later, now past 18:00
sleep 2 # the rest of the simulated connection: the counter ticks
"$BUILD/tools/fake-modem" down ppp0

gebucht() {
    "$BUILD/tools/kkdump" "$ARBEIT/Daten.kkd" >"$ARBEIT/daten.json" 2>/dev/null &&
        grep -q '"Tarifname": "Testtarif"' "$ARBEIT/daten.json"
}
warte 20 gebucht || { cat "$ARBEIT/krake.log"; echo "keine Buchung in Daten.kkd"; exit 1; }

warte 10 xdotool search --name '^Kostenkrake$' >/dev/null
xdotool key --clearmodifiers Return || true
kill -TERM "$KRAKE"
warte 20 bash -c "! kill -0 $KRAKE 2>/dev/null" || { echo "Programm endet nicht auf SIGTERM"; exit 1; }

python3 - "$ARBEIT/daten.json" "$ARBEIT/Tarifzeiten.json" <<'PY'
import json, sys
d = json.load(open(sys.argv[1]))
v = d["Benutzer"][0]["Monate"][3]["Verbindungen"]
assert len(v) == 1, v
e = v[0]
assert 90 <= e["DauerSekunden"] < 120, e
# Minute 0 from 17:59 at 6 Pf, minute 1 from 18:00 at 2 Pf, 10 Pf to dial in
# (a flat price would give 0.22).
assert abs(e["Kosten"] - 0.18) < 1e-9, e
assert e["ZeitpunktText"].startswith("2024-03-04T18:0"), e
# Written again at the close, with the unknown key kept.
z = json.load(open(sys.argv[2]))
assert z["kommentar"] == "bleibt erhalten", z
assert z["tarife"][0]["zeiten"][0]["von"] == "18:00", z
print("Buchung geprüft:", e)
PY
echo "OK"
