#!/usr/bin/env bash
# Prints a month from the account view through a real print server: a cupsd
# of its own (configuration, spool and socket in a temporary folder, no
# system service touched) with a cups-pdf queue as the default printer; the
# PDF that the queue writes is read back with pdftotext.
set -euo pipefail
: "${KK_BUILD:?KK_BUILD fehlt}"

ueberspringen() {
    echo "ÜBERSPRUNGEN: $*"
    exit 77
}

backend=/usr/lib/cups/backend/cups-pdf
ppd=/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd
command -v cupsd >/dev/null || ueberspringen "cupsd fehlt (Paket cups)"
command -v lpadmin >/dev/null || ueberspringen "lpadmin fehlt (Paket cups-client)"
[ -e "$backend" ] && [ -f "$ppd" ] || ueberspringen "cups-pdf fehlt (Paket printer-driver-cups-pdf)"
command -v pdftotext >/dev/null || ueberspringen "pdftotext fehlt (Paket poppler-utils)"
# cups-pdf runs as root (it hands each file to the job's owner) and reads its
# settings only from /etc/cups, which a mount namespace of our own replaces.
[ "$(id -u)" -eq 0 ] || ueberspringen "cupsd mit cups-pdf braucht root"
if [ "${KK_EIGENE_MOUNTS:-}" != 1 ]; then
    unshare -m true 2>/dev/null || ueberspringen "kein eigener Mount-Namensraum möglich"
    exec unshare -m env KK_EIGENE_MOUNTS=1 bash "$0" "$@"
fi

A=$(mktemp -d /tmp/kkcups.XXXXXX)
CUPSD=""
aufraeumen() {
    [ -n "$CUPSD" ] && kill "$CUPSD" 2>/dev/null && wait "$CUPSD" 2>/dev/null
    mountpoint -q /etc/cups && umount /etc/cups
    rm -rf "$A"
}
trap aufraeumen EXIT
scheitern() {
    echo "FEHLER: $*" >&2
    [ -f "$A/log/error_log" ] && grep -v '^D' "$A/log/error_log" | tail -n 30 | sed 's/^/  cupsd: /' >&2
    exit 1
}

# Filters run as lp and read the spooled job below this folder.
chmod 755 "$A"
mkdir -p "$A"/etc/ppd "$A"/spool/tmp "$A"/cache "$A"/state "$A"/log "$A"/aus "$A"/pdfspool "$A"/home
cat >"$A/etc/cups-files.conf" <<EOT
ServerRoot $A/etc
RequestRoot $A/spool
TempDir $A/spool/tmp
CacheDir $A/cache
StateDir $A/state
DataDir /usr/share/cups
ServerBin /usr/lib/cups
DocumentRoot /usr/share/cups/doc-root
AccessLog $A/log/access_log
ErrorLog $A/log/error_log
PageLog $A/log/page_log
Printcap $A/state/printcap
SystemGroup root
FileDevice No
EOT
# Only a socket in the temporary folder, no network port; everyone who can
# reach the socket may do everything.
cat >"$A/etc/cupsd.conf" <<EOT
Listen $A/cups.sock
Browsing No
WebInterface No
DefaultAuthType None
LogLevel info
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
EOT
cat >"$A/etc/cups-pdf.conf" <<EOT
Out $A/aus
AnonDirName $A/aus
Spool $A/pdfspool
Log $A/log
EOT
mount --bind "$A/etc" /etc/cups

export CUPS_SERVER="$A/cups.sock"
cupsd -f -c "$A/etc/cupsd.conf" -s "$A/etc/cups-files.conf" >"$A/log/cupsd.out" 2>&1 &
CUPSD=$!
grenze=$(($(date +%s) + 30))
# lpstat -r ends with 0 either way; only its text tells.
until LC_ALL=C lpstat -r 2>/dev/null | grep -qx 'scheduler is running'; do
    kill -0 "$CUPSD" 2>/dev/null || ueberspringen "cupsd startet nicht: $(tail -n 5 "$A/log/cupsd.out")"
    [ "$(date +%s)" -lt "$grenze" ] || scheitern "cupsd nimmt keine Verbindung an"
    sleep 0.1
done
lpadmin -p KrakePDF -E -v cups-pdf:/ -P "$ppd" 2>/dev/null || scheitern "Warteschlange nicht angelegt"
lpadmin -d KrakePDF || scheitern "Standarddrucker nicht gesetzt"
# The queue takes PostScript. With the default converter the PDF it writes
# holds the glyphs without their characters (no text to read back);
# printer-driver-cups-pdf's README.Debian names this setting for its queue.
lpadmin -p KrakePDF -o pdftops-renderer-default=pdftocairo || scheitern "Umwandler nicht gesetzt"

# The user's own default printer choice stays out of it.
unset PRINTER LPDEST
HOME="$A/home" QT_QPA_PLATFORM=offscreen LC_ALL=C.UTF-8 \
    KK_CUPS_WARTESCHLANGE=KrakePDF KK_CUPS_AUSGABE="$A/aus" \
    "$KK_BUILD/tests/krake_fenster_cups_druck" || scheitern "Druck über cupsd"
