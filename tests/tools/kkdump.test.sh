#!/usr/bin/env bash
# kkdump prints both data files as JSON, refuses anything else with status 1
# and a message, and never changes the file it reads.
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

# What is no data file is refused with status 1 and a message naming the
# reason, without reading it: a device or a FIFO would never end. Each case:
# name, path, part of the message.
mkdir "$ARBEIT/ordner"
mkfifo "$ARBEIT/fifo"
head -c 1000 /dev/zero >"$ARBEIT/kaputt.kkd"
: >"$ARBEIT/leer.kkd"
truncate -s 2372361 "$ARBEIT/lang.kkd"
truncate -s 64G "$ARBEIT/riesig.kkd" # sparse
faelle=(
    "Verzeichnis|$ARBEIT/ordner|ist ein Verzeichnis"
    "Gerät|/dev/zero|keine gewöhnliche Datei"
    "FIFO|$ARBEIT/fifo|keine gewöhnliche Datei"
    "falsche Größe|$ARBEIT/kaputt.kkd|hat 1000 Bytes"
    "leer|$ARBEIT/leer.kkd|hat 0 Bytes"
    "ein Byte zu lang|$ARBEIT/lang.kkd|hat 2372361 Bytes"
    "riesig|$ARBEIT/riesig.kkd|hat 68719476736 Bytes"
    "fehlt|$ARBEIT/fehlt.kkd|ist nicht vorhanden"
)
# Unreadable: root reads everything, so as root the case runs as nobody.
cp "$ARBEIT/Daten.kkd" "$ARBEIT/gesperrt.kkd"
chmod 000 "$ARBEIT/gesperrt.kkd"
chmod 755 "$ARBEIT"
als=()
if [ "$(id -u)" -ne 0 ]; then
    faelle+=("ohne Leserecht|$ARBEIT/gesperrt.kkd|darf nicht gelesen werden")
elif setpriv --reuid=65534 --regid=65534 --clear-groups test -x "$BUILD/tools/kkdump"; then
    als=(setpriv --reuid=65534 --regid=65534 --clear-groups)
    faelle+=("ohne Leserecht|$ARBEIT/gesperrt.kkd|darf nicht gelesen werden")
else
    echo "übersprungen: ohne Leserecht (kkdump ist für nobody nicht ausführbar)"
fi

for fall in "${faelle[@]}"; do
    IFS='|' read -r name pfad meldung <<<"$fall"
    aufruf=("$BUILD/tools/kkdump" "$pfad")
    [ "$name" = "ohne Leserecht" ] && aufruf=("${als[@]}" "${aufruf[@]}")
    status=0
    timeout 20 "${aufruf[@]}" >"$ARBEIT/aus" 2>"$ARBEIT/fehler" || status=$?
    [ "$status" -eq 1 ] || { echo "$name: Rückgabewert $status statt 1"; cat "$ARBEIT/fehler"; exit 1; }
    grep -qF "$meldung" "$ARBEIT/fehler" || { echo "$name: Meldung fehlt"; cat "$ARBEIT/fehler"; exit 1; }
    [ ! -s "$ARBEIT/aus" ] || { echo "$name: Ausgabe auf stdout"; exit 1; }
done
echo OK
