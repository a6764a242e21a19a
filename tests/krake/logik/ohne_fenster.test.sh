#!/usr/bin/env bash
# The rooms without a window (krake/logik, setup/logik, the file library and
# the seam interfaces) cannot reach for one: a file there that includes a Gui
# or Widgets header, in any spelling, does not compile with the room's own
# flags, while the same file with a Qt Core header does. The file library
# cannot reach either program's rooms.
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
alle = ("QWidget", "QPainter", "QMessageBox", "QtWidgets/QWidget", "QtGui/QPainter", "QtGui",
        "QtWidgets", "QtPrintSupport/QPrinter")
# The rooms that kk_bibliothek guards the same way: one spelling each.
for raum, datei, koepfe in (("/krake/logik/", "Texte.cpp", alle),
                            ("/setup/logik/", "Umwandlung.cpp", alle),
                            ("/dateien/", "Datei.cpp", ("QWidget",)),
                            ("/seams/", "Seams.cpp", ("QWidget",))):
    # Compiled in batches, the file is part of one of the room's unity files.
    befehl = next(e for e in eintraege if raum in e["file"] and
                  (e["file"].endswith(datei) or "/Unity/unity_" in e["file"]))
    assert uebersetzt(befehl, "QString"), f"Qt Core muss in {raum} gehen"
    for kopf in koepfe:
        assert not uebersetzt(befehl, kopf), f"{kopf} lässt sich in {raum} einbinden"
for e in eintraege:
    if "/dateien/" in e["file"] and "/krake/" not in e["file"] and "/tests/" not in e["file"]:
        for teil in shlex.split(e["command"]):
            assert not (teil.startswith("-I") and ("/krake/" in teil and "/gesperrt" not in teil
                                                    or "/setup/" in teil)), \
                f"{e['file']} sieht {teil}"
print("OK")
PY
