#!/usr/bin/env bash
# Installs what is missing, builds into build/ and starts Kostenkrake.
set -euo pipefail
cd "$(dirname "$0")"
tools/abhaengigkeiten.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build
exec build/krake/Krake "$@"
