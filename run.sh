#!/usr/bin/env bash
# Installs what is missing, builds into build/ and starts Kostenkrake.
set -euo pipefail
cd "$(dirname "$0")"
tools/abhaengigkeiten.sh
# The same configuration as ./test.sh's first build, so neither rebuilds the other's.
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build --target Krake setup
exec build/krake/Krake "$@"
