#!/usr/bin/env bash
# End to end, as an ordinary user with the umask wide open: installed where
# the user cannot write, the program keeps the data in the per-user folder,
# readable by that user alone (folder 0700, every file 0600, also after a
# booking and a settings change, also what was there before); beside a
# program the user may write, the modes stay as they are.
source "${KK_SOURCE:?}/tests/support/desktop.sh"
[ "$(id -u)" -eq 0 ] || ueberspringen "der Start als anderer Benutzer braucht root"
id nobody >/dev/null 2>&1 || ueberspringen "Benutzer nobody fehlt"
eigenes_netz "$0" "$@"
arbeit_anlegen
chmod 755 "$ARBEIT"
desktop_starten

# Starts the program from folder $1 as nobody with home $2.
als_nutzer_starten() {
    env -i PATH=/usr/bin:/bin DISPLAY="$DISPLAY" HOME="$2" LANG=C.UTF-8 QT_QPA_PLATFORM=xcb \
        ASAN_OPTIONS="${ASAN_OPTIONS:-}" UBSAN_OPTIONS="${UBSAN_OPTIONS:-}" \
        setpriv --reuid=nobody --regid="$(id -g nobody)" --clear-groups \
        bash -c 'umask 000; exec "$0"' "$1/Krake" >"$ARBEIT/krake.log" 2>&1 &
    KRAKE=$!
    PIDS+=($KRAKE)
    warte 30 fenster_sind Kostenkrake 1 || scheitern "kein Fenster ($(prozess_zustand))"
}
# A booking and a settings change, then the normal end.
benutzen() {
    hauptfenster_da || box_bestaetigen # "Es ist kein Tarif ausgewählt"
    warte 30 hauptfenster_da || scheitern "Hauptfenster erscheint nicht"
    verbindung 2
    warte 20 fenster_sind Kostenkrake 2 || scheitern "keine Kostenmeldung"
    box_bestaetigen
    einstellungen_oeffnen
    taste Escape
    warte 20 bash -c "! xdotool search --onlyvisible --name '^Einstellungen' >/dev/null" ||
        scheitern "Einstellungen schließen nicht"
    kill -TERM "$KRAKE"
    warte 30 krake_beendet || scheitern "Programm endet nicht"
}
modi() { (cd "$1" && stat -c '%a %n' . * | sort); }

# 1. Installed read-only; the per-user folder exists already, too open, with
#    a file of the user's in it.
programm="$ARBEIT/programm"
mkdir -p "$programm"
cp "$BUILD/krake/Krake" "$programm/Krake"
chmod 755 "$programm"
heim="$ARBEIT/heim"
daten="$heim/.local/share/Kostenkrake"
mkdir -p "$daten"
echo '{ "format": 1, "benutzer": [] }' >"$daten/Limits.json"
chmod 755 "$daten"
chmod 666 "$daten/Limits.json"
chown -R nobody: "$heim"
als_nutzer_starten "$programm" "$heim"
benutzen
[ -s "$daten/Daten.kkd" ] || scheitern "keine Daten in $daten: $(ls -la "$daten")"
ist=$(modi "$daten")
soll=$(cd "$daten" && { echo "700 ."; for f in *; do echo "600 $f"; done; } | sort)
[ "$ist" = "$soll" ] || scheitern "Rechte im eigenen Ordner: $ist"
[ -n "$(ls -A "$programm" | grep -v '^Krake$')" ] && scheitern "im Programmordner geschrieben"

# 2. A program folder the user may write: the data lives there, modes as they are.
eigen="$ARBEIT/eigen"
mkdir -p "$eigen"
cp "$BUILD/krake/Krake" "$eigen/Krake"
"$BUILD/tests/kkfixture" "$eigen" "$(date +%-m)"
chmod 644 "$eigen/Daten.kkd"
chmod 640 "$eigen/Tarife.kkt"
chown -R nobody: "$eigen"
chmod 755 "$eigen"
vorher=$(modi "$eigen")
als_nutzer_starten "$eigen" "$heim"
benutzen
# What was there keeps its mode; what the program made there (the archive)
# is 0644, as every new file in a folder that several users may share.
nachher=$(modi "$eigen")
while read -r m f; do
    if alt=$(grep -m1 " $f\$" <<<"$vorher"); then
        [ "$alt" = "$m $f" ] || scheitern "Rechte geändert: $m $f statt $alt"
    else
        [ "$m" = 644 ] || scheitern "neue Datei $f mit $m statt 644"
    fi
done <<<"$nachher"

# 3. The program folder turned read-only with the user's own data in it, the
#    per-user folder still empty: the data is copied there first and the
#    user told; the folder beside the program stays as it was.
"$BUILD/tests/kkfixture" "$programm" "$(date +%-m)"
chown nobody: "$programm/Daten.kkd" "$programm/Tarife.kkt"
rm -rf "$daten"
original=$(md5sum <"$programm/Daten.kkd")
als_nutzer_starten "$programm" "$heim"
[ "$(md5sum <"$daten/Daten.kkd")" = "$original" ] || scheitern "Daten nicht kopiert"
[ "$(stat -c %a "$daten/Daten.kkd")" = 600 ] || scheitern "Kopie nicht privat"
box_bestaetigen # where the data now lives
warte 30 hauptfenster_da || scheitern "Hauptfenster erscheint nicht"
kill -TERM "$KRAKE"
warte 30 krake_beendet || scheitern "Programm endet nicht"
[[ "$("$BUILD/tools/kkdump" "$daten/Daten.kkd")" == *'"Name": "Prüfer"'* ]] ||
    scheitern "Benutzer nicht übernommen"
[ "$(md5sum <"$programm/Daten.kkd")" = "$original" ] || scheitern "Programmordner verändert"

# 4. The data beside the program belongs to another account: not copied.
chown root: "$programm/Daten.kkd" "$programm/Tarife.kkt"
rm -rf "$daten"
als_nutzer_starten "$programm" "$heim"
if [ -e "$daten/Daten.kkd" ] && cmp -s "$daten/Daten.kkd" "$programm/Daten.kkd"; then
    scheitern "fremde Daten kopiert"
fi
box_bestaetigen # the data beside the program belongs to another account
benutzen
[[ "$("$BUILD/tools/kkdump" "$daten/Daten.kkd")" == *'"Name": "Standardbenutzer"'* ]] ||
    scheitern "eigene Daten nicht neu angelegt"
echo OK
