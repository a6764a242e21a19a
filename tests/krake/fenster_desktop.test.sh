#!/usr/bin/env bash
# End to end on a real desktop (Xvfb, openbox, trayer): "Immer im
# Vordergrund" ticked with the settings dialog open keeps the same window,
# which is kept above others but below the dialog; it stays so after
# minimising to the notification area and restoring, and at a start without
# a notification area; minimised with a box open, it stays on the taskbar
# and comes back with the box; the icon appears when the panel starts after the
# program.
source "${KK_SOURCE:?}/tests/support/desktop.sh"
desktop_pruefen
arbeit_anlegen
desktop_starten
"$BUILD/tests/kkfixture" "$ARBEIT" "$(date +%-m)"
krake_starten "$ARBEIT"
haupt=$(xdotool search --onlyvisible --name '^Kostenkrake$')
zustand_oben "$haupt" && scheitern "Fenster ist schon zu Beginn immer oben"

# Tick the box on the "Programm" page while the dialog is open.
einstellungen_oeffnen
dialog=$(xdotool search --onlyvisible --name '^Einstellungen')
# The page changes on the program's next event-loop turn; on a slow machine
# the first click on the box may still meet the old page, so try twice.
for versuch in 1 2; do
    xdotool mousemove --window "$dialog" 33 22 click 1   # tree: "Programm"
    xdotool mousemove --window "$dialog" 159 44 click 1  # "Immer im Vordergrund"
    warte 10 zustand_oben "$haupt" && break
done
zustand_oben "$haupt" || scheitern "Hauptfenster nicht immer oben"
[ "$(xdotool search --onlyvisible --name '^Kostenkrake$')" = "$haupt" ] ||
    scheitern "Hauptfenster wurde neu erzeugt"
liegt_ueber "$haupt" "$dialog" || scheitern "Hauptfenster liegt über dem Einstellungsdialog"
taste Escape
warte 10 bash -c "! xdotool search --onlyvisible --name '^Einstellungen' >/dev/null" ||
    scheitern "Einstellungen schließen nicht"

# Minimise into the notification area, restore through a second start.
warte 20 symbol_in_leiste || scheitern "kein Symbol im Infobereich"

# Minimised while a box is open, whose modality takes the icon's clicks: the
# window stays on the taskbar, and the way back brings the box back too.
info_da() { xdotool search --onlyvisible --name '^Info$' >/dev/null; }
menue_waehlen i
warte 10 info_da || scheitern "Info öffnet sich nicht"
xdotool windowminimize "$haupt"
warte 10 bash -c "xprop -id $haupt WM_STATE | grep -q Iconic" ||
    scheitern "Fenster mit offener Box verschwindet in den Infobereich"
timeout 20 "$ARBEIT/Krake" >/dev/null 2>&1 || scheitern "zweiter Start endet nicht"
warte 10 fenster_sind Kostenkrake 1 || scheitern "Fenster kommt mit offener Box nicht zurück"
warte 10 info_da || scheitern "die offene Box kommt nicht mit zurück"
xdotool windowactivate --sync "$(xdotool search --onlyvisible --name '^Info$' | head -n1)"
taste Escape
warte 10 bash -c '! xdotool search --onlyvisible --name "^Info$" >/dev/null' || scheitern "Info schließt nicht"

xdotool windowminimize "$haupt"
warte 10 fenster_sind Kostenkrake 0 || scheitern "Fenster bleibt beim Minimieren sichtbar"
timeout 20 "$ARBEIT/Krake" >/dev/null 2>&1 || scheitern "zweiter Start endet nicht"
warte 10 fenster_sind Kostenkrake 1 || scheitern "Fenster kommt nicht zurück"
haupt=$(xdotool search --onlyvisible --name '^Kostenkrake$')
warte 10 zustand_oben "$haupt" || scheitern "nach dem Wiederherstellen nicht mehr immer oben"

# The choice was saved with the dialog: a start without a notification area
# is on top from the beginning; the icon comes when the panel does.
kill -TERM "$KRAKE"
warte 20 krake_beendet || scheitern "Programm endet nicht"
leiste_beenden
krake_starten "$ARBEIT"
haupt=$(xdotool search --onlyvisible --name '^Kostenkrake$')
warte 10 zustand_oben "$haupt" || scheitern "beim Start ohne Infobereich nicht immer oben"
symbol_in_leiste && scheitern "Symbol ohne Infobereich?"
leiste_starten
warte 20 symbol_in_leiste || scheitern "Symbol erscheint nicht, wenn der Infobereich später startet"
xdotool windowminimize "$haupt"
warte 10 fenster_sind Kostenkrake 0 || scheitern "Fenster bleibt nach spätem Infobereich beim Minimieren sichtbar"

# Without a notification area, minimising keeps the window on the taskbar.
timeout 20 "$ARBEIT/Krake" >/dev/null 2>&1
warte 10 fenster_sind Kostenkrake 1 || scheitern "Fenster kommt nicht zurück"
leiste_beenden
warte 10 bash -c '! xdotool search --class trayer >/dev/null' || true
xdotool windowminimize "$haupt"
sleep 1 # nothing to wait for: the window must stay reachable
xprop -id "$haupt" WM_STATE | grep -q "Iconic" || scheitern "Fenster ohne Infobereich nicht mehr auf der Taskleiste"
echo OK
