#!/usr/bin/env bash
# Installs what is missing, builds, runs every test; then once more with
# AddressSanitizer and UndefinedBehaviorSanitizer. Warnings are errors here.
set -euo pipefail
cd "$(dirname "$0")"
# Each step says how long the run has taken so far.
phase() { echo "== $* (nach $((SECONDS / 60)) min $((SECONDS % 60)) s)"; }
tools/abhaengigkeiten.sh --test

JOBS=$(nproc)

# Lists what was skipped in the last ctest run of a build folder, with why:
# whole programs and scripts, and single Qt test functions.
uebersprungen() {
    local log="$1/Testing/Temporary/LastTest.log"
    [ -f "$log" ] || return 0
    grep -hE '^(SKIP   :|ÜBERSPRUNGEN:)' "$log" | sed 's/^/  übersprungen: /' || true
}

# Tests run while the next configuration builds: the end-to-end scripts spend
# most of their time waiting for their X servers and simulated calls. The
# build runs niced, so the tests keep the processor when they need it.
trap 'kill $(jobs -p) 2>/dev/null || true' EXIT
hintergrund_tests() { # build folder
    ctest --test-dir "$1" --output-on-failure -j "$JOBS" >"$1/ctest.log" 2>&1
}
ergebnis() { # build folder, pid
    local status=0
    wait "$2" || status=$?
    cat "$1/ctest.log"
    uebersprungen "$1"
    [ "$status" -eq 0 ] || { echo "Tests in $1 fehlgeschlagen"; exit 1; }
}

# Every source as .clang-format has it: a change that skipped
# `clang-format -i` stops the run before anything is built.
phase "Formatierung (clang-format)"
find common dateien seams plattform krake setup tools tests bench fuzz -name '*.cpp' -o -name '*.h' -o -name '*.c' |
    xargs clang-format --dry-run --Werror

# The configuration packagers use; the package test builds the .deb from it.
phase "Build (Release)"
# mold links the hundred programs in a fraction of the default linker's time.
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_EXE_LINKER_FLAGS=-fuse-ld=mold \
    -DKK_WERROR=ON >/dev/null
cmake --build build

phase "Tests (Release); daneben Build mit AddressSanitizer und UndefinedBehaviorSanitizer"
hintergrund_tests build &
release=$!
# Line tables are all a report needs; full debug information and the
# default linker made this build the slowest step.
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-g1 \
    -DCMAKE_EXE_LINKER_FLAGS=-fuse-ld=mold -DKK_SANITIZE=ON -DKK_BENCH=OFF -DKK_WERROR=ON >/dev/null
nice -n 15 cmake --build build-asan
ergebnis build "$release"

# ---- Fuzz-Ziele (Umwandlungen und Befehlsleser des Installers; Bereinigung,
# Zahlen, Kennwort und Bericht des Hauptprogramms) ----
# Own build with clang and libFuzzer; each target runs 10 seconds on a corpus
# kept in build-fuzz (the seeds in fuzz/korpus stay untouched). A crash or a
# broken property ends the script with an error; the input lands in build-fuzz/.
phase "Tests mit AddressSanitizer und UndefinedBehaviorSanitizer; daneben Fuzz-Ziele"
ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 hintergrund_tests build-asan &
asan=$!
# Line tables, as in the sanitizer build: a report names file and line.
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" -DKK_FUZZ=ON -DKK_WERROR=ON >/dev/null
nice -n 15 cmake --build build-fuzz
# One target; its log stays in build-fuzz/ and is shown when it fails.
fuzz_lauf() {
    local ziel=$1 korpus="build-fuzz/korpus/$1"
    mkdir -p "$korpus"
    if [ -d "fuzz/korpus/$ziel" ]; then cp -n "fuzz/korpus/$ziel"/* "$korpus"/; fi
    if ASAN_OPTIONS=detect_leaks=1 build-fuzz/fuzz/"$ziel" -max_total_time=10 -timeout=10 \
        -print_final_stats=0 -artifact_prefix=build-fuzz/ "$korpus" 2>build-fuzz/"$ziel".log; then
        echo "-- $ziel"
    else
        tail -n 40 build-fuzz/"$ziel".log
        echo "Fuzz-Ziel $ziel fehlgeschlagen"
        return 1
    fi
}
export -f fuzz_lauf
# One target per core at a time.
printf '%s\n' fuzz_daten fuzz_tarife fuzz_befehle fuzz_laden fuzz_zahl fuzz_kennwort fuzz_bericht |
    nice -n 15 xargs -P "$JOBS" -I{} bash -c 'fuzz_lauf {}' || exit 1
ergebnis build-asan "$asan"
phase "Fertig"
