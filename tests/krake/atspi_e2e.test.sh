#!/usr/bin/env bash
# What a screen reader finds in the real program: its AT-SPI tree on a private
# session bus, read with pyatspi. The main window's values are named for what
# they are and give their value as description; the link is a focusable control. Debian's own
# Python: pyatspi is its package.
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
    for name, wert in (("Onlinezeit", "00:00:00"), ("Onlinekosten", "0,00 DM")):
        k = namen.get(name)
        if k is None or k.description != wert:
            fehlt.append(f"{name} = {wert}")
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
echo OK
