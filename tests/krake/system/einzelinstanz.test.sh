#!/usr/bin/env bash
# Two starts close together in one data directory, ten pairs at each of 0,
# 10 and 30 ms apart: exactly one instance keeps running, whichever won.
# A second start during the first one's password box shows nothing but the
# password box.
source "${KK_SOURCE:?}/tests/support/desktop.sh"
desktop_pruefen
arbeit_anlegen
desktop_starten
"$BUILD/tests/kkfixture" "$ARBEIT" "$(date +%-m)"
cp "$BUILD/krake/Krake" "$ARBEIT/Krake"

laufende() { pgrep -f -x "$ARBEIT/Krake" | wc -l; }
for abstand in 0 0.01 0.03; do
    for paar in $(seq 10); do
        QT_QPA_PLATFORM=xcb "$ARBEIT/Krake" >>"$ARBEIT/krake.log" 2>&1 &
        erster=$!
        sleep "$abstand" # the gap between the two starts is what is tested
        QT_QPA_PLATFORM=xcb "$ARBEIT/Krake" >>"$ARBEIT/krake.log" 2>&1 &
        zweiter=$!
        # The loser ends by itself; then one must be left, with its window.
        warte 30 bash -c "! kill -0 $erster 2>/dev/null || ! kill -0 $zweiter 2>/dev/null" ||
            scheitern "Paar $paar ($abstand s): keiner der beiden Starts endet"
        warte 30 fenster_sind Kostenkrake 1 ||
            scheitern "Paar $paar ($abstand s): kein Hauptfenster ($(laufende) laufen)"
        [ "$(laufende)" -eq 1 ] || scheitern "Paar $paar ($abstand s): $(laufende) Instanzen laufen"
        pkill -TERM -f -x "$ARBEIT/Krake"
        warte 20 bash -c "[ \$(pgrep -f -x '$ARBEIT/Krake' | wc -l) -eq 0 ]" ||
            scheitern "Instanz endet nicht"
        wait "$erster" "$zweiter" 2>/dev/null || true
    done
done

# With a password: the second start raises the box, no main window shows.
"$BUILD/tests/kkfixture" "$ARBEIT" "$(date +%-m)" geheim
QT_QPA_PLATFORM=xcb "$ARBEIT/Krake" >>"$ARBEIT/krake.log" 2>&1 &
erster=$!
PIDS+=($erster)
warte 30 fenster_sind "Kennwort eingeben" 1 || scheitern "kein Kennwortfeld"
timeout 20 "$ARBEIT/Krake" >/dev/null 2>&1 || scheitern "zweiter Start endet nicht"
kill -0 "$erster" || scheitern "erste Instanz beendet"
fenster_sind Kostenkrake 0 || scheitern "Hauptfenster vor der Anmeldung sichtbar"
symbol_in_leiste && scheitern "Symbol vor der Anmeldung sichtbar"
taste g e h e i m Return
warte 20 fenster_sind Kostenkrake 1 || scheitern "nach der Anmeldung kein Hauptfenster"
warte 20 symbol_in_leiste || scheitern "nach der Anmeldung kein Symbol"
echo OK
