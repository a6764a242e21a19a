#!/usr/bin/env bash
# Installs what is missing, builds, runs every test; then once more with
# AddressSanitizer and UndefinedBehaviorSanitizer. Warnings are errors here.
set -euo pipefail
cd "$(dirname "$0")"
tools/abhaengigkeiten.sh --test

JOBS=$(nproc)

# Lists what was skipped in the last ctest run of a build folder, with why:
# whole programs and scripts, and single Qt test functions.
uebersprungen() {
    local log="$1/Testing/Temporary/LastTest.log"
    [ -f "$log" ] || return 0
    grep -hE '^(SKIP   :|ÜBERSPRUNGEN:)' "$log" | sed 's/^/  übersprungen: /' || true
}

# The configuration packagers use; the package test builds the .deb from it.
echo "== Build (Release) und Tests"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DKK_WERROR=ON >/dev/null
cmake --build build
ctest --test-dir build --output-on-failure -j "$JOBS"
uebersprungen build

echo "== Build und Tests mit AddressSanitizer und UndefinedBehaviorSanitizer"
# Line tables are all a report needs; full debug information and the
# default linker made this build the slowest step.
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-g1 \
    -DCMAKE_EXE_LINKER_FLAGS=-fuse-ld=gold -DKK_SANITIZE=ON -DKK_BENCH=OFF -DKK_WERROR=ON >/dev/null
cmake --build build-asan
ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 \
    ctest --test-dir build-asan --output-on-failure -j "$JOBS"
uebersprungen build-asan

# ---- Fuzz-Ziele (Umwandlungen und Befehlsleser des Installers; Bereinigung,
# Zahlen, Kennwort und Bericht des Hauptprogramms) ----
# Own build with clang and libFuzzer; each target runs 10 seconds on a corpus
# kept in build-fuzz (the seeds in fuzz/korpus stay untouched). A crash or a
# broken property ends the script with an error; the input lands in build-fuzz/.
echo "== Fuzz-Ziele"
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKK_FUZZ=ON \
    -DKK_WERROR=ON >/dev/null
cmake --build build-fuzz
for ziel in fuzz_daten fuzz_tarife fuzz_befehle fuzz_laden fuzz_zahl fuzz_kennwort fuzz_bericht; do
    korpus="build-fuzz/korpus/$ziel"
    mkdir -p "$korpus"
    if [ -d "fuzz/korpus/$ziel" ]; then cp -n "fuzz/korpus/$ziel"/* "$korpus"/; fi
    echo "-- $ziel"
    ASAN_OPTIONS=detect_leaks=1 build-fuzz/fuzz/"$ziel" -max_total_time=10 -timeout=10 \
        -print_final_stats=0 -artifact_prefix=build-fuzz/ "$korpus" 2>build-fuzz/"$ziel".log ||
        { tail -n 40 build-fuzz/"$ziel".log; echo "Fuzz-Ziel $ziel fehlgeschlagen"; exit 1; }
done
