#!/usr/bin/env bash
# Installs what a fresh Debian 12 machine lacks to build and run the project
# (./run.sh); with --test also what the tests, benchmarks, fuzzing and the
# package build need (./test.sh). Installs nothing when everything is there.
set -euo pipefail

PAKETE=(
    cmake ninja-build g++ pkg-config
    qt6-base-dev qt6-base-dev-tools qt6-qpa-plugins qt6-translations-l10n
    libqt6svg6 qt6-svg-dev
    libsodium-dev libquazip1-qt6-dev
    libqt6sql6-sqlite
    fonts-dejavu-core
)
TESTPAKETE=(
    xvfb xauth trayer xdotool openbox x11-utils python3
    dbus-daemon haskell-status-notifier-item-utils python3-gi weston qt6-wayland
    poppler-utils pandoc desktop-file-utils libglib2.0-bin appstream
    iproute2 util-linux
    network-manager
    faketime tzdata gdb sqlite3
    at-spi2-core python3-pyatspi
    clang libclang-rt-14-dev clang-format mold
    libbenchmark-dev linux-perf
    cups printer-driver-cups-pdf
    dpkg-dev file lintian man-db
    gnumeric
)

case "${1:-}" in
"") ;;
--test) PAKETE+=("${TESTPAKETE[@]}") ;;
*)
    echo "Aufruf: $0 [--test]" >&2
    exit 2
    ;;
esac

fehlend=()
for p in "${PAKETE[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
        fehlend+=("$p")
    fi
done

if [ ${#fehlend[@]} -eq 0 ]; then
    exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
echo "Installiere: ${fehlend[*]}"
$SUDO apt-get update -q
# The tests start NetworkManager themselves, in namespaces of their own: the
# machine's service is neither started now nor enabled for the next boot,
# so it never takes over the machine's network.
sperre=""
if [[ " ${fehlend[*]} " == *" network-manager "* ]] && [ ! -e /usr/sbin/policy-rc.d ]; then
    sperre=/usr/sbin/policy-rc.d
    trap '$SUDO rm -f "$sperre"' EXIT
    printf '#!/bin/sh\nexit 101\n' | $SUDO tee "$sperre" >/dev/null
    $SUDO chmod 755 "$sperre"
fi
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends "${fehlend[@]}"
if [[ " ${fehlend[*]} " == *" network-manager "* ]] && command -v systemctl >/dev/null; then
    $SUDO systemctl disable NetworkManager.service NetworkManager-wait-online.service \
        NetworkManager-dispatcher.service >/dev/null 2>&1 || true
fi
if [ -n "$sperre" ]; then $SUDO rm -f "$sperre"; fi
