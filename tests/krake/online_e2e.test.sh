#!/usr/bin/env bash
# End to end: the real program under Xvfb with a window manager and a
# notification area, in a private network namespace; the fake modem brings a
# dial-up link up for about three seconds; the booking is read back from the
# account file.
source "${KK_SOURCE:?}/tests/support/desktop.sh"
eigenes_netz "$0" "$@"
arbeit_anlegen
desktop_starten

"$BUILD/tests/kkfixture" "$ARBEIT" "$(date +%-m)"
krake_starten "$ARBEIT"

verbindung 3
warte 20 buchungen_sind "$ARBEIT/Daten.kkd" 1 || scheitern "keine Buchung in Daten.kkd"
"$BUILD/tools/kkdump" "$ARBEIT/Daten.kkd" >"$ARBEIT/daten.json"

# Answer the cost message, then end the program the normal way.
warte 20 fenster_sind Kostenkrake 2 || scheitern "keine Kostenmeldung"
box_bestaetigen
kill -TERM "$KRAKE"
warte 20 krake_beendet || scheitern "Programm endet nicht auf SIGTERM"

python3 - "$ARBEIT/daten.json" <<'PY'
import json, sys, datetime
d = json.load(open(sys.argv[1]))
monat = datetime.date.today().month
v = d["Benutzer"][0]["Monate"][monat]["Verbindungen"]
assert len(v) == 1, v
e = v[0]
assert e["Tarifname"] == "Testtarif", e
assert 2 <= e["DauerSekunden"] <= 6, e
assert abs(e["Kosten"] - 0.16) < 1e-9, e  # one started minute at 6 Pf plus 10 Pf
gebucht = datetime.datetime.fromisoformat(e["ZeitpunktText"])
assert abs((datetime.datetime.now() - gebucht).total_seconds()) < 120, e
print("Buchung geprüft:", e)
PY
# The tariff file was written by the normal close.
[ "$(stat -c %s "$ARBEIT/Tarife.kkt")" = 7524 ] || scheitern "Tarife.kkt nicht geschrieben"
echo OK
