#!/usr/bin/env bash
# End to end: a connection is booked exactly once, in Daten.kkd and in the
# archive, however the program dies around its end. A sweep of kills right
# after the link drops; the program held between the archive's write and
# the save, then killed; held between the save and the journal's removal,
# then killed; and stopped for 3 s across a due journal write, then killed:
# at most 10 s lost.
source "${KK_SOURCE:?}/tests/support/desktop.sh"
command -v gdb >/dev/null || ueberspringen "gdb fehlt"
eigenes_netz "$0" "$@"
arbeit_anlegen
desktop_starten
"$BUILD/tests/kkfixture" "$ARBEIT" "$(date +%-m)"
DATEN="$ARBEIT/Daten.kkd"
GEBUCHT=0
ARCHIV="$ARBEIT/Archiv.sqlite"

# This month's bookings of user 1 in the archive.
archiviert() {
    "$BUILD/tools/kkdump" "$ARCHIV" 2>/dev/null | python3 -c '
import json, sys, datetime
d = json.load(sys.stdin)
m = datetime.date.today().month
print(sum(1 for b in d["Buchungen"] if b["Benutzer"] == 1 and b["Monat"] == m and not b["Rest"]))' 2>/dev/null ||
        echo 0
}

# After a kill: the next start books what the file lacks, tells it, and the
# journal is gone; all that is left is the running program's main window.
neu_starten() {
    wait "$KRAKE" 2>/dev/null || true
    # The X server drops the dead program's windows on its own time.
    warte 20 fenster_sind Kostenkrake 0 || scheitern "Fenster des beendeten Programms bleiben"
    krake_starten "$ARBEIT"
    warte 20 buchungen_sind "$DATEN" "$GEBUCHT" ||
        scheitern "nach dem Neustart $(buchungen "$DATEN") statt $GEBUCHT Buchungen"
    while box_da; do box_bestaetigen; done
    warte 20 hauptfenster_da || scheitern "Hauptfenster fehlt nach dem Neustart"
    journal_da "$ARBEIT" && scheitern "Aufzeichnung nach dem Neustart noch da"
    buchungen_sind "$DATEN" "$GEBUCHT" || scheitern "$(buchungen "$DATEN") statt $GEBUCHT Buchungen"
    [ "$(archiviert)" -eq "$GEBUCHT" ] || scheitern "$(archiviert) statt $GEBUCHT Buchungen im Archiv"
}

krake_starten "$ARBEIT"

# 1. Killed 0 to 60 ms after the link drops: whether the save came first or
#    not, one booking each time.
for ms in 0 3 8 20 60; do
    modem up ppp0 192.0.2.1 192.0.2.2
    warte 20 journal_da "$ARBEIT" || scheitern "keine Aufzeichnung der laufenden Verbindung"
    modem down ppp0
    sleep "0.$(printf %03d "$ms")"
    kill -KILL "$KRAKE"
    GEBUCHT=$((GEBUCHT + 1))
    neu_starten
done

# 2. Held where the archive has the booking and Daten.kkd not yet, then
#    killed there: the next start books it into Daten.kkd, once.
gdb -p "$KRAKE" -batch -ex 'break kk::DatenSpeichern' -ex 'echo BEREIT\n' \
    -ex continue -ex 'echo ANGEHALTEN\n' -ex kill >"$ARBEIT/gdb.log" 2>&1 &
GDB=$!
warte 60 grep -q BEREIT "$ARBEIT/gdb.log" || scheitern "gdb hält nicht an: $(cat "$ARBEIT/gdb.log")"
modem up ppp0 192.0.2.1 192.0.2.2
warte 20 journal_da "$ARBEIT" || scheitern "keine Aufzeichnung der laufenden Verbindung"
modem down ppp0
warte 20 grep -q ANGEHALTEN "$ARBEIT/gdb.log" || scheitern "Haltepunkt nicht erreicht"
wait "$GDB" || true
buchungen_sind "$DATEN" "$GEBUCHT" || scheitern "Buchung vor dem Halt schon gespeichert"
GEBUCHT=$((GEBUCHT + 1))
[ "$(archiviert)" -eq "$GEBUCHT" ] || scheitern "Buchung vor dem Halt nicht im Archiv"
neu_starten

# 3. Held where the save is on the disk and the journal not yet removed,
#    then killed there.
gdb -p "$KRAKE" -batch -ex 'break kk::JournalDatei::entfernen' -ex 'echo BEREIT\n' \
    -ex continue -ex 'echo ANGEHALTEN\n' -ex kill >"$ARBEIT/gdb.log" 2>&1 &
GDB=$!
warte 60 grep -q BEREIT "$ARBEIT/gdb.log" || scheitern "gdb hält nicht an: $(cat "$ARBEIT/gdb.log")"
modem up ppp0 192.0.2.1 192.0.2.2
warte 20 journal_da "$ARBEIT" || scheitern "keine Aufzeichnung der laufenden Verbindung"
modem down ppp0
warte 20 grep -q ANGEHALTEN "$ARBEIT/gdb.log" || scheitern "Haltepunkt nicht erreicht"
wait "$GDB" || true
journal_da "$ARBEIT" || scheitern "Aufzeichnung schon vor dem Halt entfernt"
GEBUCHT=$((GEBUCHT + 1))
buchungen_sind "$DATEN" "$GEBUCHT" || scheitern "Buchung vor dem Halt nicht gespeichert"
neu_starten

# 4. Stopped for 3 s across a due write (the journal was written at 5 s and
#    is due again at 10 s), then killed: the booking lacks at most 10 s.
modem up ppp0 192.0.2.1 192.0.2.2
beginn=$(date +%s.%N)
warte 20 journal_da "$ARBEIT" || scheitern "keine Aufzeichnung der laufenden Verbindung"
erste=$(stat -c %Y.%y "$ARBEIT/Verbindung.json")
warte 20 bash -c "[ \"\$(stat -c %Y.%y '$ARBEIT/Verbindung.json')\" != '$erste' ]" ||
    scheitern "Aufzeichnung nicht nach fünf Sekunden erneuert"
sleep 4.5 # the simulated call, to just before the next write
kill -STOP "$KRAKE"
sleep 3 # stopped
kill -KILL "$KRAKE"
ende=$(date +%s.%N)
modem down ppp0
GEBUCHT=$((GEBUCHT + 1))
neu_starten
"$BUILD/tools/kkdump" "$DATEN" | python3 -c '
import json, sys, datetime
d = json.load(sys.stdin)
e = d["Benutzer"][0]["Monate"][datetime.date.today().month]["Verbindungen"][-1]
verloren = float(sys.argv[2]) - float(sys.argv[1]) - e["DauerSekunden"]
assert 0 <= verloren <= 10, ("verloren", verloren, e)
print("verloren: %.1f s" % verloren)' "$beginn" "$ende"
kill -TERM "$KRAKE"
warte 20 krake_beendet || scheitern "Programm endet nicht"
echo OK
