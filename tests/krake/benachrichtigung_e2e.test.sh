#!/usr/bin/env bash
# End to end: where the desktop has a notification service, the limit
# warnings go there. On a private session bus a stand-in service records the
# Notify calls; a monthly limit of 0,10 DM is passed at the first tick of a
# connection: two notifications (80 % and 100 %) with the app name, the icon
# and the warning texts, and no notice opens although there is no tray.
source "${KK_SOURCE:?}/tests/support/desktop.sh"
eigenes_netz "$0" "$@"
arbeit_anlegen
desktop_starten ohne-leiste
sitzungsbus_starten

PROTOKOLL="$ARBEIT/notify.jsonl"
"$BUILD/tests/kkbenachrichtigungsdienst" "$PROTOKOLL" "$ARBEIT/dienst-bereit" \
    >"$ARBEIT/dienst.log" 2>&1 &
PIDS+=($!)
warte 10 test -e "$ARBEIT/dienst-bereit" || scheitern "Benachrichtigungsdienst startet nicht: $(cat "$ARBEIT/dienst.log")"

"$BUILD/tests/kkfixture" "$ARBEIT" "$(date +%-m)"
printf '{ "format": 1, "benutzer": [ { "nummer": 1, "name": "Prüfer", "limit": 0.1 } ] }\n' \
    >"$ARBEIT/Limits.json"
krake_starten "$ARBEIT"

meldungen() { [ -f "$PROTOKOLL" ] && [ "$(wc -l <"$PROTOKOLL")" -ge "$1" ]; }
modem up ppp0 192.0.2.1 192.0.2.2
warte 20 meldungen 2 || scheitern "keine zwei Benachrichtigungen: $(cat "$PROTOKOLL" 2>/dev/null)"
fenster_sind Kostenkrake 1 || scheitern "Hinweisfenster trotz Benachrichtigungsdienst"
nummer=$(python3 -c 'import json, sys; print(json.loads(open(sys.argv[1]).readlines()[1])["nummer"])' "$PROTOKOLL")
gdbus call --session --dest org.freedesktop.Notifications --object-path /org/freedesktop/Notifications \
    --method org.freedesktop.Notifications.TestAktion "$nummer" konto >/dev/null ||
    scheitern "Dienst meldet die Aktion nicht"
warte 10 fenster_sind Konto 1 || scheitern "\"Konto öffnen\" öffnet die Kontoansicht nicht"
xdotool windowactivate --sync "$(xdotool search --onlyvisible --name '^Konto$' | head -n1)"
taste Escape
warte 10 fenster_sind Konto 0 || scheitern "Kontoansicht schließt nicht"
modem down ppp0
warte 20 buchungen_sind "$ARBEIT/Daten.kkd" 1 || scheitern "Verbindung nicht gebucht"
warte 20 fenster_sind Kostenkrake 2 || scheitern "keine Kostenmeldung"

python3 - "$PROTOKOLL" <<'PY' || scheitern "Benachrichtigungen falsch: $(cat "$PROTOKOLL")"
import json, re, sys
zeilen = [json.loads(z) for z in open(sys.argv[1])]
assert len(zeilen) == 2, zeilen
for z, schwelle in zip(zeilen, (80, 100)):
    assert z["app"] == "Kostenkrake", z
    assert z["titel"] == "Kostenkrake", z
    assert z["symbol"] == "kostenkrake", z
    assert z.get("eintrag") == "de.kostenkrake.Kostenkrake", z
    assert z.get("bild") == "48x48" and z.get("bildVollstaendig"), z
    assert z.get("aktionen") == ["konto", "Konto öffnen"], z
    assert z.get("dringlichkeit") == (2 if schwelle == 100 else 1), z
    muster = rf"Kostenkrake: {schwelle} % des Monatslimits erreicht \(\d+(,\d+)? von 0,1 DM\)"
    assert re.fullmatch(muster, z["text"]), z
print("Benachrichtigungen:", [z["text"] for z in zeilen])
PY
echo OK
