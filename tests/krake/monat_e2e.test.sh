#!/usr/bin/env bash
# End to end with a faked clock: a start with a wrong clock, a damaged month
# number and a program that runs across the turn of the year never wipe or
# mix months.
source "${KK_SOURCE:?}/tests/support/desktop.sh"
[ -r "$LIBFAKETIME" ] || ueberspringen "libfaketime fehlt (Paket faketime)"
eigenes_netz "$0" "$@"
arbeit_anlegen
desktop_starten
DATEN="$ARBEIT/Daten.kkd"
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0"

# Number of bookings in month slot $1.
im_slot() {
    "$BUILD/tools/kkdump" "$DATEN" | python3 -c '
import json, sys
d = json.load(sys.stdin)
print(len(d["Benutzer"][0]["Monate"][int(sys.argv[1])]["Verbindungen"]))' "$1"
}
im_slot_sind() { [ "$(im_slot "$1")" -eq "$2" ]; }
# The program with its clock at $1 (libfaketime's FAKETIME), preloaded into
# the program itself.
mit_uhr_starten() {
    LD_PRELOAD="$LIBFAKETIME" FAKETIME="$1" krake_starten "$ARBEIT"
}
beenden() {
    kill -TERM "$KRAKE"
    warte 20 krake_beendet || scheitern "Programm endet nicht"
}

# 1. December with three bookings; one start with the clock at 2000-01-01:
#    the user is told, nothing changes; with the right clock December is whole.
"$BUILD/tests/kkfixture" "$ARBEIT" 12 --buchungen 2026-12-03 2026-12-08 2026-12-14
mit_uhr_starten "@2000-01-01 12:00:00"
warte 20 box_da || scheitern "keine Meldung über die falsche Uhr"
box_bestaetigen
beenden
im_slot_sind 12 3 || scheitern "falsche Uhr: Dezember nicht mehr ganz ($(im_slot 12))"
mit_uhr_starten "@2026-12-17 12:00:00"
hauptfenster_da && ! box_da || scheitern "mit richtiger Uhr erscheint eine Meldung"
beenden
im_slot_sind 12 3 || scheitern "richtige Uhr: Dezember nicht mehr ganz ($(im_slot 12))"

# 2. Month number 0 in a record with this month's bookings: they stay, the new
#    booking joins them.
"$BUILD/tests/kkfixture" "$ARBEIT" 0 --buchungen 2026-12-03 2026-12-08 2026-12-14
mit_uhr_starten "@2026-12-17 12:00:00"
verbindung 1
warte 20 im_slot_sind 12 4 || scheitern "Monat 0: Buchungen verloren ($(im_slot 12))"
box_bestaetigen
beenden

# 3. Kept running across the turn of the year (the clock runs sixty times as
#    fast): one connection before midnight, one after; January's slot holds
#    last January's bookings, which the new month clears.
"$BUILD/tests/kkfixture" "$ARBEIT" 12 --buchungen 2026-12-03 2026-01-05 2026-01-06
mit_uhr_starten "@2026-12-31 23:50:00 x60"
verbindung 1 # a minute on the program's clock
warte 20 im_slot_sind 12 2 || scheitern "Dezember-Verbindung nicht gebucht"
box_bestaetigen
sleep 12 # the program's clock passes midnight
verbindung 1
warte 20 im_slot_sind 1 1 || scheitern "Januar: $(im_slot 1) Buchungen statt 1"
box_bestaetigen
beenden
im_slot_sind 12 2 || scheitern "Dezember danach: $(im_slot 12)"
"$BUILD/tools/kkdump" "$DATEN" | python3 -c '
import json, sys
v = json.load(sys.stdin)["Benutzer"][0]["Monate"][1]["Verbindungen"][0]
assert v["ZeitpunktText"].startswith("2027-01-01"), v'
echo OK
