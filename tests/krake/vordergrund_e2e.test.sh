#!/usr/bin/env bash
# End to end on openbox with trayer: a window that is always on top stays
# above another program's window after every way back from the window
# manager's minimise: the icon's double click, its menu's "Öffnen" and a
# second start.
source "${KK_SOURCE:?}/tests/support/desktop.sh"
desktop_pruefen
arbeit_anlegen
desktop_starten
"$BUILD/tests/kkfixture" "$ARBEIT" "$(date +%-m)" --oben
krake_starten "$ARBEIT"
warte 20 symbol_in_leiste || scheitern "kein Symbol im Infobereich"
anderes_fenster

# Minimises with the window manager, comes back by way $1, and must then lie
# above the other window when that one is activated.
zurueck_und_oben() {
    local haupt symbol
    haupt=$(xdotool search --onlyvisible --name '^Kostenkrake$')
    xdotool windowminimize "$haupt"
    warte 10 fenster_sind Kostenkrake 0 || scheitern "$1: Fenster bleibt beim Minimieren sichtbar"
    symbol=$(symbol_fenster)
    case $1 in
    Doppelklick)
        xdotool mousemove --window "$symbol" 4 4 click --repeat 2 --delay 50 1 ;;
    Öffnen)
        xdotool mousemove --window "$symbol" 4 4 click 3
        warte 10 bash -c '[ "$(xdotool search --onlyvisible --class Krake | wc -l)" -gt 0 ]' ||
            scheitern "$1: Menü öffnet sich nicht"
        taste Down Return ;;
    "zweiter Start")
        timeout 20 "$ARBEIT/Krake" >/dev/null 2>&1 || scheitern "zweiter Start endet nicht" ;;
    esac
    warte 10 fenster_sind Kostenkrake 1 || scheitern "$1: Fenster kommt nicht zurück"
    haupt=$(xdotool search --onlyvisible --name '^Kostenkrake$')
    xdotool windowactivate --sync "$ANDERES"
    warte 10 aktiv_ist "$ANDERES" || scheitern "$1: anderes Fenster wird nicht aktiv"
    zustand_oben "$haupt" || scheitern "$1: _NET_WM_STATE_ABOVE fehlt"
    liegt_ueber "$ANDERES" "$haupt" || scheitern "$1: Kostenkrake liegt unter dem anderen Fenster"
}
zurueck_und_oben Doppelklick
zurueck_und_oben Öffnen
zurueck_und_oben "zweiter Start"
echo OK
