#!/usr/bin/env bash
# End to end: every way of ending while online books the running connection,
# and a signal always ends the program: with the window hidden in the tray
# and the cost message open, and while the closing "Wiederholen" box waits.
source "${KK_SOURCE:?}/tests/support/desktop.sh"
eigenes_netz "$0" "$@"
arbeit_anlegen
desktop_starten
"$BUILD/tests/kkfixture" "$ARBEIT" "$(date +%-m)"
DATEN="$ARBEIT/Daten.kkd"

# 1. "Beenden" in the menu while online: one booking, no question.
krake_starten "$ARBEIT"
modem up ppp0 192.0.2.1 192.0.2.2
sleep 2 # the simulated call
menue_waehlen b
warte 20 krake_beendet || scheitern "Beenden beendet das Programm nicht"
modem down ppp0
buchungen_sind "$DATEN" 1 || scheitern "Beenden: laufende Verbindung nicht gebucht"

# 2. The window hidden in the tray, a connection ends (its cost message
#    opens), a second one runs: SIGTERM ends with status 0, both booked.
krake_starten "$ARBEIT"
warte 20 symbol_in_leiste || scheitern "kein Symbol in der Leiste"
xdotool windowminimize "$(xdotool search --onlyvisible --name '^Kostenkrake$' | head -n1)"
warte 20 fenster_sind Kostenkrake 0 || scheitern "Fenster verschwindet nicht in die Leiste"
verbindung 2
warte 20 fenster_sind Kostenkrake 1 || scheitern "keine Kostenmeldung"
modem up ppp0 192.0.2.1 192.0.2.2
sleep 2 # the second simulated call
kill -TERM "$KRAKE"
status=0
wait "$KRAKE" || status=$?
modem down ppp0
[ "$status" -eq 0 ] || scheitern "SIGTERM mit Fenster in der Leiste: Status $status"
buchungen_sind "$DATEN" 3 || scheitern "SIGTERM: nicht beide Verbindungen gebucht"
[ -e "$ARBEIT/Krake.lock" ] && scheitern "Krake.lock bleibt liegen"

# 3. The closing save fails (the account file is write-protected): while the
#    "Wiederholen" box waits, SIGTERM ends the program at once and the
#    reason goes to standard error.
krake_starten "$ARBEIT"
chmod 0444 "$DATEN"
menue_waehlen b
warte 20 fenster_sind Kostenkrake 2 || scheitern "keine Frage nach dem Wiederholen"
kill -TERM "$KRAKE"
warte 2 krake_beendet || scheitern "SIGTERM beendet das Programm bei offener Frage nicht"
grep -q "konnte nicht gespeichert werden" "$ARBEIT/krake.log" ||
    scheitern "kein Grund auf der Standardfehlerausgabe"
chmod 0644 "$DATEN"

# 4. A first start with a tray: "Es ist kein Tarif ausgewählt" waits, SIGTERM
#    ends with status 0.
mkdir "$ARBEIT/neu"
krake_starten "$ARBEIT/neu"
warte 20 fenster_sind Kostenkrake 1 || scheitern "keine Meldung beim ersten Start"
kill -TERM "$KRAKE"
status=0
wait "$KRAKE" || status=$?
[ "$status" -eq 0 ] || scheitern "SIGTERM beim ersten Start: Status $status"
echo OK
