#!/usr/bin/env bash
# The Debian package: `cpack -G DEB` builds it from this build, lintian finds
# no errors, it installs into a fresh root (its dependencies checked against
# the packages of this machine), the installed `kostenkrake` starts for an
# ordinary user and for root and keeps each one's data in his home, and
# removing the package leaves nothing behind but that data. The icon comes as SVG and in
# the PNG sizes, the manual page in English (man1) and German (de/man1).
source "${KK_SOURCE:?}/tests/support/desktop.sh"

[ "$(id -u)" -eq 0 ] || ueberspringen "dpkg --root und der Start als anderer Benutzer brauchen root"
for w in cpack dpkg-deb dpkg-shlibdeps lintian setpriv file man; do
    command -v "$w" >/dev/null || ueberspringen "$w fehlt"
done
id nobody >/dev/null 2>&1 || ueberspringen "Benutzer nobody fehlt"
desktop_pruefen
arbeit_anlegen
# nobody reaches his home below the work folder.
chmod 755 "$ARBEIT"

cpack -G DEB --config "$BUILD/CPackConfig.cmake" -B "$ARBEIT/cpack" >"$ARBEIT/cpack.log" 2>&1 ||
    { cat "$ARBEIT/cpack.log"; scheitern "cpack"; }
deb=$(ls "$ARBEIT"/cpack/kostenkrake_*.deb)

# Control fields: dependencies computed from the binaries, section,
# maintainer, a description in both languages.
feld() { dpkg-deb -f "$deb" "$1"; }
abh=$(feld Depends)
for p in libqt6widgets6 libqt6printsupport6 libsodium23 libquazip1-qt6-1 libc6 qt6-translations-l10n libqt6sql6-sqlite; do
    grep -q "\b$p\b" <<<"$abh" || scheitern "Depends ohne $p: $abh"
done
[ "$(feld Section)" = net ] || scheitern "Section: $(feld Section)"
grep -q '<.*@.*>' <<<"$(feld Maintainer)" || scheitern "Maintainer: $(feld Maintainer)"
beschreibung=$(feld Description)
grep -q 'Wählverbindung' <<<"$beschreibung" && grep -q 'dial-up' <<<"$beschreibung" ||
    scheitern "Beschreibung nicht deutsch und englisch: $beschreibung"

inhalt=$(dpkg-deb -c "$deb" | awk '{ $1 = $2 = $3 = $4 = $5 = ""; sub(/^ +/, ""); print }')
for d in ./usr/lib/kostenkrake/Krake ./usr/lib/kostenkrake/setup \
    "./usr/bin/kostenkrake -> ../lib/kostenkrake/Krake" \
    ./usr/share/applications/de.kostenkrake.Kostenkrake.desktop \
    ./usr/share/metainfo/de.kostenkrake.Kostenkrake.metainfo.xml \
    ./usr/share/icons/hicolor/scalable/apps/kostenkrake.svg \
    ./usr/share/man/man1/kostenkrake.1.gz ./usr/share/man/de/man1/kostenkrake.1.gz; do
    grep -qxF "$d" <<<"$inhalt" || scheitern "im Paket fehlt $d"
done
GROESSEN="16 22 24 32 48 64 128 256"
for g in $GROESSEN; do
    d=./usr/share/icons/hicolor/${g}x$g/apps/kostenkrake.png
    grep -qxF "$d" <<<"$inhalt" || scheitern "im Paket fehlt $d"
done
! grep -q '^./usr/bin/setup' <<<"$inhalt" || scheitern "setup liegt im PATH"

lintian --fail-on error --tag-display-limit 0 "$deb" >"$ARBEIT/lintian.log" 2>&1 ||
    { cat "$ARBEIT/lintian.log"; scheitern "lintian meldet Fehler"; }
sed 's/^/  lintian: /' "$ARBEIT/lintian.log"

# A fresh root whose package database holds only the packages the new one
# depends on, as this machine has them: dpkg checks the dependencies, and
# nothing of the machine itself is touched.
wurzel="$ARBEIT/wurzel"
mkdir -p "$wurzel/var/lib/dpkg/info" "$wurzel/var/lib/dpkg/updates"
touch "$wurzel/var/lib/dpkg/available"
for p in $(tr ',|' '\n\n' <<<"$abh" | sed 's/(.*)//; s/:any//' | tr -d ' ' | sort -u); do
    dpkg-query -s "$p" 2>/dev/null >>"$wurzel/var/lib/dpkg/status" &&
        echo >>"$wurzel/var/lib/dpkg/status" || true
done
dpkg --root="$wurzel" -i "$deb" >"$ARBEIT/dpkg.log" 2>&1 ||
    { cat "$ARBEIT/dpkg.log"; scheitern "dpkg -i"; }

# Each PNG has the size its folder names.
for g in $GROESSEN; do
    bild="$wurzel/usr/share/icons/hicolor/${g}x$g/apps/kostenkrake.png"
    file "$bild" | grep -q "PNG image data, $g x $g," || scheitern "$(file "$bild")"
done
# man finds the English page under any language without German, and it reads
# without '?' for a character the terminal lacks; the German one for German.
seite() { # LANG, man's options...
    LANG=$1 MANPATH="$wurzel/usr/share/man" MANWIDTH=200 man "${@:2}" kostenkrake 2>&1
}
englisch=$(seite C)
grep -q 'online time and cost of the dial-up connection' <<<"$englisch" ||
    scheitern "LANG=C man zeigt nicht die englische Seite: $englisch"
! grep -q '?' <<<"$englisch" || scheitern "LANG=C man zeigt '?': $(grep '?' <<<"$englisch")"
deutsch=$(seite C.UTF-8 -L de)
grep -q 'Online-Zeit und Kosten der Wählverbindung' <<<"$deutsch" ||
    scheitern "man -L de zeigt nicht die deutsche Seite: $deutsch"
grep -q -- '--version' <<<"$deutsch" || scheitern "die deutsche Seite nennt --version nicht"

# The installed command, started as from the menu entry, by an ordinary user
# and by root, each with a home in the work folder: each keeps the data in
# his own per-user folder, none in the program's folder (which root could
# write, and which removing the package would take along).
desktop_starten ohne-leiste
als() { # user, home
    local wer=(setpriv --reuid="$1" --regid="$(id -g "$1")" --clear-groups)
    [ "$1" = root ] && wer=()
    mkdir -p "$2"
    chown "$1": "$2"
    env -i PATH="$wurzel/usr/bin:/usr/bin:/bin" DISPLAY="$DISPLAY" HOME="$2" LANG=C.UTF-8 \
        QT_QPA_PLATFORM=xcb "${wer[@]}" kostenkrake >"$ARBEIT/krake.log" 2>&1 &
    KRAKE=$!
    PIDS+=($KRAKE)
    # A new user is first told that no tariff is chosen; the main window follows.
    warte 60 fenster_sind Kostenkrake 1 || scheitern "kostenkrake ($1) zeigt kein Fenster"
    hauptfenster_da || box_bestaetigen
    warte 30 hauptfenster_da || scheitern "Hauptfenster erscheint nicht ($1)"
    kill -TERM "$KRAKE"
    warte 30 krake_beendet || scheitern "kostenkrake ($1) endet nicht"
    [ -f "$2/.local/share/Kostenkrake/Daten.kkd" ] ||
        scheitern "keine Daten von $1 in $2/.local/share/Kostenkrake: $(ls -la "$2/.local/share/Kostenkrake" 2>&1)"
}
heim="$ARBEIT/heim"
daten="$heim/.local/share/Kostenkrake"
als nobody "$heim"
als root "$ARBEIT/root"
programmordner=$(ls -A "$wurzel/usr/lib/kostenkrake" | tr '\n' ' ')
[ "$programmordner" = "Krake setup " ] || scheitern "im Programmordner liegt: $programmordner"

dpkg --root="$wurzel" --purge kostenkrake >>"$ARBEIT/dpkg.log" 2>&1 ||
    { cat "$ARBEIT/dpkg.log"; scheitern "dpkg --purge"; }
rest=$(find "$wurzel" -mindepth 1 ! -path "$wurzel/var" ! -path "$wurzel/var/lib" \
    ! -path "$wurzel/var/lib/dpkg" ! -path "$wurzel/var/lib/dpkg/*")
[ -z "$rest" ] || scheitern "nach dem Entfernen bleibt: $rest"
[ -f "$daten/Daten.kkd" ] && [ -f "$ARBEIT/root/.local/share/Kostenkrake/Daten.kkd" ] ||
    scheitern "Daten der Benutzer weg"
echo "Paket gebaut, geprüft, installiert, gestartet und entfernt"
