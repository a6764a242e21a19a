#!/usr/bin/env bash
# End to end: the real program under Xvfb with a window manager and a
# notification area, in a private network namespace; the fake modem brings a
# dial-up link up for about three seconds and carries a known volume over it;
# the booking is read back from the account file, the link's counters that
# the program read at the start, at its ticks and at the end from its log.
source "${KK_SOURCE:?}/tests/support/desktop.sh"
eigenes_netz "$0" "$@"
arbeit_anlegen
desktop_starten

# The stack sends nothing of its own over the link: the volume is exactly
# what the fake modem carries.
for wo in all default; do echo 1 >"/proc/sys/net/ipv6/conf/$wo/disable_ipv6"; done
RUNTER=123456
HOCH=7890

"$BUILD/tests/kkfixture" "$ARBEIT" "$(date +%-m)"
QT_LOGGING_RULES="kk.zaehler.debug=true" krake_starten "$ARBEIT"

zaehler_gelesen() { grep -q "$1" "$ARBEIT/krake.log"; }
ANFANG=$(date +%s.%N)
modem up ppp0 192.0.2.1 192.0.2.2
sleep 3 & # the call's length, at least
ANRUF=$!
LINK=$(python3 -c 'import socket; print(socket.if_nametoindex("ppp0"))')
warte 20 zaehler_gelesen "Beginn link $LINK runter 0 hoch 0" ||
    scheitern "keine Zähler zu Beginn der Verbindung"
[ "$(modem verkehr ppp0 $RUNTER $HOCH)" = "runter $RUNTER hoch $HOCH" ] ||
    scheitern "Modem-Attrappe überträgt nicht, was verlangt ist"
# A tick reads the counters as they grew.
warte 20 zaehler_gelesen "Takt link $LINK runter $RUNTER hoch $HOCH" ||
    scheitern "kein Takt las die Zähler nach dem Verkehr"
wait "$ANRUF"
# The last packets just before the hang-up: the end reads the final
# counters after the link has gone.
[ "$(modem verkehr ppp0 1000 100)" = "runter 1000 hoch 100" ] ||
    scheitern "Modem-Attrappe überträgt nicht, was verlangt ist"
modem down ppp0
ENDE=$(date +%s.%N)
RUNTER=$((RUNTER + 1000))
HOCH=$((HOCH + 100))
warte 20 buchungen_sind "$ARBEIT/Daten.kkd" 1 || scheitern "keine Buchung in Daten.kkd"
[ "$(grep -c "Ende link" "$ARBEIT/krake.log")" = 1 ] &&
    zaehler_gelesen "Ende link $LINK runter $RUNTER hoch $HOCH" ||
    scheitern "Zähler am Ende fehlen oder stimmen nicht: $(grep 'Ende link' "$ARBEIT/krake.log")"
"$BUILD/tools/kkdump" "$ARBEIT/Daten.kkd" >"$ARBEIT/daten.json"

# Answer the cost message, then end the program the normal way.
warte 20 fenster_sind Kostenkrake 2 || scheitern "keine Kostenmeldung"
box_bestaetigen
kill -TERM "$KRAKE"
warte 20 krake_beendet || scheitern "Programm endet nicht auf SIGTERM"

python3 - "$ARBEIT/daten.json" "$ANFANG" "$ENDE" <<'PY'
import json, sys, datetime
d = json.load(open(sys.argv[1]))
monat = datetime.date.today().month
v = d["Benutzer"][0]["Monate"][monat]["Verbindungen"]
assert len(v) == 1, v
e = v[0]
assert e["Tarifname"] == "Testtarif", e
# A slow machine makes the call longer than 3 seconds: it waits for the
# program to read the counters.
laenge = float(sys.argv[3]) - float(sys.argv[2])
assert 2 <= e["DauerSekunden"] <= laenge + 3, (e, laenge)
assert abs(e["Kosten"] - 0.16) < 1e-9, e  # one started minute at 6 Pf plus 10 Pf
gebucht = datetime.datetime.fromisoformat(e["ZeitpunktText"])
assert abs((datetime.datetime.now() - gebucht).total_seconds()) < 120, e
print("Buchung geprüft:", e)
PY
# The archive books the volume the link carried, to the byte, and the link.
"$BUILD/tools/kkdump" "$ARBEIT/Archiv.sqlite" >"$ARBEIT/archiv.json" ||
    scheitern "Archiv nicht lesbar"
python3 - "$ARBEIT/archiv.json" "$RUNTER" "$HOCH" <<'PY'
import json, sys
b = json.load(open(sys.argv[1]))["Buchungen"]
assert len(b) == 1, b
e = b[0]
assert e["Empfangen"] == int(sys.argv[2]) and e["Gesendet"] == int(sys.argv[3]), e
assert e["Link"] == {"Name": "ppp0", "Art": "ppp", "NmId": ""}, e
print("Volumen geprüft:", e["Empfangen"], e["Gesendet"], e["Link"])
PY
# The tariff file was written by the normal close.
[ "$(stat -c %s "$ARBEIT/Tarife.kkt")" = 7524 ] || scheitern "Tarife.kkt nicht geschrieben"
echo OK
