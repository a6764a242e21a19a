#!/usr/bin/env bash
# End to end on a small, full file system with a planted link: a booking
# whose save fails stays in memory; the close tells why and "Wiederholen"
# writes it once there is space again; the planted link is never followed
# and no temporary file is left. An end by signal whose save fails says so
# on standard error.
source "${KK_SOURCE:?}/tests/support/desktop.sh"
[ "$(id -u)" -eq 0 ] || ueberspringen "braucht root für ein eigenes tmpfs"
eigenes_netz -m "$0" "$@"
arbeit_anlegen
mount --make-rprivate /
desktop_starten

DIR="$ARBEIT/daten"
mkdir -p "$DIR"
# Room for the program, the two files, one temporary copy and little more.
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
fuellen

# A booking that cannot be saved: the failure is told, then the cost.
verbindung 2
warte 20 fenster_sind Kostenkrake 2 || scheitern "keine Meldung zum Speicherfehler"
[ "$(buchungen "$DATEN")" -eq 0 ] || scheitern "Datei trotz voller Platte verändert"
box_bestaetigen
warte 20 fenster_sind Kostenkrake 2 || scheitern "keine Kostenmeldung"
box_bestaetigen
warte 10 fenster_sind Kostenkrake 1 || scheitern "Kostenmeldung schließt nicht"
keine_reste

# The close: still full, so the user is asked; space is made, "Wiederholen".
menue_waehlen b
warte 20 fenster_sind Kostenkrake 2 || scheitern "keine Frage beim Beenden"
kill -0 "$KRAKE" || scheitern "Programm endete trotz fehlgeschlagenem Speichern ohne Frage"
rm -f "$DIR/fuellung"
taste Return # "Wiederholen"; the box goes with the program
warte 20 krake_beendet || scheitern "Programm endet nach dem Wiederholen nicht"
[ "$(buchungen "$DATEN")" -eq 1 ] || scheitern "Buchung nach dem Wiederholen nicht auf der Platte"
[ "$(cat "$ARBEIT/opfer")" = unberuehrt ] || scheitern "gepflanzter Link wurde beschrieben"
keine_reste

# An end by signal on a full disk: the reason goes to standard error.
krake_starten "$DIR"
[ ! -e "$DIR/Daten.kkd.neu" ] || scheitern "Reste beim Start nicht entfernt"
fuellen
modem up ppp0 192.0.2.1 192.0.2.2
sleep 2
kill -TERM "$KRAKE"
warte 20 krake_beendet || scheitern "SIGTERM beendet das Programm nicht"
modem down ppp0
grep -q "konnte nicht gespeichert werden" "$ARBEIT/krake.log" ||
    scheitern "kein Hinweis auf der Standardfehlerausgabe"
[ "$(buchungen "$DATEN")" -eq 1 ] || scheitern "Datei bei voller Platte verändert"
keine_reste
echo OK
