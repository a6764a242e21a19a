#!/usr/bin/env bash
# One run of the real installer on an X server of its own: earlier-layout data
# files in the target directory, a temporary home; every window answered with
# the keyboard. Afterwards the target holds Krake, the converted files and the
# kept originals, and the menu entry exists.
set -euo pipefail

: "${KK_BUILD:?KK_BUILD fehlt}"
for werkzeug in Xvfb xdotool xprop; do
    if ! command -v "$werkzeug" >/dev/null; then
        echo "ÜBERSPRUNGEN: $werkzeug fehlt (Pakete xvfb, xdotool, x11-utils)"
        exit 77
    fi
done

tmp=$(mktemp -d)
xvfb_pid=""
setup_pid=""
aufraeumen() {
    [ -n "$setup_pid" ] && kill "$setup_pid" 2>/dev/null || true
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
    rm -rf "$tmp"
}
trap aufraeumen EXIT

# Waits up to $1 tenths of a second for the command to succeed.
warte() {
    local zehntel=$1
    shift
    for ((i = 0; i < zehntel; i++)); do
        if "$@"; then return 0; fi
        sleep 0.1
    done
    echo "FEHLER: Zeit abgelaufen beim Warten auf: $*" >&2
    return 1
}

# A server that named its display but takes no connection is replaced.
for versuch in 1 2 3; do
    rm -f "$tmp/display"
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$tmp/display" 2>/dev/null &
    xvfb_pid=$!
    warte 100 test -s "$tmp/display"
    export DISPLAY=":$(head -n1 "$tmp/display")"
    if warte 100 xprop -root >/dev/null 2>&1; then break; fi
    kill "$xvfb_pid" 2>/dev/null || true
    [ "$versuch" -lt 3 ] || { echo "FEHLER: X-Server nimmt keine Verbindung an" >&2; exit 1; }
done

# Earlier-layout fixtures, written from the offsets of the earlier layouts.
ziel="$tmp/Ziel"
mkdir -p "$ziel" "$tmp/home"
schreibe() { printf "$2" | dd of="$1" bs=1 seek="$3" conv=notrunc status=none; }
truncate -s 686624 "$ziel/Daten.kkd"
schreibe "$ziel/Daten.kkd" '\x00\x00\x00\x00\x00\x00\x08\x40' 0        # Tarif 3.0
schreibe "$ziel/Daten.kkd" '\x33\x33\x33\x33\x33\x33\x1f\x40' 8        # Monat 7.8
schreibe "$ziel/Daten.kkd" '\x04Mond' $((16 + 7 * 52816))             # July, connection 0
truncate -s 27720 "$ziel/Tarife.kkt"
schreibe "$ziel/Tarife.kkt" '\x04Mond' $((2 * 280))                   # tariff 3
cp "$ziel/Daten.kkd" "$tmp/Daten.vorher"
cp "$ziel/Tarife.kkt" "$tmp/Tarife.vorher"

export HOME="$tmp/home" XDG_DATA_HOME="$tmp/home/.local/share" XDG_CONFIG_HOME="$tmp/home/.config"
export QT_QPA_PLATFORM=xcb
(cd "$ziel" && exec timeout 120 "$KK_BUILD/setup/setup") &
setup_pid=$!

# Windows already answered; a box may open while the window behind it stays.
erledigt=" "
neues_fenster() {
    local id
    for id in $(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null); do
        case "$erledigt" in *" $id "*) ;; *) echo "$id"; return 0 ;; esac
    done
    return 1
}
hat_neues_fenster() { neues_fenster "$1" >/dev/null; }
# Waits for a window not answered yet, gives it the focus and presses Return
# (its default button).
bestaetige() {
    warte 300 hat_neues_fenster "$1"
    local fenster
    fenster=$(neues_fenster "$1")
    erledigt="$erledigt$fenster "
    # Every window carries the program's icon.
    [[ "$(xprop -id "$fenster" _NET_WM_ICON 2>&1)" == *"Icon ("* ]] ||
        { echo "FEHLER: Fenster \"$1\" ohne Symbol" >&2; exit 1; }
    xdotool windowfocus --sync "$fenster"
    xdotool key --clearmodifiers Return
}

bestaetige "Setup - Kostenkrake"    # target directory: Weiter (the current directory)
bestaetige "Setup - Kostenkrake"    # Datei(en) wurde(n) erfolgreich kopiert
bestaetige "Setup - Verknüpfung"    # program group: Weiter with the first group
bestaetige "Setup - Kostenkrake"    # Installation beendet!
wait "$setup_pid"
setup_pid=""

groesse() { stat -c %s "$1"; }
byte() { od -An -tu1 -j "$2" -N1 "$1" | tr -d ' '; }
fehler() { echo "FEHLER: $*" >&2; exit 1; }

cmp "$ziel/Krake" "$KK_BUILD/setup/Krake" || fehler "Krake nicht installiert"
[ -x "$ziel/Krake" ] || fehler "Krake nicht ausführbar"
[ -f "$ziel/.kostenkrake-daten" ] || fehler "Ziel ohne die Marke, die die Daten dort hält"
[ "$(groesse "$ziel/Daten.kkd")" = 2372360 ] || fehler "Daten.kkd nicht umgewandelt"
[ "$(groesse "$ziel/Tarife.kkt")" = 7524 ] || fehler "Tarife.kkt nicht umgewandelt"
cmp "$ziel/Daten.kkd.alt" "$tmp/Daten.vorher" || fehler "Daten.kkd.alt fehlt"
cmp "$ziel/Tarife.kkt.alt" "$tmp/Tarife.vorher" || fehler "Tarife.kkt.alt fehlt"
[ "$(dd if="$ziel/Daten.kkd" bs=1 skip=4 count=17 status=none)" = $'\x10Standardbenutzer' ] ||
    fehler "kein Standardbenutzer"
[ "$(byte "$ziel/Daten.kkd" 81)" = 3 ] || fehler "Tarif nicht 3"
[ "$(byte "$ziel/Daten.kkd" 82)" = 7 ] || fehler "Monat nicht 7"
[ "$(dd if="$ziel/Daten.kkd" bs=1 skip=$((84 + 7 * 45616)) count=5 status=none)" = $'\x04Mond' ] ||
    fehler "Verbindung im Juli fehlt"
[ "$(dd if="$ziel/Tarife.kkt" bs=1 skip=152 count=5 status=none)" = $'\x04Mond' ] ||
    fehler "Tarif 3 fehlt"

eintrag="$XDG_DATA_HOME/applications/kostenkrake.desktop"
[ -f "$eintrag" ] || fehler "Menüeintrag fehlt"
grep -qx 'Name=Kostenkrake' "$eintrag" || fehler "Name falsch"
grep -qx "Exec=\"$ziel/Krake\"" "$eintrag" || fehler "Exec falsch: $(grep Exec= "$eintrag")"
grep -qx 'Categories=Utility;' "$eintrag" || fehler "nicht in Zubehör"
if command -v desktop-file-validate >/dev/null; then
    desktop-file-validate "$eintrag"
fi
echo "Setup unter Xvfb: in Ordnung"
