#!/usr/bin/env bash
# The month and the year as OpenDocument tables, read by a real spreadsheet
# (Gnumeric's ssconvert) and, as XML, by Python's zipfile: every amount
# arrives as a number, the sums equal the month lines, umlauts stay intact.
set -euo pipefail
: "${KK_BUILD:?KK_BUILD fehlt}"

ueberspringen() {
    echo "ÜBERSPRUNGEN: $*"
    exit 77
}
command -v ssconvert >/dev/null || ueberspringen "ssconvert fehlt (Paket gnumeric)"
command -v python3 >/dev/null || ueberspringen "python3 fehlt"

A=$(mktemp -d /tmp/kkods.XXXXXX)
trap 'rm -rf "$A"' EXIT
"$KK_BUILD/tests/krake_logik_ods_muster" "$A"

# ssconvert would look for a display and write settings otherwise.
export HOME="$A" DISPLAY=
# Every formula worked out anew: the values the files hold (.csv) and what
# the spreadsheet shows of them (_gezeigt.csv).
for t in monat jahr; do
    ssconvert --recalc --export-type=Gnumeric_stf:stf_csv "$A/$t.ods" "$A/$t.csv" \
        2>"$A/$t.log" &&
        ssconvert --recalc --export-type=Gnumeric_stf:stf_assistant -O 'format=preserve' \
            "$A/$t.ods" "$A/${t}_gezeigt.csv" 2>>"$A/$t.log" || {
        cat "$A/$t.log" >&2
        echo "FEHLER: ssconvert liest $t.ods nicht" >&2
        exit 1
    }
done

python3 - "$A" <<'PY'
import csv, json, re, sys, zipfile
from xml.etree import ElementTree as ET

ordner = sys.argv[1]
erwartet = json.load(open(f"{ordner}/erwartet.json", encoding="utf-8"))
NS = {
    "office": "urn:oasis:names:tc:opendocument:xmlns:office:1.0",
    "table": "urn:oasis:names:tc:opendocument:xmlns:table:1.0",
    "text": "urn:oasis:names:tc:opendocument:xmlns:text:1.0",
}
O = "{%s}" % NS["office"]
T = "{%s}" % NS["table"]
fehler = []

def pruefe(bedingung, text):
    if not bedingung:
        fehler.append(text)

def zeilen_xml(name):
    with zipfile.ZipFile(f"{ordner}/{name}") as z:
        infos = z.infolist()
        pruefe(infos[0].filename == "mimetype", f"{name}: mimetype nicht zuerst")
        pruefe(infos[0].compress_type == zipfile.ZIP_STORED, f"{name}: mimetype gepackt")
        pruefe(z.read("mimetype") == b"application/vnd.oasis.opendocument.spreadsheet",
               f"{name}: falscher mimetype")
        pruefe(z.testzip() is None, f"{name}: beschädigter Eintrag")
        wurzel = ET.fromstring(z.read("content.xml"))
    zeilen = []
    for zeile in wurzel.iter(T + "table-row"):
        zellen = []
        for zelle in zeile.findall(T + "table-cell"):
            text = "".join(p.text or "" for p in zelle.findall("text:p", NS))
            zellen.append((zelle.get(O + "value-type"), zelle.get(O + "value"),
                           zelle.get(T + "formula"), text))
        zeilen.append(zellen)
    return zeilen

def csv_zeilen(name):
    with open(f"{ordner}/{name}", encoding="utf-8", newline="") as f:
        return list(csv.reader(f))

# The month: amounts in column E, the sum row last.
m = zeilen_xml("monat.ods")
for z in m[1:]:
    pruefe(z[4][0] == "float" and re.fullmatch(r"-?\d+(\.\d+)?", z[4][1] or ""),
           f"monat.ods: Betrag keine Zahl: {z[4]}")
pruefe(m[-1][4][2].startswith("of:=ROUND(SUM("), f"monat.ods: Summe keine Formel: {m[-1][4]}")
pruefe(m[-1][2][2].startswith("of:=SUM("), f"monat.ods: Dauer keine Formel: {m[-1][2]}")
pruefe(m[1][5][3] == erwartet["tarif"], f"monat.ods: Tarif {m[1][5][3]!r}")
mc = csv_zeilen("monat.csv")
pruefe(mc[0][:2] == ["Datum", "Uhrzeit"], f"monat.csv: Kopf {mc[0]}")
pruefe(mc[1][0] == "2000/03/05", f"Datum nicht als Datum gelesen: {mc[1][0]}")
pruefe(mc[1][2].startswith("25:00:00"), f"Dauer nicht als Zeit gelesen: {mc[1][2]}")
pruefe(mc[1][5] == erwartet["tarif"], f"Umlaut verloren: {mc[1][5]!r}")
for z in mc[1:]:
    try:
        float(z[4])
    except ValueError:
        fehler.append(f"monat.csv: Betrag {z[4]!r} kam nicht als Zahl an")
pruefe(mc[-1][0] == "Im Monat", f"monat.csv: letzte Zeile {mc[-1]}")
pruefe(f"{float(mc[-1][4]):.2f}" == erwartet["monatszeile"],
       f"Summe {mc[-1][4]} statt Monatszeile {erwartet['monatszeile']}")

def sekunden(text):
    """A duration read back, to the second as the window cuts it."""
    h, m, s = text.split(":")
    ms = round(((int(h) * 60 + int(m)) * 60 + float(s)) * 1000)
    s = ms // 1000
    return f"{s // 3600:02d}:{s // 60 % 60:02d}:{s % 60:02d}"

# Each row's exact duration and their sum, as the window has them.
for i, soll in enumerate(erwartet["dauern"]):
    pruefe(sekunden(mc[1 + i][2]) == soll, f"monat: Dauer {mc[1 + i][2]} statt {soll}")
pruefe(sekunden(mc[-1][2]) == erwartet["monatsdauer"],
       f"monat: Summe der Dauer {mc[-1][2]} statt {erwartet['monatsdauer']}")
pruefe(f"{float(mc[-2][4]):.2f}" == erwartet["grundgebuehr"],
       f"monat: Grundgebühr {mc[-2][4]} statt {erwartet['grundgebuehr']}")
mg = csv_zeilen("monat_gezeigt.csv")
pruefe(mg[-1][4] == erwartet["monatszeile"] and mg[-2][4] == erwartet["grundgebuehr"],
       f"monat: gezeigt {mg[-2][4]}, {mg[-1][4]}")

# The year as shown, every row and column against the window's table:
# amounts and counts as shown, durations as held.
jg = csv_zeilen("jahr_gezeigt.csv")
for i, soll in enumerate(erwartet["jahrestabelle"]):
    gezeigt, gelesen = jg[1 + i], csv_zeilen("jahr.csv")[1 + i]
    for s in (1, 3, 4, 5):
        wert = gezeigt[s] if s < len(gezeigt) else ""
        pruefe(wert == soll[s], f"jahr {soll[0]}, Spalte {s}: {wert!r} statt {soll[s]!r}")
    dauer = sekunden(gelesen[2]) if len(gelesen) > 2 and gelesen[2] else ""
    pruefe(dauer == soll[2], f"jahr {soll[0]}: Onlinezeit {dauer!r} statt {soll[2]!r}")

# The year: twelve months, each total equal to its month line.
j = zeilen_xml("jahr.ods")
jc = csv_zeilen("jahr.csv")
pruefe(len(jc) == 16, f"jahr.csv: {len(jc)} Zeilen")
for i, soll in enumerate(erwartet["monate"]):
    xml, gelesen = j[1 + i], jc[1 + i]
    pruefe(xml[0][0] == "date", f"jahr.ods: Monat kein Datum: {xml[0]}")
    if soll is None:
        pruefe(all(x == "" for x in gelesen[1:]), f"leerer Monat mit Werten: {gelesen}")
        continue
    for zelle in xml[1:]:
        pruefe(zelle[0] in ("float", "time"), f"jahr.ods: Zelle nicht typisiert: {zelle}")
    pruefe(f"{float(gelesen[5]):.2f}" == soll, f"{gelesen[0]}: {gelesen[5]} statt {soll}")
summe = jc[13]
pruefe(summe[0] == "Summe" and f"{float(summe[5]):.2f}" == erwartet["jahressumme"],
       f"Jahressumme {summe}")
pruefe(all(z[2] and z[2].startswith("of:=SUM(") for z in j[13][1:]),
       f"Summenzeile ohne Formeln: {j[13]}")
pruefe(jc[15][0] == "Teuerster Monat: März 2000", f"Umlaut im Jahr: {jc[15][0]!r}")

if fehler:
    print("\n".join("FEHLER: " + f for f in fehler), file=sys.stderr)
    sys.exit(1)
print("ok: Monat und Jahr als Tabelle gelesen")
PY
