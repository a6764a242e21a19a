#!/usr/bin/env bash
# End to end on Wayland (headless weston, which offers no activation): the
# window minimised to the tray at start comes back in front of another
# program's window with one activation of the tray icon (Qt always shows a
# StatusNotifierItem there), and a second start brings it in front again.
source "${KK_SOURCE:?}/tests/support/desktop.sh"
for w in weston weston-debug weston-flower; do
    command -v "$w" >/dev/null || ueberspringen "$w fehlt (Paket weston)"
done
ls /usr/lib/*/qt6/plugins/platforms/libqwayland-generic.so >/dev/null 2>&1 ||
    ueberspringen "Qt ohne Wayland (Paket qt6-wayland)"
sni_pruefen
arbeit_anlegen
mkdir -m 700 "$ARBEIT/laufzeit"
export XDG_RUNTIME_DIR="$ARBEIT/laufzeit" WAYLAND_DISPLAY=kk QT_QPA_PLATFORM=wayland
unset DISPLAY
weston --backend=headless-backend.so --socket=kk --debug --idle-time=0 >"$ARBEIT/weston.log" 2>&1 &
PIDS+=($!)
warte 20 bash -c 'timeout 5 weston-debug scene-graph 2>/dev/null | grep -q "panel for output"' ||
    scheitern "weston startet nicht: $(cat "$ARBEIT/weston.log")"
sitzungsbus_starten
sni_leiste_starten

# The title of the topmost program window in the compositor's scene.
oberstes() {
    timeout 5 weston-debug scene-graph 2>/dev/null | grep -m1 'role xdg_toplevel' |
        sed -n "s/.*top-level window '\([^']*\)'.*/\1/p"
}
vorne() { [ "$(oberstes)" = "$1" ]; }
anderes_programm() {
    weston-flower >/dev/null 2>&1 &
    PIDS+=($!)
    warte 10 vorne Flower || scheitern "anderes Fenster erscheint nicht vorne ($(oberstes))"
}

"$BUILD/tests/kkfixture" "$ARBEIT" "$(date +%-m)" --minimiert
cp "$BUILD/krake/Krake" "$ARBEIT/Krake"
LANG=de_DE.UTF-8 "$ARBEIT/Krake" >"$ARBEIT/krake.log" 2>&1 &
KRAKE=$!
PIDS+=($KRAKE)
warte 30 symbol_beim_sni_host || scheitern "Symbol kommt nicht beim SNI-Host an"
anderes_programm
sni_aktivieren || scheitern "Host findet kein Symbol"
warte 10 vorne Kostenkrake || scheitern "Aktivierung holt das Fenster nicht nach vorne ($(oberstes))"

anderes_programm
sni_aktivieren || scheitern "Host findet kein Symbol"
warte 10 vorne Kostenkrake || scheitern "Aktivierung holt das gezeigte Fenster nicht nach vorne"

anderes_programm
timeout 20 "$ARBEIT/Krake" >/dev/null 2>&1 || scheitern "zweiter Start endet nicht"
warte 10 vorne Kostenkrake || scheitern "zweiter Start holt das Fenster nicht nach vorne ($(oberstes))"
echo OK
