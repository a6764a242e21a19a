#!/usr/bin/env bash
# Installs what a fresh Debian 12 machine lacks to build and test the project.
# Installs nothing when everything is there already.
set -euo pipefail

PAKETE=(
    cmake ninja-build g++ pkg-config
    qt6-base-dev qt6-base-dev-tools qt6-qpa-plugins qt6-translations-l10n
    libqt6svg6 qt6-svg-dev
    libsodium-dev
    xvfb xauth trayer xdotool openbox x11-utils
    poppler-utils pandoc desktop-file-utils libglib2.0-bin
    iproute2 util-linux
    faketime tzdata
    clang libclang-rt-14-dev
    libbenchmark-dev linux-perf
    fonts-dejavu-core
)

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
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends "${fehlend[@]}"
