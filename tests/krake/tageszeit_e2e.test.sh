#!/usr/bin/env bash
# End to end: the real program with a faked clock (libfaketime moves the wall
# clock and the monotonic clock together) books a connection across the start
# of an evening band: one minute at the tariff's own price, one in the band.
# Then the tariff and its bands, killed while the settings' close renames
# them into place, are found both old or both new at the next start.
source "${KK_SOURCE:?}/tests/support/desktop.sh"

LIBFAKETIME=/usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1
[ -r "$LIBFAKETIME" ] || ueberspringen "libfaketime fehlt (Paket faketime)"
[ -e /usr/share/zoneinfo/Europe/Berlin ] || ueberspringen "Zeitzonendaten fehlen (tzdata)"
eigenes_netz "$0" "$@"
arbeit_anlegen
desktop_starten ohne-leiste

export TZ=Europe/Berlin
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

# The program's clocks stand at Monday, 4 March 2024, 17:59:00 local time;
# rewriting the file moves both clocks at once.
UHR="$ARBEIT/uhr"
versatz=$(( $(date -d '2024-03-04 17:59:00' +%s) - $(date +%s) ))
echo "$versatz" >"$UHR"
# In a sanitizer build the preloaded clock comes before ASan's runtime.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0"
# Only the program's start runs under the faked clock.
LD_PRELOAD="$LIBFAKETIME" FAKETIME_TIMESTAMP_FILE="$UHR" FAKETIME_NO_CACHE=1 krake_starten "$ARBEIT"

"$BUILD/tools/fake-modem" up ppp0 192.0.2.1 192.0.2.2
sleep 2 # online for a moment before the clock moves
echo "$(( versatz + 90 ))" >"$UHR" # 90 seconds later, now past 18:00
sleep 2 # the rest of the simulated connection: the counter ticks
"$BUILD/tools/fake-modem" down ppp0

gebucht() {
    "$BUILD/tools/kkdump" "$ARBEIT/Daten.kkd" >"$ARBEIT/daten.json" 2>/dev/null &&
        grep -q '"Tarifname": "Testtarif"' "$ARBEIT/daten.json"
}
warte 20 gebucht || scheitern "keine Buchung in Daten.kkd"
warte 20 fenster_sind Kostenkrake 2 || scheitern "keine Kostenmeldung"
box_bestaetigen
kill -TERM "$KRAKE"
warte 20 krake_beendet || scheitern "Programm endet nicht auf SIGTERM"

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

# The settings' files change together. On disk both files name the tariff
# "Alttarif1" while the program holds "Testtarif"; closing the settings
# writes both as one set. A debugger holds the program between the durable
# commit record and the renames, and there it is killed: the next start
# finishes the set. Never one name in one file and the other in the other.
command -v gdb >/dev/null || ueberspringen "gdb fehlt (die Tageszeit ist geprüft)"
namen() {
    "$BUILD/tools/kkdump" "$ARBEIT/Tarife.kkt" | python3 -c '
import json, sys
t = json.load(sys.stdin)["Tarife"][0]["Name"]
z = json.load(open(sys.argv[1]))["tarife"][0]["name"]
print(t, z)' "$ARBEIT/Tarifzeiten.json"
}
krake_starten "$ARBEIT"
mkfifo "$ARBEIT/weiter"
gdb -nx -p "$KRAKE" -batch -iex 'set auto-solib-add off' -ex 'break kk::ProtokollAusfuehren' \
    -ex continue -ex "shell touch '$ARBEIT/angehalten'" -ex "shell cat '$ARBEIT/weiter' >/dev/null" \
    >"$ARBEIT/gdb.log" 2>&1 &
GDB=$!
PIDS+=($GDB)
python3 - "$ARBEIT" <<'PY'
import sys
pfad = sys.argv[1] + "/Tarife.kkt"
b = bytearray(open(pfad, "rb").read())
assert b[1:10] == b"Testtarif", b[:10]
b[1:10] = b"Alttarif1"
open(pfad, "wb").write(b)
pfad = sys.argv[1] + "/Tarifzeiten.json"
t = open(pfad).read()
assert '"Testtarif"' in t, t
open(pfad, "w").write(t.replace('"Testtarif"', '"Alttarif1"'))
PY
warte 30 grep -q '^Breakpoint 1 at' "$ARBEIT/gdb.log" ||
    scheitern "gdb hält nicht an: $(cat "$ARBEIT/gdb.log")"
einstellungen_oeffnen
taste Escape
warte 20 test -e "$ARBEIT/angehalten" || scheitern "Umbenennen nicht erreicht: $(cat "$ARBEIT/gdb.log")"
[ -s "$ARBEIT/Speicherung.kkc" ] || scheitern "kein Protokoll vor dem Umbenennen"
[ "$(namen)" = "Alttarif1 Alttarif1" ] || scheitern "vor dem Umbenennen schon verändert: $(namen)"
kill -KILL "$KRAKE"
echo >"$ARBEIT/weiter"
wait "$GDB" 2>/dev/null || true
krake_starten "$ARBEIT"
[ "$(namen)" = "Testtarif Testtarif" ] || scheitern "nach dem Neustart: $(namen)"
[ -e "$ARBEIT/Speicherung.kkc" ] && scheitern "Protokoll nach dem Neustart noch da"
ls -A "$ARBEIT" | grep -q '\.neu' && scheitern "temporäre Dateien übrig: $(ls -A "$ARBEIT")"
kill -TERM "$KRAKE"
warte 20 krake_beendet || scheitern "Programm endet nicht auf SIGTERM"
echo "OK"
