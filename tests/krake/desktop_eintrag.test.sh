#!/usr/bin/env bash
# `cmake --install` puts the program, its menu entry and its icon where a
# desktop finds them, and the menu entry is valid.
set -euo pipefail
: "${KK_BUILD:?}" "${KK_SOURCE:?}"

ziel=$(mktemp -d)
trap 'rm -rf "$ziel"' EXIT

cmake --install "$KK_BUILD/krake" --prefix "$ziel" >/dev/null

eintrag="$ziel/share/applications/kostenkrake.desktop"
symbol="$ziel/share/icons/hicolor/scalable/apps/kostenkrake.svg"
test -x "$ziel/bin/Krake" || { echo "bin/Krake fehlt"; exit 1; }
test -f "$eintrag" || { echo "Menüeintrag fehlt"; exit 1; }
cmp "$symbol" "$KK_SOURCE/krake/system/krake.svg" || { echo "Symbol fehlt oder weicht ab"; exit 1; }

desktop-file-validate "$eintrag"
grep -qx 'Exec=Krake' "$eintrag" || { echo "Exec stimmt nicht"; exit 1; }
grep -qx 'Icon=kostenkrake' "$eintrag" || { echo "Icon stimmt nicht"; exit 1; }
grep -qx 'Name=Kostenkrake' "$eintrag" || { echo "Name stimmt nicht"; exit 1; }
echo "ok"
