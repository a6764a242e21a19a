#!/usr/bin/env bash
# kkdump prints both data files as JSON, refuses a file of a wrong size with
# status 1 and never changes the file it reads.
set -euo pipefail
BUILD=${KK_BUILD:?}
ARBEIT=$(mktemp -d)
trap 'rm -rf "$ARBEIT"' EXIT

"$BUILD/tests/kkfixture" "$ARBEIT" 7
vorher=$(sha256sum "$ARBEIT/Daten.kkd" "$ARBEIT/Tarife.kkt")
"$BUILD/tools/kkdump" "$ARBEIT/Daten.kkd" >"$ARBEIT/daten.json"
"$BUILD/tools/kkdump" "$ARBEIT/Tarife.kkt" >"$ARBEIT/tarife.json"
[ "$vorher" = "$(sha256sum "$ARBEIT/Daten.kkd" "$ARBEIT/Tarife.kkt")" ]

python3 - "$ARBEIT/daten.json" "$ARBEIT/tarife.json" <<'PY'
import json, sys
d = json.load(open(sys.argv[1]))
assert d["Anzahl"] == 1 and d["Startbenutzer"] == 1, d
b = d["Benutzer"][0]
assert b["Name"] == "Prüfer" and b["Tarif"] == 1 and b["Monat"] == 7 and b["Kennwort"] is False, b
assert len(d["Benutzer"]) == 4 and len(b["Monate"]) == 13
t = json.load(open(sys.argv[2]))["Tarife"]
assert t == [{"Nummer": 1, "Name": "Testtarif", "Preis": 6, "Grundgebuehr": 0, "Einwahl": 10}], t
PY

head -c 1000 /dev/zero >"$ARBEIT/kaputt.kkd"
if "$BUILD/tools/kkdump" "$ARBEIT/kaputt.kkd" >"$ARBEIT/aus" 2>"$ARBEIT/fehler"; then
    echo "falsche Größe nicht abgelehnt"; exit 1
else
    [ $? -eq 1 ] || { echo "falscher Rückgabewert"; exit 1; }
fi
grep -q "1000 Bytes" "$ARBEIT/fehler"
[ ! -s "$ARBEIT/aus" ]
echo OK
