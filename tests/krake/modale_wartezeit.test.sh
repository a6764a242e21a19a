#!/usr/bin/env bash
# End to end on the real event loop: connections that come and go while the
# cost message or the settings dialog waits are all booked with their
# lengths; a signal while online books the running connection, also with a
# box open, and ends the program.
source "${KK_SOURCE:?}/tests/support/desktop.sh"
eigenes_netz "$0" "$@"
arbeit_anlegen
desktop_starten

"$BUILD/tests/kkfixture" "$ARBEIT" "$(date +%-m)"
krake_starten "$ARBEIT"
DATEN="$ARBEIT/Daten.kkd"
# Allowed durations in seconds of the 2 s and 3 s connections: the link is
# seen within a poll period at either end, later on a loaded machine.
DAUER2=0.5:5
DAUER3=1.5:6

# 1. A connection ends: its cost message opens and stays open.
verbindung 2
warte 20 fenster_sind Kostenkrake 2 || scheitern "keine Kostenmeldung"
# 2. While it waits, a second connection comes and goes.
verbindung 3
warte 20 buchungen_sind "$DATEN" 2 || scheitern "Verbindung während der Meldung nicht gebucht"
warte 20 fenster_sind Kostenkrake 3 || scheitern "keine zweite Kostenmeldung"
dauern_pruefen "$DATEN" $DAUER2 $DAUER3
box_bestaetigen
box_bestaetigen
warte 10 fenster_sind Kostenkrake 1 || scheitern "Meldungen schließen nicht"

# 3. With the settings dialog open.
einstellungen_oeffnen
verbindung 2
warte 20 buchungen_sind "$DATEN" 3 || scheitern "Verbindung bei offenen Einstellungen nicht gebucht"
dauern_pruefen "$DATEN" $DAUER2 $DAUER3 $DAUER2

# 4. A connection runs, the cost message and the settings dialog are open:
#    SIGTERM books it as of that moment and ends the program.
modem up ppp0 192.0.2.1 192.0.2.2
sleep 3
kill -TERM "$KRAKE"
warte 20 krake_beendet || scheitern "SIGTERM beendet das Programm bei offener Meldung nicht"
modem down ppp0
dauern_pruefen "$DATEN" $DAUER2 $DAUER3 $DAUER2 $DAUER2

# 5. SIGINT and SIGHUP while online, no box open.
for signal in INT HUP; do
    krake_starten "$ARBEIT"
    modem up ppp0 192.0.2.1 192.0.2.2
    sleep 2.5
    vorher=$(buchungen "$DATEN")
    kill -"$signal" "$KRAKE"
    warte 20 krake_beendet || scheitern "SIG$signal beendet das Programm nicht"
    modem down ppp0
    [ "$(buchungen "$DATEN")" -eq $((vorher + 1)) ] || scheitern "SIG$signal: laufende Verbindung nicht gebucht"
done
echo OK
