#!/usr/bin/env bash
# End to end with a StatusNotifierItem tray (Debian's status-notifier-watcher
# and a host's stand-in on a private session bus, both started only after
# the program, as autostart often has it): the icon registers all the same;
# its menu, read as a panel reads it, holds "Öffnen" and "Beenden" while the
# window is shown; one activation, as the host sends for a click, raises the
# shown window and brings the hidden one back; a panel that restarts while
# the program runs shows the icon again, and its activation still works;
# "Beenden" from that menu ends the program.
source "${KK_SOURCE:?}/tests/support/desktop.sh"
desktop_pruefen
sni_pruefen
arbeit_anlegen
desktop_starten ohne-leiste
sitzungsbus_starten
"$BUILD/tests/kkfixture" "$ARBEIT" "$(date +%-m)"
gestartet=$(date +%s%N)
krake_starten "$ARBEIT"
haupt=$(xdotool search --onlyvisible --name '^Kostenkrake$')
# The panel comes 3 s after the program (the rest of them once the window
# is up): part of the scene, not a wait for the program.
rest=$((3000 - ($(date +%s%N) - gestartet) / 1000000))
[ "$rest" -le 0 ] || sleep "$(printf '%d.%03d' $((rest / 1000)) $((rest % 1000)))"
sni_leiste_starten
warte 10 symbol_beim_sni_host || scheitern "Symbol kommt nicht beim später gestarteten SNI-Host an"

# The menu is there while the window is shown, as the panel reads it.
menue=$(sni_menue) || scheitern "Symbol hat kein dbusmenu"
grep -q ' Öffnen$' <<<"$menue" && grep -q ' Beenden$' <<<"$menue" ||
    scheitern "Menü hält nicht Öffnen und Beenden: $menue"

# Another program's window in front; one activation raises ours.
anderes_fenster
xdotool windowactivate --sync "$ANDERES"
warte 10 liegt_ueber "$haupt" "$ANDERES" || scheitern "anderes Fenster liegt nicht oben"
sni_aktivieren || scheitern "Host findet kein Symbol"
warte 10 liegt_ueber "$ANDERES" "$haupt" || scheitern "Aktivierung hebt das Fenster nicht"
warte 10 aktiv_ist "$haupt" || scheitern "Aktivierung macht das Fenster nicht aktiv"

# Minimised into the tray, one activation brings it back.
xdotool windowminimize "$haupt"
warte 10 fenster_sind Kostenkrake 0 || scheitern "Fenster bleibt beim Minimieren sichtbar"
sni_aktivieren || scheitern "Host findet kein Symbol"
warte 10 fenster_sind Kostenkrake 1 || scheitern "Aktivierung holt das Fenster nicht zurück"

# The panel restarts: the new host shows the icon, and it still works.
sni_leiste_beenden
sni_leiste_starten
warte 20 symbol_beim_sni_host || scheitern "Symbol fehlt nach dem Neustart der Leiste"
haupt=$(xdotool search --onlyvisible --name '^Kostenkrake$')
xdotool windowminimize "$haupt"
warte 10 fenster_sind Kostenkrake 0 || scheitern "Fenster bleibt nach dem Neustart beim Minimieren sichtbar"
sni_aktivieren || scheitern "Host findet nach dem Neustart kein Symbol"
warte 10 fenster_sind Kostenkrake 1 || scheitern "Aktivierung nach dem Neustart holt das Fenster nicht"

sni_menue_waehlen Beenden || scheitern "Menü hat kein Beenden"
warte 10 krake_beendet || scheitern "Beenden aus dem Menü beendet nicht"
echo OK
