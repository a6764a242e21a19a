#!/usr/bin/env bash
# End to end on a small, full file system with a planted link: a booking
# whose save fails stays in memory and in the journal, beside the next
# connection, until a save carries it (closing the settings), and a kill
# then books nothing twice; the close tells why and "Wiederholen" writes it
# once there is space again; the planted link is never followed and no
# temporary file is left. An end by signal whose save fails says so on
# standard error, and the next start books from the journal.
source "${KK_SOURCE:?}/tests/support/desktop.sh"
[ "$(id -u)" -eq 0 ] || ueberspringen "braucht root für ein eigenes tmpfs"
eigenes_netz -m "$0" "$@"
arbeit_anlegen
mount --make-rprivate /
desktop_starten

DIR="$ARBEIT/daten"
mkdir -p "$DIR"
# Room for the program, the two files, one temporary copy, the journal and
# little more.
strip -o "$ARBEIT/Krake" "$BUILD/krake/Krake"
groesse=$(($(stat -c %s "$ARBEIT/Krake") / 1024 + 2 * 2320 + 300))
mount -t tmpfs -o size=${groesse}k tmpfs "$DIR"
cp "$ARBEIT/Krake" "$DIR/Krake"
"$BUILD/tests/kkfixture" "$DIR" "$(date +%-m)"
DATEN="$DIR/Daten.kkd"
echo unberuehrt >"$ARBEIT/opfer"

fuellen() { dd if=/dev/zero of="$DIR/fuellung" bs=16k status=none 2>/dev/null || true; }
keine_reste() {
    local reste
    reste=$(find "$DIR" -name '*.neu-*' | wc -l)
    [ "$reste" -eq 0 ] || scheitern "temporäre Dateien übrig: $(ls "$DIR")"
}

krake_starten "$DIR"
ln -s "$ARBEIT/opfer" "$DIR/Daten.kkd.neu" # planted after the start's clean-up
# The month's copy of the archive is made just after the window shows; the
# disk fills after it, or its failure would be one more message.
warte 20 bash -c "ls '$DIR'/Archiv-Kopie-*.sqlite >/dev/null 2>&1" ||
    scheitern "keine Monatskopie des Archivs ($(ls "$DIR"))"

# The disk fills while online: the journal writes on in the room it took at
# connect. The booking cannot be saved: the failure is told, then the cost;
# the booking waits in memory and in the journal.
modem up ppp0 192.0.2.1 192.0.2.2
warte 20 journal_da "$DIR" || scheitern "keine Aufzeichnung der laufenden Verbindung"
fuellen
sleep 2 # the simulated call
modem down ppp0
warte 20 fenster_sind Kostenkrake 2 || scheitern "keine Meldung zum Speicherfehler"
[ "$(buchungen "$DATEN")" -eq 0 ] || scheitern "Datei trotz voller Platte verändert"
box_bestaetigen
warte 20 fenster_sind Kostenkrake 2 || scheitern "keine Kostenmeldung"
box_bestaetigen
warte 10 fenster_sind Kostenkrake 1 || scheitern "Kostenmeldung schließt nicht"
grep -q '"zeitpunkt"' "$DIR/Verbindung.json" || scheitern "Buchung nicht in der Aufzeichnung"
keine_reste

# A second connection beside the waiting booking; space comes back and the
# settings close: Daten.kkd carries the booking and the journal lets it go.
# Killed then, the next start books the second connection, never the first
# again.
modem up ppp0 192.0.2.1 192.0.2.2
warte 20 grep -q '"laufend"' "$DIR/Verbindung.json" || scheitern "zweite Verbindung nicht aufgezeichnet"
rm -f "$DIR/fuellung"
einstellungen_oeffnen
taste Escape
warte 20 buchungen_sind "$DATEN" 1 || scheitern "Schließen der Einstellungen speichert nicht"
warte 20 bash -c "! grep -q '\"zeitpunkt\"' '$DIR/Verbindung.json'" ||
    scheitern "gespeicherte Buchung bleibt in der Aufzeichnung"
kill -KILL "$KRAKE"
wait "$KRAKE" 2>/dev/null || true
modem down ppp0
krake_starten "$DIR"
warte 20 buchungen_sind "$DATEN" 2 || scheitern "zweite Verbindung nicht nachgebucht"
box_bestaetigen
warte 20 hauptfenster_da || scheitern "Hauptfenster fehlt nach dem Neustart"
[ "$(buchungen "$DATEN")" -eq 2 ] || scheitern "erste Verbindung doppelt gebucht"

# Full again at the close: the user is asked; space is made, "Wiederholen".
modem up ppp0 192.0.2.1 192.0.2.2
warte 20 journal_da "$DIR" || scheitern "keine Aufzeichnung der laufenden Verbindung"
fuellen
modem down ppp0
warte 20 fenster_sind Kostenkrake 2 || scheitern "keine Meldung zum Speicherfehler"
box_bestaetigen
warte 20 fenster_sind Kostenkrake 2 || scheitern "keine Kostenmeldung"
box_bestaetigen
menue_waehlen b
warte 20 fenster_sind Kostenkrake 2 || scheitern "keine Frage beim Beenden"
kill -0 "$KRAKE" || scheitern "Programm endete trotz fehlgeschlagenem Speichern ohne Frage"
rm -f "$DIR/fuellung"
taste Return # "Wiederholen"; the box goes with the program
warte 20 krake_beendet || scheitern "Programm endet nach dem Wiederholen nicht"
[ "$(buchungen "$DATEN")" -eq 3 ] || scheitern "Buchung nach dem Wiederholen nicht auf der Platte"
[ "$(cat "$ARBEIT/opfer")" = unberuehrt ] || scheitern "gepflanzter Link wurde beschrieben"
journal_da "$DIR" && scheitern "Aufzeichnung nach dem Speichern beim Beenden noch da"
keine_reste

# An end by signal on a full disk: the reason goes to standard error, and
# the booking waits in the journal for the next start.
krake_starten "$DIR"
[ ! -e "$DIR/Daten.kkd.neu" ] || scheitern "Reste beim Start nicht entfernt"
modem up ppp0 192.0.2.1 192.0.2.2
warte 20 journal_da "$DIR" || scheitern "keine Aufzeichnung der laufenden Verbindung"
fuellen
sleep 2
kill -TERM "$KRAKE"
warte 20 krake_beendet || scheitern "SIGTERM beendet das Programm nicht"
modem down ppp0
grep -q "konnte nicht gespeichert werden" "$ARBEIT/krake.log" ||
    scheitern "kein Hinweis auf der Standardfehlerausgabe"
[ "$(buchungen "$DATEN")" -eq 3 ] || scheitern "Datei bei voller Platte verändert"
grep -q '"zeitpunkt"' "$DIR/Verbindung.json" || scheitern "Buchung nicht in der Aufzeichnung"
keine_reste
rm -f "$DIR/fuellung"
krake_starten "$DIR"
warte 20 buchungen_sind "$DATEN" 4 || scheitern "Buchung aus der Aufzeichnung nicht nachgeholt"
echo OK
