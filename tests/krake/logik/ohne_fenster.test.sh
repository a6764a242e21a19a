#!/usr/bin/env bash
# The logic rooms (krake/logik, setup/logik) cannot reach for a window: a
# file there that includes a Gui or Widgets header, in any spelling, does not
# compile with the room's own flags, while the same file with a Qt Core
# header does.
set -euo pipefail
BUILD=${KK_BUILD:?}
ARBEIT=$(mktemp -d)
trap 'rm -rf "$ARBEIT"' EXIT
python3 - "$BUILD/compile_commands.json" "$ARBEIT" <<'PY'
import json, os, shlex, subprocess, sys
eintraege = json.load(open(sys.argv[1]))
arbeit = sys.argv[2]
def uebersetzt(befehl, kopf):
    probe = os.path.join(arbeit, "probe.cpp")
    open(probe, "w").write(f"#include <{kopf}>\nint probe() {{ return 0; }}\n")
    teile = shlex.split(befehl["command"])
    neu, i = [], 0
    while i < len(teile):
        if teile[i] in ("-o", "-MF", "-MT"):
            i += 2
            continue
        if teile[i] == "-c":
            neu += ["-c", probe, "-o", os.path.join(arbeit, "probe.o")]
            i += 2
            continue
        neu.append(teile[i])
        i += 1
    return subprocess.run(neu, cwd=befehl["directory"], capture_output=True).returncode == 0
for raum, datei in (("/krake/logik/", "Texte.cpp"), ("/setup/logik/", "Umwandlung.cpp")):
    befehl = next(e for e in eintraege if raum in e["file"] and e["file"].endswith(datei))
    assert uebersetzt(befehl, "QString"), f"Qt Core muss in {raum} gehen"
    for kopf in ("QWidget", "QPainter", "QMessageBox", "QtWidgets/QWidget", "QtGui/QPainter",
                 "QtGui", "QtWidgets", "QtPrintSupport/QPrinter"):
        assert not uebersetzt(befehl, kopf), f"{kopf} lässt sich in {raum} einbinden"
print("OK")
PY
