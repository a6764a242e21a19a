#!/usr/bin/env bash
# Installs what is missing, builds into build/ and starts Kostenkrake.
set -euo pipefail
cd "$(dirname "$0")"
tools/abhaengigkeiten.sh
# The same configuration as ./test.sh's first build, so neither rebuilds the other's.
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
# What the README uses besides the program: the fake modem and kkdump.
cmake --build build --target Krake setup fake-modem kkdump
exec build/krake/Krake "$@"
