#!/usr/bin/env bash
# End to end: the program dies while online (SIGKILL, its X server gone) and
# the running connection is booked at the next start from its journal; where
# the link outlived the program, the next start takes the connection over and
# books it once, at its end.
source "${KK_SOURCE:?}/tests/support/desktop.sh"
eigenes_netz "$0" "$@"
arbeit_anlegen
desktop_starten
"$BUILD/tests/kkfixture" "$ARBEIT" "$(date +%-m)"
DATEN="$ARBEIT/Daten.kkd"

# Booked at the next start: the box tells it, the journal is gone.
nachgebucht() { # count min:max...
    local anzahl=$1
    shift
    krake_starten "$ARBEIT"
    warte 20 buchungen_sind "$DATEN" "$anzahl" || scheitern "Verbindung nicht nachgebucht"
    box_bestaetigen
    dauern_pruefen "$DATEN" "$@"
    journal_da "$ARBEIT" && scheitern "Aufzeichnung nach dem Nachbuchen noch da"
    kill -TERM "$KRAKE"
    warte 20 krake_beendet || scheitern "Programm endet nicht"
}

# 1. SIGKILL 40 s into a connection (the clock runs ten times as fast), the
#    link goes down, then a new start.
krake_schnell_starten "$ARBEIT"
modem up ppp0 192.0.2.1 192.0.2.2
warte 20 journal_da "$ARBEIT" || scheitern "keine Aufzeichnung der laufenden Verbindung"
sleep 4 # the rest of the simulated call: 40 s on the program's clock
kill -KILL "$KRAKE"
wait "$KRAKE" 2>/dev/null || true
modem down ppp0
nachgebucht 1 30:70

# 2. The X server goes away 30 s into a connection; a new X server, a new start.
krake_schnell_starten "$ARBEIT"
modem up ppp0 192.0.2.1 192.0.2.2
warte 20 journal_da "$ARBEIT" || scheitern "keine Aufzeichnung der laufenden Verbindung"
sleep 3 # 30 s on the program's clock
kill "$XVFB"
warte 20 krake_beendet || scheitern "Programm endet nicht ohne X-Server"
modem down ppp0
desktop_starten
nachgebucht 2 30:70 20:60

# 3. SIGKILL 6 s into a connection, a new start while the link is still up,
#    the link down 3 s later: one booking of the whole connection with one
#    dial-in charge (real time: the monotonic clock is shared across starts).
krake_starten "$ARBEIT"
modem up ppp0 192.0.2.1 192.0.2.2
sleep 6 # the simulated call so far
kill -KILL "$KRAKE"
wait "$KRAKE" 2>/dev/null || true
krake_starten "$ARBEIT"
sleep 3 # the rest of the simulated call
modem down ppp0
warte 20 buchungen_sind "$DATEN" 3 || scheitern "übernommene Verbindung nicht gebucht"
dauern_pruefen "$DATEN" 30:70 20:60 8:30
"$BUILD/tools/kkdump" "$DATEN" | python3 -c '
import json, sys, datetime
d = json.load(sys.stdin)
e = d["Benutzer"][0]["Monate"][datetime.date.today().month]["Verbindungen"][2]
assert abs(e["Kosten"] - 0.16) < 1e-9, e  # one started minute at 6 Pf, one dial-in at 10 Pf
'
warte 20 fenster_sind Kostenkrake 2 || scheitern "keine Kostenmeldung"
box_bestaetigen
kill -TERM "$KRAKE"
warte 20 krake_beendet || scheitern "Programm endet nicht"
journal_da "$ARBEIT" && scheitern "Aufzeichnung nach der Buchung noch da"
echo OK
