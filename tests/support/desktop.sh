# Shared by the end-to-end scripts: a private X display with a window manager
# and a notification area, the real program in a work folder, the fake link,
# and reading bookings back. Source it; it sets `set -euo pipefail`.
set -euo pipefail
BUILD=${KK_BUILD:?KK_BUILD fehlt}

# As root each script runs in a mount namespace of its own with a private
# /tmp: its X server's socket and lock files are its own, so scripts with a
# display can run side by side (an X server in another network namespace
# could otherwise take the same display number and replace the socket file).
if [ "$(id -u)" -eq 0 ] && [ "${KK_EIGENES_TMP:-}" != 1 ] && unshare -m true 2>/dev/null; then
    exec unshare -m env KK_EIGENES_TMP=1 bash "$0" "$@"
fi
if [ "${KK_EIGENES_TMP:-}" = 1 ] && [ "${KK_TMP_PRIVAT:-}" != 1 ]; then
    mount --make-rprivate /
    mount -t tmpfs -o mode=1777 tmpfs /tmp
    export KK_TMP_PRIVAT=1
fi

ueberspringen() { echo "ÜBERSPRUNGEN: $*"; exit 77; }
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

desktop_pruefen() {
    local w
    for w in Xvfb xdotool xprop xwininfo openbox trayer; do
        command -v "$w" >/dev/null || ueberspringen "$w fehlt"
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
    desktop_pruefen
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
    # A program started without setup's mark keeps its data here, never in
    # the real per-user folder.
    export XDG_DATA_HOME="$ARBEIT/xdg-daten"
    # Nor its autostart entry: the settings read that folder.
    export XDG_CONFIG_HOME="$ARBEIT/xdg-konfig"
}

# Where process $1 stands: its state and what it waits in.
wo_steht() {
    echo "Zustand $(awk '/^State/ {print $2}' "/proc/$1/status" 2>/dev/null)," \
        "wartet in $(cat "/proc/$1/wchan" 2>/dev/null)"
}
# The stacks of process $1, by gdb command $2 (nothing without gdb).
stapel() {
    command -v gdb >/dev/null && timeout 20 gdb -p "$1" -batch -ex "$2" 2>/dev/null | grep '^#' || true
}

# Xvfb (it picks a free display itself), openbox and trayer.
WM=""
XVFB=""
desktop_starten() {
    # A server that named its display but takes no connection is replaced.
    local versuch xvfb
    for versuch in 1 2 3; do
        rm -f "$ARBEIT/anzeige"
        # -noreset: the server must not reset when a short-lived client such as
        # xprop leaves, or the next client may find no display.
        Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$ARBEIT/anzeige" 2>/dev/null &
        xvfb=$!
        XVFB=$xvfb
        PIDS+=($xvfb)
        warte 20 test -s "$ARBEIT/anzeige" || scheitern "Xvfb startet nicht"
        export DISPLAY=":$(head -n1 "$ARBEIT/anzeige")"
        warte 10 xprop -root >/dev/null 2>&1 && break
        kill "$xvfb" 2>/dev/null || true
        [ "$versuch" -lt 3 ] || scheitern "X-Server nimmt keine Verbindung an"
    done
    # openbox names itself on the root window before it reads its settings
    # and theme; it sets _OB_THEME after them, just before it handles windows.
    # One that does not get there, or then puts no window on the screen, is
    # replaced: a window manager that holds the map requests shows nothing.
    for versuch in 1 2 3; do
        openbox --sm-disable >"$ARBEIT/openbox.log" 2>&1 &
        WM=$!
        PIDS+=($WM)
        warte 15 bash -c 'xprop -root _OB_THEME 2>/dev/null | grep -q "="' && bildet_ab && break
        echo "openbox wird nicht fertig (Versuch $versuch): $(wo_steht "$WM")," \
            "verwaltet: $(xprop -root _NET_CLIENT_LIST 2>/dev/null)" >&2
        stapel "$WM" 'bt 15' >&2
        kill "$WM" 2>/dev/null || true
        wait "$WM" 2>/dev/null || true
        [ "$versuch" -lt 3 ] ||
            scheitern "openbox meldet sich nicht ($DISPLAY): $(cat "$ARBEIT/openbox.log"; ps -eo pid,args | grep -E '[X]vfb|[o]penbox')"
    done
    [ "${1:-}" = ohne-leiste ] || leiste_starten
}

# True when a new window comes up on the screen: a probe window that ends
# itself in any case.
bildet_ab() {
    xmessage -name kkprobe -timeout 30 Probe >/dev/null 2>&1 &
    local probe=$! ok=1
    warte 10 bash -c 'for f in $(xdotool search --classname kkprobe 2>/dev/null); do
        xwininfo -id "$f" 2>/dev/null | grep -q IsViewable && exit 0; done; exit 1' && ok=0
    kill "$probe" 2>/dev/null || true
    wait "$probe" 2>/dev/null || true
    return $ok
}

# The notification area.
TRAYER=""
leiste_starten() {
    trayer --edge top --align right --widthtype pixel --width 100 >/dev/null 2>&1 &
    TRAYER=$!
    PIDS+=($TRAYER)
    warte 20 bash -c 'xprop -root _NET_SUPPORTING_WM_CHECK >/dev/null; xdotool search --class trayer >/dev/null' ||
        scheitern "trayer startet nicht"
}
leiste_beenden() {
    kill "$TRAYER"
    wait "$TRAYER" 2>/dev/null || true
}
# True when the program's icon sits in trayer's panel.
symbol_in_leiste() {
    xwininfo -root -tree | grep -A6 '("panel" "trayer")' | grep -q '("Krake" "Kostenkrake")'
}
# The icon's window in trayer's panel.
symbol_fenster() {
    xwininfo -root -tree | grep -A6 '("panel" "trayer")' | grep '("Krake" "Kostenkrake")' |
        awk '{print $1}' | head -n1
}
# Another program's window (xmessage), active and in front; its id in ANDERES.
ANDERES=""
anderes_fenster() {
    xmessage -name kkanderes -timeout 60 Anderes >/dev/null 2>&1 &
    PIDS+=($!)
    warte 10 bash -c 'xdotool search --onlyvisible --classname kkanderes >/dev/null' ||
        scheitern "anderes Fenster erscheint nicht"
    ANDERES=$(xdotool search --onlyvisible --classname kkanderes | head -n1)
}
aktiv_ist() { [ "$(xdotool getactivewindow 2>/dev/null)" = "$1" ]; }

# X properties of a window: its states, the stacking order of all windows.
zustand_oben() { xprop -id "$1" _NET_WM_STATE | grep -q _NET_WM_STATE_ABOVE; }
# True when window $2 lies above window $1 in the window manager's order.
liegt_ueber() {
    xprop -root _NET_CLIENT_LIST_STACKING | python3 -c '
import sys
ids = [int(x, 16) for x in sys.stdin.read().split("#")[1].replace(",", " ").split()]
unten, oben = int(sys.argv[1]), int(sys.argv[2])
sys.exit(0 if unten in ids and oben in ids and ids.index(oben) > ids.index(unten) else 1)' "$1" "$2"
}

# Visible top-level windows with exactly this title.
fenster_zahl() { xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | wc -l; }
fenster_sind() { [ "$(fenster_zahl "$1")" -eq "$2" ]; }

# Starts the program from folder $1 (a copy of it lives there with the data,
# which setup's mark keeps there).
KRAKE=""
krake_starten() {
    local ordner=$1
    [ -x "$ordner/Krake" ] || cp "$BUILD/krake/Krake" "$ordner/Krake"
    : >"$ordner/.kostenkrake-daten"
    LANG=de_DE.UTF-8 QT_QPA_PLATFORM=xcb "$ordner/Krake" >"$ARBEIT/krake.log" 2>&1 &
    KRAKE=$!
    PIDS+=($KRAKE)
    warte 30 fenster_sind Kostenkrake 1 || scheitern "Hauptfenster erscheint nicht ($(prozess_zustand))"
}

# What a program that shows no window is doing: alive or not, where it waits,
# and the windows of its class, hidden ones too.
prozess_zustand() {
    if ! kill -0 "$KRAKE" 2>/dev/null; then
        echo "Programm beendet"
        return
    fi
    echo "$(wo_steht "$KRAKE"), Fenster: $(xdotool search --class Krake 2>/dev/null | tr '\n' ' ')"
    local f
    for f in $(xdotool search --class Krake 2>/dev/null); do
        echo "  Fenster $f: $(xwininfo -id "$f" 2>/dev/null | grep -E 'Map State|Absolute|Width|Height' | tr -s ' \n' ' ')" \
            "$(xprop -id "$f" WM_NAME WM_CLASS WM_TRANSIENT_FOR _NET_WM_WINDOW_TYPE _NET_WM_STATE WM_STATE 2>/dev/null | tr '\n' ' ')"
    done
    if [ -n "$WM" ] && kill -0 "$WM" 2>/dev/null; then
        echo "  openbox $WM: $(wo_steht "$WM")," \
            "Anzeige $(tr '\0' '\n' <"/proc/$WM/environ" | sed -n 's/^DISPLAY=//p')"
        stapel "$WM" 'bt 15' | sed 's/^/    /'
    else
        echo "  openbox läuft nicht"
    fi
    echo "  verwaltet: $(xprop -root _NET_CLIENT_LIST 2>/dev/null), DISPLAY=$DISPLAY"
    [ -s "$ARBEIT/openbox.log" ] && sed 's/^/  openbox.log: /' "$ARBEIT/openbox.log"
    stapel "$KRAKE" 'thread apply all bt 12' >&2
}

krake_beendet() { ! kill -0 "$KRAKE" 2>/dev/null; }

# The program with its clocks running ten times as fast (libfaketime moves the
# wall clock and the monotonic clock together): a long connection in a few
# seconds. Preloaded into the program itself, so $KRAKE is its own PID.
LIBFAKETIME=/usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1
krake_schnell_starten() {
    [ -r "$LIBFAKETIME" ] || ueberspringen "libfaketime fehlt (Paket faketime)"
    # In a sanitizer build the preloaded clock comes before ASan's runtime.
    ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0" \
        LD_PRELOAD="$LIBFAKETIME" FAKETIME="+0 x10" krake_starten "$@"
}

# The journal of the running connection in folder $1.
journal_da() { [ -s "$1/Verbindung.json" ]; }

# Windows named Kostenkrake that are boxes (they belong to another window),
# and whether the main window is shown.
box_da() {
    local w
    for w in $(xdotool search --onlyvisible --name '^Kostenkrake$' 2>/dev/null); do
        xprop -id "$w" WM_TRANSIENT_FOR | grep -q 'window id' && return 0
    done
    return 1
}
hauptfenster_da() {
    local w
    for w in $(xdotool search --onlyvisible --name '^Kostenkrake$' 2>/dev/null); do
        xprop -id "$w" WM_TRANSIENT_FOR | grep -q 'window id' || return 0
    done
    return 1
}

# A key into the window that has the focus.
taste() { xdotool key --clearmodifiers "$@"; }

# Answers the focused box with Return and waits until that box is gone.
box_bestaetigen() {
    local box
    warte 20 bash -c '[ "$(xdotool getactivewindow 2>/dev/null)" != "" ]' ||
        scheitern "kein Fenster hat den Fokus"
    box=$(xdotool getactivewindow)
    taste Return
    warte 20 bash -c "! xdotool search --onlyvisible --name . 2>/dev/null | grep -qx $box" ||
        scheitern "Box schließt nicht"
}

# Visible windows of the program, menus included.
programmfenster() { xdotool search --onlyvisible --class Krake 2>/dev/null | wc -l; }

# Chooses entry $1 (its underlined letter) of the main window's menu.
menue_waehlen() {
    local w vorher
    w=$(xdotool search --onlyvisible --name '^Kostenkrake$' | head -n1)
    xdotool windowactivate --sync "$w" 2>/dev/null || xdotool windowfocus --sync "$w"
    vorher=$(programmfenster)
    taste alt+k
    warte 20 bash -c "[ \$(xdotool search --onlyvisible --class Krake 2>/dev/null | wc -l) -gt $vorher ]" ||
        scheitern "Menü öffnet sich nicht"
    taste "$1"
}

# Opens the main menu's "Einstellungen" and waits for the dialog.
einstellungen_oeffnen() {
    menue_waehlen e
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

# A private session bus for the program and the stand-ins beside it
# (exported). No service starts on demand there: only what the test itself
# starts is on it.
sitzungsbus_starten() {
    command -v dbus-daemon >/dev/null || ueberspringen "dbus-daemon fehlt (Paket dbus-daemon)"
    cat >"$ARBEIT/bus.conf" <<EOF
<busconfig>
  <type>session</type>
  <listen>unix:dir=$ARBEIT</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
EOF
    dbus-daemon --config-file="$ARBEIT/bus.conf" --nofork --nopidfile --print-address=3 \
        3>"$ARBEIT/bus" >/dev/null 2>&1 &
    PIDS+=($!)
    warte 10 test -s "$ARBEIT/bus" || scheitern "D-Bus startet nicht"
    DBUS_SESSION_BUS_ADDRESS=$(head -n1 "$ARBEIT/bus")
    export DBUS_SESSION_BUS_ADDRESS
}
bus_name_da() {
    gdbus call --session --dest org.freedesktop.DBus --object-path /org/freedesktop/DBus \
        --method org.freedesktop.DBus.NameHasOwner "$1" 2>/dev/null | grep -q true
}
bus_name_fehlt() { ! bus_name_da "$1"; }

# A StatusNotifierItem tray: the watcher and a host's stand-in that logs the
# items it shows (tests/support/sni_host.py, needs Debian's python3-gi).
SNI_HOST_PY="${KK_SOURCE:?}/tests/support/sni_host.py"
sni_pruefen() {
    command -v status-notifier-watcher >/dev/null ||
        ueberspringen "status-notifier-watcher fehlt (Paket haskell-status-notifier-item-utils)"
    command -v gdbus >/dev/null || ueberspringen "gdbus fehlt (Paket libglib2.0-bin)"
    /usr/bin/python3 -c 'import gi' 2>/dev/null || ueberspringen "python3-gi fehlt"
}
SNI_WATCHER=""
SNI_HOST=""
sni_leiste_starten() {
    status-notifier-watcher >>"$ARBEIT/watcher.log" 2>&1 &
    SNI_WATCHER=$!
    PIDS+=($SNI_WATCHER)
    warte 10 bus_name_da org.kde.StatusNotifierWatcher || scheitern "SNI-Watcher startet nicht"
    /usr/bin/python3 "$SNI_HOST_PY" host >"$ARBEIT/sni_host.log" 2>&1 &
    SNI_HOST=$!
    PIDS+=($SNI_HOST)
    warte 10 grep -q '^HOST ' "$ARBEIT/sni_host.log" || scheitern "SNI-Host meldet sich nicht an"
}
sni_leiste_beenden() {
    kill "$SNI_HOST" "$SNI_WATCHER"
    wait "$SNI_HOST" "$SNI_WATCHER" 2>/dev/null || true
    warte 10 bus_name_fehlt org.kde.StatusNotifierWatcher || true
}
# True when the host shows an item of the program.
symbol_beim_sni_host() { grep -q " $KRAKE\$" "$ARBEIT/sni_host.log"; }
# What the host does for a click on the icon.
sni_aktivieren() { /usr/bin/python3 "$SNI_HOST_PY" aktivieren; }
# The icon's menu as a panel reads it ("id label" a line), and a click on
# its entry labelled $1.
sni_menue() { /usr/bin/python3 "$SNI_HOST_PY" menue; }
sni_menue_waehlen() { /usr/bin/python3 "$SNI_HOST_PY" waehlen "$1"; }
# Property $1 of the program's item, as gdbus prints it.
sni_eigenschaft() {
    local eintrag
    eintrag=$(grep " $KRAKE\$" "$ARBEIT/sni_host.log" | tail -n1 | awk '{print $1}')
    gdbus call --session --dest "${eintrag%%/*}" --object-path /StatusNotifierItem \
        --method org.freedesktop.DBus.Properties.Get org.kde.StatusNotifierItem "$1"
}
# Whether the stand-ins of a StatusNotifierItem tray can run here.
sni_moeglich() {
    command -v status-notifier-watcher >/dev/null && command -v gdbus >/dev/null &&
        command -v dbus-daemon >/dev/null && /usr/bin/python3 -c 'import gi' 2>/dev/null
}
