# Shared by the end-to-end scripts: a private X display with a window manager
# and a notification area, the real program in a work folder, the fake link,
# and reading bookings back. Source it; it sets `set -euo pipefail`.
set -euo pipefail
BUILD=${KK_BUILD:?KK_BUILD fehlt}

ueberspringen() { echo "ÜBERSPRUNGEN: $*"; exit 0; }
scheitern() {
    echo "FEHLER: $*" >&2
    [ -f "${ARBEIT:-}/krake.log" ] && sed 's/^/  krake: /' "$ARBEIT/krake.log" >&2
    exit 1
}

# Waits up to $1 seconds for the command to succeed, checking every 0.1 s.
warte() {
    local grenze=$(($(date +%s) + $1))
    shift
    until "$@"; do
        [ "$(date +%s)" -lt "$grenze" ] || return 1
        sleep 0.1
    done
}

# Re-runs the calling script in a network namespace of its own (and, with
# "-m", a mount namespace), unless it already runs in one.
eigenes_netz() { # [-m] script args...
    local flags=-n
    if [ "$1" = -m ]; then
        flags=-mn
        shift
    fi
    [ "${KK_IM_NETZ:-}" = 1 ] && return 0
    command -v Xvfb >/dev/null || ueberspringen "Xvfb fehlt"
    command -v xdotool >/dev/null || ueberspringen "xdotool fehlt"
    [ -c /dev/net/tun ] || ueberspringen "/dev/net/tun fehlt"
    unshare "$flags" true 2>/dev/null || ueberspringen "keine eigenen Namensräume möglich"
    exec unshare "$flags" env KK_IM_NETZ=1 bash "$@"
}

# The work folder, removed with everything started when the script ends.
ARBEIT=""
PIDS=()
aufraeumen() {
    for p in "${PIDS[@]}"; do kill "$p" 2>/dev/null || true; done
    wait 2>/dev/null || true
    if [ -n "$ARBEIT" ]; then
        mountpoint -q "$ARBEIT/daten" 2>/dev/null && umount "$ARBEIT/daten"
        rm -rf "$ARBEIT"
    fi
}
arbeit_anlegen() {
    ARBEIT=$(mktemp -d)
    trap aufraeumen EXIT
}

# Xvfb (it picks a free display itself), openbox and trayer.
desktop_starten() {
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$ARBEIT/anzeige" 2>/dev/null &
    PIDS+=($!)
    warte 20 test -s "$ARBEIT/anzeige" || scheitern "Xvfb startet nicht"
    export DISPLAY=":$(head -n1 "$ARBEIT/anzeige")"
    if command -v openbox >/dev/null; then
        openbox --config-file /dev/null >/dev/null 2>&1 &
        PIDS+=($!)
        warte 20 xprop -root _NET_SUPPORTING_WM_CHECK >/dev/null 2>&1 ||
            scheitern "openbox startet nicht"
        warte 20 bash -c 'xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id"' ||
            scheitern "openbox meldet sich nicht"
    fi
    if command -v trayer >/dev/null; then
        trayer --edge top --align right --widthtype pixel --width 100 >/dev/null 2>&1 &
        PIDS+=($!)
    fi
}

# Visible top-level windows with exactly this title.
fenster_zahl() { xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | wc -l; }
fenster_sind() { [ "$(fenster_zahl "$1")" -eq "$2" ]; }

# Starts the program from folder $1 (a copy of it lives there with the data).
KRAKE=""
krake_starten() {
    local ordner=$1
    [ -x "$ordner/Krake" ] || cp "$BUILD/krake/Krake" "$ordner/Krake"
    LANG=de_DE.UTF-8 QT_QPA_PLATFORM=xcb "$ordner/Krake" >"$ARBEIT/krake.log" 2>&1 &
    KRAKE=$!
    PIDS+=($KRAKE)
    warte 30 fenster_sind Kostenkrake 1 || scheitern "Hauptfenster erscheint nicht"
}

krake_beendet() { ! kill -0 "$KRAKE" 2>/dev/null; }

# A key into the window that has the focus.
taste() { xdotool key --clearmodifiers "$@"; }

# Opens the main menu's "Einstellungen" and waits for the dialog.
einstellungen_oeffnen() {
    local w
    w=$(xdotool search --onlyvisible --name '^Kostenkrake$' | head -n1)
    xdotool windowactivate --sync "$w" 2>/dev/null || xdotool windowfocus --sync "$w"
    taste alt+k
    sleep 0.3 # the menu opens on the next event-loop turn of the program
    taste e
    warte 20 bash -c "xdotool search --onlyvisible --name '^Einstellungen' >/dev/null" ||
        scheitern "Einstellungen öffnen sich nicht"
}

modem() { "$BUILD/tools/fake-modem" "$@"; }

# A connection of about $1 seconds on ppp0. The sleep is the length of the
# simulated call, not a wait for the program.
verbindung() {
    modem up ppp0 192.0.2.1 192.0.2.2
    sleep "$1"
    modem down ppp0
}

# Number of bookings of user 1 in this month's slot of the file $1.
buchungen() {
    "$BUILD/tools/kkdump" "$1" 2>/dev/null | python3 -c '
import json, sys, datetime
d = json.load(sys.stdin)
print(len(d["Benutzer"][0]["Monate"][datetime.date.today().month]["Verbindungen"]))' 2>/dev/null ||
        echo 0
}
buchungen_sind() { [ "$(buchungen "$1")" -eq "$2" ]; }

# Checks the durations in seconds of this month's bookings of user 1 against
# "min:max" pairs, in order.
dauern_pruefen() { # datei min:max...
    local datei=$1
    shift
    "$BUILD/tools/kkdump" "$datei" | python3 -c '
import json, sys, datetime
d = json.load(sys.stdin)
v = d["Benutzer"][0]["Monate"][datetime.date.today().month]["Verbindungen"]
grenzen = [tuple(map(float, a.split(":"))) for a in sys.argv[1:]]
dauern = [e["DauerSekunden"] for e in v]
assert len(dauern) == len(grenzen), ("Buchungen", dauern)
for dauer, (lo, hi) in zip(dauern, grenzen):
    assert lo <= dauer <= hi, ("Dauer", dauer, lo, hi)
print("Dauern geprüft:", dauern)' "$@"
}
