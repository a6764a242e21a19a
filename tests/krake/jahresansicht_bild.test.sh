#!/usr/bin/env bash
# The year view on a real X display (Xvfb, openbox), in a light and a dark
# palette: the colour checks of the window test run there, and the window is
# kept as a picture in build/bilder/ for a person to look at.
source "${KK_SOURCE:?}/tests/support/desktop.sh"
desktop_pruefen
arbeit_anlegen
desktop_starten ohne-leiste
bilder="$BUILD/bilder"
mkdir -p "$bilder"
rm -f "$bilder"/jahresansicht-*.png
QT_QPA_PLATFORM=xcb KK_BILDER="$bilder" LC_ALL=C.UTF-8 \
    timeout 120 "$BUILD/tests/krake_fenster_test_jahresansicht" farbenAusPalette >"$ARBEIT/test.log" 2>&1 ||
    scheitern "Fenstertest unter X: $(cat "$ARBEIT/test.log")"
for f in hell dunkel; do
    [ -s "$bilder/jahresansicht-$f.png" ] || scheitern "kein Bild jahresansicht-$f.png"
done
cmp -s "$bilder/jahresansicht-hell.png" "$bilder/jahresansicht-dunkel.png" &&
    scheitern "helles und dunkles Bild gleichen sich"
echo "Bilder: $bilder/jahresansicht-hell.png, $bilder/jahresansicht-dunkel.png"
