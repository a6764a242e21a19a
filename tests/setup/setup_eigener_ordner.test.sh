#!/usr/bin/env bash
# setup started in its own folder (as a file manager does, or
# `cd build/setup && ./setup`), every window answered with Return: the list
# offers that folder, and installing there keeps the program as it is,
# converts the earlier-layout file beside it and adds the menu entry.
source "${KK_SOURCE:?}/tests/support/desktop.sh"
desktop_pruefen
arbeit_anlegen
desktop_starten ohne-leiste

eigen="$ARBEIT/Kostenkrake"
mkdir -p "$eigen" "$ARBEIT/home"
cp "$BUILD/setup/setup" "$BUILD/setup/Krake" "$eigen/"
knoten=$(stat -c %i "$eigen/Krake")
truncate -s 27720 "$eigen/Tarife.kkt"
printf '\x04Mond' | dd of="$eigen/Tarife.kkt" bs=1 seek=$((2 * 280)) conv=notrunc status=none
cp "$eigen/Tarife.kkt" "$ARBEIT/Tarife.vorher"

export HOME="$ARBEIT/home" XDG_DATA_HOME="$ARBEIT/home/.local/share"
export XDG_CONFIG_HOME="$ARBEIT/home/.config"
(cd "$eigen" && QT_QPA_PLATFORM=xcb exec timeout 120 ./setup) >"$ARBEIT/setup.log" 2>&1 &
SETUP=$!
PIDS+=($SETUP)

# Windows already answered; a box may open while the window behind it stays.
erledigt=" "
neues_fenster() {
    local id
    for id in $(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null); do
        case "$erledigt" in *" $id "*) ;; *) echo "$id" && return 0 ;; esac
    done
    return 1
}
hat_neues_fenster() { neues_fenster "$1" >/dev/null; }
# Waits for a window not answered yet and presses Return (its default button).
bestaetige() { # title, what it is
    warte 30 hat_neues_fenster "$1" || scheitern "kein Fenster: $2 ($(cat "$ARBEIT/setup.log"))"
    local fenster
    fenster=$(neues_fenster "$1")
    erledigt="$erledigt$fenster "
    xdotool windowactivate --sync "$fenster" 2>/dev/null || xdotool windowfocus --sync "$fenster"
    taste Return
}

bestaetige "Setup - Kostenkrake" "Zielverzeichnis"
bestaetige "Setup - Kostenkrake" "Meldung: Programm bleibt"
bestaetige "Setup - Verknüpfung" "Programmgruppe"
bestaetige "Setup - Kostenkrake" "Installation beendet!"
warte 30 bash -c "! kill -0 $SETUP 2>/dev/null" || scheitern "setup endet nicht"

cmp "$eigen/Krake" "$BUILD/setup/Krake" || scheitern "Krake verändert oder gelöscht"
[ -x "$eigen/Krake" ] || scheitern "Krake nicht mehr ausführbar"
[ "$(stat -c %i "$eigen/Krake")" = "$knoten" ] || scheitern "Krake wurde ersetzt"
[ "$(stat -c %s "$eigen/Tarife.kkt")" = 7524 ] || scheitern "Tarife.kkt nicht umgewandelt"
cmp "$eigen/Tarife.kkt.alt" "$ARBEIT/Tarife.vorher" || scheitern "Tarife.kkt.alt fehlt"
eintrag="$XDG_DATA_HOME/applications/kostenkrake.desktop"
[ -f "$eintrag" ] || scheitern "Menüeintrag fehlt"
grep -qx "Exec=\"$eigen/Krake\"" "$eintrag" || scheitern "Exec falsch: $(grep Exec= "$eintrag")"
desktop-file-validate "$eintrag"
echo "Setup im eigenen Ordner: in Ordnung"
