#!/usr/bin/env bash
# End to end: a monthly limit of 0,10 DM is passed at the first tick of a
# connection. Without a notification service, with a StatusNotifierItem
# tray (whose bubble would go to that service) or without any, both
# warnings come in one notice that does not wait, beside the main window:
# the connection goes on behind it and is booked, and the warnings given are
# in Limits.json. With an XEmbed notification area the icon tells them and
# no notice opens.
source "${KK_SOURCE:?}/tests/support/desktop.sh"
eigenes_netz "$0" "$@"
arbeit_anlegen
desktop_starten ohne-leiste
# No notification service, whatever the machine runs: a private session bus
# with only the stand-ins of a StatusNotifierItem tray, or one that cannot
# be reached.
mit_sni=""
if sni_moeglich; then
    mit_sni=1
    sitzungsbus_starten
    sni_leiste_starten
else
    echo "ohne SNI-Leiste: status-notifier-watcher, gdbus oder python3-gi fehlt"
    export DBUS_SESSION_BUS_ADDRESS="unix:path=$ARBEIT/kein-bus"
fi

"$BUILD/tests/kkfixture" "$ARBEIT" "$(date +%-m)"
limit() {
    printf '{ "format": 1, "benutzer": [ { "nummer": 1, "name": "Prüfer", "limit": %s } ] }\n' \
        "$1" >"$ARBEIT/Limits.json"
}
limit 0.1
krake_starten "$ARBEIT"
DATEN="$ARBEIT/Daten.kkd"

# 1. An SNI tray without a notification service (or no area at all). The
#    first tick costs 0,16 DM: past both thresholds, one notice naming
#    both, beside the main window; the icon asks for attention.
[ -z "$mit_sni" ] || warte 10 symbol_beim_sni_host || scheitern "Symbol nicht beim SNI-Host"
modem up ppp0 192.0.2.1 192.0.2.2
warte 20 fenster_sind Kostenkrake 2 || scheitern "kein Hinweis"
# X, Y, WIDTH, HEIGHT of window $1.
geometrie() {
    eval "$(xdotool getwindowgeometry --shell "$1")"
    echo "$X $Y $WIDTH $HEIGHT"
}
haupt=""
hinweis=""
for w in $(xdotool search --onlyvisible --name '^Kostenkrake$'); do
    if xprop -id "$w" _NET_WM_WINDOW_TYPE | grep -q DIALOG; then hinweis=$w; else haupt=$w; fi
done
[ -n "$haupt" ] && [ -n "$hinweis" ] || scheitern "Hinweis nicht vom Hauptfenster zu unterscheiden"
read -r hx hy hb hh <<<"$(geometrie "$haupt")"
read -r bx by bb bh <<<"$(geometrie "$hinweis")"
[ $((bx + bb)) -le "$hx" ] || [ "$bx" -ge $((hx + hb)) ] ||
    [ $((by + bh)) -le "$hy" ] || [ "$by" -ge $((hy + hh)) ] ||
    scheitern "Hinweis ($bx,$by ${bb}x$bh) liegt über dem Hauptfenster ($hx,$hy ${hb}x$hh)"
echo "Hauptfenster $hx,$hy ${hb}x$hh, Hinweis $bx,$by ${bb}x$bh"
# At the full limit the icon asks for attention.
[ -z "$mit_sni" ] || sni_eigenschaft Status | grep -q NeedsAttention ||
    scheitern "Symbol bittet nicht um Aufmerksamkeit: $(sni_eigenschaft Status)"
sleep 2 # the connection goes on behind the notice
fenster_sind Kostenkrake 2 || scheitern "weitere Hinweise"
modem down ppp0
warte 20 buchungen_sind "$DATEN" 1 || scheitern "Verbindung hinter dem Hinweis nicht gebucht"
warte 20 fenster_sind Kostenkrake 3 || scheitern "keine Kostenmeldung"
gemeldet() { # limit thresholds...
    python3 - "$ARBEIT/Limits.json" "$@" <<'PY'
import json, sys, datetime
e = json.load(open(sys.argv[1]))["benutzer"][0]
heute = datetime.date.today()
g = e.get("gemeldet", {})
assert g.get("monat") == f"{heute.year:04d}-{heute.month:02d}", e
assert g.get("limit") == float(sys.argv[2]), e
assert g.get("schwellen") == [int(s) for s in sys.argv[3:]], e
PY
}
gemeldet 0.1 80 100 || scheitern "Limits.json hält die Warnungen nicht"
kill -TERM "$KRAKE"
warte 20 krake_beendet || scheitern "Programm endet nicht"
gemeldet 0.1 80 100 || scheitern "Limits.json nach dem Beenden verändert"

# 2. With the notification area and a changed limit: warned afresh, at the
#    icon, and no notice opens.
limit 0.2
# The StatusNotifierItem tray is gone; the XEmbed one carries the icon.
[ -z "$mit_sni" ] || sni_leiste_beenden
leiste_starten
krake_starten "$ARBEIT"
warte 20 symbol_in_leiste || scheitern "Symbol nicht in der Leiste"
modem up ppp0 192.0.2.1 192.0.2.2
sleep 2
modem down ppp0
warte 20 buchungen_sind "$DATEN" 2 || scheitern "zweite Verbindung nicht gebucht"
warte 20 fenster_sind Kostenkrake 2 || scheitern "keine Kostenmeldung"
# The month so far: 0,32 DM, past both thresholds of 0,20 DM.
gemeldet 0.2 80 100 || scheitern "Warnungen am Symbol nicht gegeben"
fenster_sind Kostenkrake 2 || scheitern "Hinweis trotz Symbolleiste"
echo OK
