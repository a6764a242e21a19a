#!/usr/bin/env bash
# What a screen reader finds in the real program: its AT-SPI tree on a private
# session bus, read with pyatspi. The main window's values are named for what
# they are and give their value as text and as description; the link is a
# focusable control; the fields of the tariff entry page have names. Debian's
# own Python: pyatspi is its package.
source "${KK_SOURCE:?}/tests/support/desktop.sh"
desktop_pruefen
[ -x /usr/libexec/at-spi-bus-launcher ] || ueberspringen "AT-SPI fehlt (Paket at-spi2-core)"
/usr/bin/python3 -c 'import pyatspi' 2>/dev/null || ueberspringen "pyatspi fehlt (Paket python3-pyatspi)"
arbeit_anlegen
desktop_starten
sitzungsbus_starten
/usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 &
PIDS+=($!)
warte 10 bus_name_da org.a11y.Bus || scheitern "AT-SPI-Bus startet nicht"

"$BUILD/tests/kkfixture" "$ARBEIT" "$(date +%-m)"
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
krake_starten "$ARBEIT"

# The tree fills while the window is shown: the script asks again until the
# labels are there, at most 20 s.
timeout 30 /usr/bin/python3 - <<'PY' || scheitern "AT-SPI-Baum unvollständig"
import sys, time
import pyatspi

def baum(knoten, tiefe=0):
    if knoten is None or tiefe > 30:
        return
    yield knoten
    for i in range(knoten.childCount):
        yield from baum(knoten.getChildAtIndex(i), tiefe + 1)

ende = time.time() + 20
fehlt = ["Programm"]
while time.time() < ende:
    desktop = pyatspi.Registry.getDesktop(0)
    apps = [desktop.getChildAtIndex(i) for i in range(desktop.childCount)]
    app = next((a for a in apps if a is not None and a.name == "Kostenkrake"), None)
    if app is None:
        time.sleep(0.2)
        continue
    knoten = list(baum(app))
    namen = {k.name: k for k in knoten}
    fehlt = []
    # The values as text, which a screen reader's review reads.
    for name, wert in (("Onlinezeit", "00:00:00"), ("Onlinekosten", "0,00 DM")):
        k = namen.get(name)
        try:
            t = k.queryText() if k is not None else None
            text = t.getText(0, -1) if t else None
            # Where it stands on screen: a review shows only what lies there.
            breite = t.getRangeExtents(0, len(wert), pyatspi.DESKTOP_COORDS)[2] if t else 0
        except NotImplementedError:
            text, breite = None, 0
        if k is None or k.description != wert or text != wert or breite <= 0:
            fehlt.append(f"{name} = {wert} (Text {text!r}, Breite {breite})")
    link = namen.get("Homepage")
    if link is None or not link.getState().contains(pyatspi.STATE_FOCUSABLE):
        fehlt.append("Homepage fokussierbar")
    unbenannt = [k.getRoleName() for k in knoten
                 if k.getRole() in (pyatspi.ROLE_PUSH_BUTTON, pyatspi.ROLE_LABEL,
                                    pyatspi.ROLE_CHECK_BOX, pyatspi.ROLE_TEXT)
                 and k.getState().contains(pyatspi.STATE_SHOWING) and not k.name.strip()]
    if unbenannt:
        fehlt.append("ohne Namen: " + ", ".join(unbenannt))
    if not fehlt:
        print("AT-SPI geprüft:", len(knoten), "Knoten")
        sys.exit(0)
    time.sleep(0.2)
print("fehlt:", fehlt, file=sys.stderr)
sys.exit(1)
PY

# The tariff entry page: each field named for what it holds.
einstellungen_oeffnen
timeout 30 /usr/bin/python3 - <<'PY' || scheitern "Tariffelder ohne Namen"
import sys, time
import pyatspi

def baum(knoten, tiefe=0):
    if knoten is None or tiefe > 30:
        return
    yield knoten
    for i in range(knoten.childCount):
        yield from baum(knoten.getChildAtIndex(i), tiefe + 1)

def sichtbar(app):
    return [k for k in baum(app) if k.getState().contains(pyatspi.STATE_SHOWING)]

felder = {"Name des Tarifs", "Preis pro Minute in Pfennig", "Einwahlkosten in Pfennig",
          "Grundgebühr pro Monat in DM"}
gedrueckt = False
gefunden = set()
ende = time.time() + 20
while time.time() < ende:
    desktop = pyatspi.Registry.getDesktop(0)
    apps = [desktop.getChildAtIndex(i) for i in range(desktop.childCount)]
    app = next((a for a in apps if a is not None and a.name == "Kostenkrake"), None)
    knoten = sichtbar(app) if app is not None else []
    if not gedrueckt:
        knopf = next((k for k in knoten if k.getRole() == pyatspi.ROLE_PUSH_BUTTON
                      and k.name == "Neuer Tarif"), None)
        if knopf is not None:
            knopf.queryAction().doAction(0)
            gedrueckt = True
    gefunden = {k.name for k in knoten if k.getRole() == pyatspi.ROLE_TEXT}
    if felder <= gefunden:
        print("Tariffelder benannt")
        sys.exit(0)
    time.sleep(0.2)
print("Felder:", sorted(gefunden), "gedrückt:", gedrueckt, file=sys.stderr)
sys.exit(1)
PY
echo OK
