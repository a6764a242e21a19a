#!/usr/bin/env bash
# `cmake --install` puts both programs together in their own folder, only the
# command `kostenkrake` on the PATH, and the menu entry, the software-centre
# metadata and the icon where a desktop finds them; entry and metadata are valid.
set -euo pipefail
: "${KK_BUILD:?}" "${KK_SOURCE:?}"

ziel=$(mktemp -d)
trap 'rm -rf "$ziel"' EXIT
fehler() {
    echo "FEHLER: $*" >&2
    exit 1
}

cmake --install "$KK_BUILD" --prefix "$ziel" >/dev/null

id=de.kostenkrake.Kostenkrake
ordner="$ziel/lib/kostenkrake"
eintrag="$ziel/share/applications/$id.desktop"
metadaten="$ziel/share/metainfo/$id.metainfo.xml"
symbol="$ziel/share/icons/hicolor/scalable/apps/kostenkrake.svg"

# setup installs the Krake that lies beside it.
for p in Krake setup; do
    [ -f "$ordner/$p" ] && [ -x "$ordner/$p" ] || fehler "lib/kostenkrake/$p fehlt"
done
[ "$(ls -A "$ziel/bin")" = kostenkrake ] || fehler "bin/ enthält: $(ls -A "$ziel/bin" | tr '\n' ' ')"
[ -L "$ziel/bin/kostenkrake" ] || fehler "bin/kostenkrake ist kein Verweis"
case "$(readlink "$ziel/bin/kostenkrake")" in /*) fehler "bin/kostenkrake zeigt absolut" ;; esac
[ "$(readlink -f "$ziel/bin/kostenkrake")" = "$(readlink -f "$ordner/Krake")" ] ||
    fehler "bin/kostenkrake führt nicht zu lib/kostenkrake/Krake"
[ -z "$(find "$ziel" -name setup ! -path "$ordner/setup")" ] || fehler "setup liegt noch anderswo"
cmp "$symbol" "$KK_SOURCE/plattform/krake.svg" || fehler "Symbol fehlt oder weicht ab"

[ -f "$eintrag" ] || fehler "Menüeintrag $id.desktop fehlt"
desktop-file-validate "$eintrag"
grep -qx 'Exec=kostenkrake' "$eintrag" || fehler "Exec stimmt nicht"
grep -qx 'Icon=kostenkrake' "$eintrag" || fehler "Icon stimmt nicht"
grep -qx 'Name=Kostenkrake' "$eintrag" || fehler "Name stimmt nicht"

[ -f "$metadaten" ] || fehler "Metadaten $id.metainfo.xml fehlen"
# No errors and no warnings; remarks of the pedantic kind are allowed.
if ! pruefung=$(appstreamcli validate --no-net "$metadaten" 2>&1) ||
    grep -q '^[EW]:' <<<"$pruefung"; then
    fehler "appstreamcli: $pruefung"
fi
grep -q "<id>$id</id>" "$metadaten" || fehler "id passt nicht zum Dateinamen"
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metadaten" ||
    fehler "launchable nennt den Menüeintrag nicht"
grep -q '<summary xml:lang="en">' "$metadaten" || fehler "englische Zusammenfassung fehlt"
echo "ok"
