#!/usr/bin/env bash
# The README's "Trying it without a modem", word for word, against this
# build: its two ways, each line typed into a shell as a user would (the
# first way as root, the second from a root shell for an ordinary user,
# nobody). Each dial-in is booked into the demo's own account, nothing lands
# in the build folder or in a real per-user folder, and kkdump shows it.
source "${KK_SOURCE:?}/tests/support/desktop.sh"
[ "$(id -u)" -eq 0 ] || ueberspringen "beide Wege brauchen hier root (su, runuser)"
desktop_pruefen
[ -c /dev/net/tun ] || ueberspringen "/dev/net/tun fehlt"
unshare -rn true 2>/dev/null || ueberspringen "keine eigenen Benutzer-Namensräume möglich"
id nobody >/dev/null 2>&1 || ueberspringen "Benutzer nobody fehlt"
command -v su >/dev/null && command -v runuser >/dev/null || ueberspringen "su oder runuser fehlt"
runuser -u nobody -- test -x "$BUILD/krake/Krake" ||
    ueberspringen "nobody kann $BUILD/krake/Krake nicht starten"
eigenes_netz -m "$0" "$@"
# The program runs in a network namespace of its own below this one and
# reaches the display through its socket file, which an X server of another
# network namespace could replace: this one has its own.
mkdir -p /tmp/.X11-unix
mount -t tmpfs -o mode=1777 tmpfs /tmp/.X11-unix
arbeit_anlegen
chmod 755 "$ARBEIT"
# The README's paths start at the repository: "build" is this build.
ln -s "$BUILD" "$ARBEIT/build"
export HOME="$ARBEIT/heim"
mkdir -p "$HOME"
desktop_starten ohne-leiste

# The code blocks of the README's section, one line each, "--" between blocks.
bloecke() {
    awk '/^## Trying it without a modem/ { drin = 1; next }
         drin && /^## / { exit }
         drin && /^    / { sub(/^    /, ""); print; block = 1; next }
         drin && block && !/^$/ { print "--"; block = 0 }
         END { if (block) print "--" }' "$KK_SOURCE/README.md"
}
mapfile -t ZEILEN < <(bloecke)
[ "${#ZEILEN[@]}" -gt 10 ] || scheitern "README: kein Abschnitt mit Befehlen gefunden"

SHELL_PID=""
nummer=0
# The shell the lines are typed into; it reads them one by one, like a
# terminal, so a nested shell (su, unshare ... bash) reads the next ones.
shell_starten() { # environment for it...
    rm -f "$ARBEIT/eingabe"
    mkfifo "$ARBEIT/eingabe"
    (cd "$ARBEIT" && exec env "$@" bash <"$ARBEIT/eingabe" >>"$ARBEIT/shell.log" 2>&1) &
    SHELL_PID=$!
    PIDS+=($SHELL_PID)
    exec 7>"$ARBEIT/eingabe"
}
# Types one line, then a probe that reports its exit status; waits for it.
tippen() {
    nummer=$((nummer + 1))
    printf '%s\necho "%s $?" >"%s/stand"\n' "$1" "$nummer" "$ARBEIT" >&7
    warte 30 grep -q "^$nummer " "$ARBEIT/stand" 2>/dev/null ||
        scheitern "„$1“ kommt nicht zu Ende: $(cat "$ARBEIT/shell.log")"
    read -r _ status <"$ARBEIT/stand"
    [ "$status" -eq 0 ] || scheitern "„$1“ endet mit $status: $(cat "$ARBEIT/shell.log")"
}
# The window's own process, not a wrapper (runuser).
krake_pid() { xdotool search --onlyvisible --name '^Kostenkrake$' getwindowpid 2>/dev/null | head -n1; }

# One way, typed from line $1 to the block's end.
DEMO=""
weg() { # first line, user the program runs as
    local i=$1 wer=$2 zeile daten
    while [ "$i" -lt "${#ZEILEN[@]}" ] && [ "${ZEILEN[$i]}" != -- ]; do
        zeile=${ZEILEN[$i]}
        tippen "$zeile"
        case "$zeile" in
        *"export XDG_DATA_HOME="*)
            tippen "echo \"\$XDG_DATA_HOME\" >'$ARBEIT/demo'"
            DEMO=$(cat "$ARBEIT/demo")
            [ -d "$DEMO" ] || scheitern "kein Ordner für das Demo-Konto: $DEMO"
            ;;
        *"build/krake/Krake &"*)
            warte 30 fenster_sind Kostenkrake 1 || scheitern "kein Fenster: $(cat "$ARBEIT/shell.log")"
            KRAKE=$(krake_pid)
            [ -n "$KRAKE" ] || scheitern "das Fenster nennt keinen Prozess"
            [ "$(stat -c %U "/proc/$KRAKE")" = "$wer" ] || scheitern "Programm läuft nicht als $wer"
            hauptfenster_da || box_bestaetigen # "Es ist kein Tarif ausgewählt"
            warte 20 hauptfenster_da || scheitern "Hauptfenster erscheint nicht"
            ;;
        *"fake-modem up"*)
            warte 20 journal_da "$DEMO/Kostenkrake" || scheitern "die Verbindung zählt nicht"
            ;;
        *"fake-modem down"*)
            warte 20 buchungen_sind "$DEMO/Kostenkrake/Daten.kkd" 1 || scheitern "nicht gebucht"
            warte 20 fenster_sind Kostenkrake 2 || scheitern "keine Kostenmeldung"
            box_bestaetigen
            ;;
        *kkdump*)
            grep -q '"DauerSekunden"' "$ARBEIT/shell.log" || scheitern "kkdump zeigt keine Buchung"
            ;;
        esac
        i=$((i + 1))
    done
    [ "$i" -lt "${#ZEILEN[@]}" ] || scheitern "README: zweiter Weg fehlt"
    # The program is still running in the namespace it was started in.
    kill -TERM "$KRAKE"
    warte 30 krake_beendet || scheitern "Programm endet nicht"
    [ "$(stat -c %U "$DEMO/Kostenkrake/Daten.kkd")" = "$wer" ] || scheitern "Daten gehören nicht $wer"
    for daten in Daten.kkd Krake.lock; do
        [ ! -e "$BUILD/krake/$daten" ] || scheitern "$daten im Bauordner"
    done
    rm -rf "$DEMO"
    NAECHSTER=$((i + 1))
}

# 1. Unprivileged user namespaces, here as root.
shell_starten
weg 0 root
exec 7>&-
warte 10 bash -c "! kill -0 $SHELL_PID 2>/dev/null" || scheitern "die Shell bleibt offen"
[ ! -e "$HOME/.local/share/Kostenkrake" ] || scheitern "im eigenen Ordner von root geschrieben"

# 2. From a root shell that su opened for nobody: su keeps USER (and the
#    display) when it makes root.
: >"$ARBEIT/shell.log"
shell_starten USER=nobody LOGNAME=nobody
weg "$NAECHSTER" nobody
exec 7>&-
warte 10 bash -c "! kill -0 $SHELL_PID 2>/dev/null" || scheitern "die Shell bleibt offen"
echo OK
