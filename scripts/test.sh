#!/usr/bin/env bash
# Installs what is missing, builds everything with AddressSanitizer and UBSan, and runs
# every test: those that need a display under a virtual X server. Then builds the fuzz
# targets with clang and runs each for a few seconds over seeds from the generated data.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build-asan"
bash "$root/scripts/install-deps.sh"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Debug -DGW_SANITIZE=ON
cmake --build "$build" -j"$(nproc)"
cd "$build"
ctest -LE gl --output-on-failure -j"$(nproc)"
# The tests that start the game itself take turns (their resource lock); the rest share
# the one virtual display.
xvfb-run -a -s "-screen 0 1280x720x24" ctest -L gl --output-on-failure -j"$(nproc)"
bash "$root/scripts/fuzz.sh" "$build/Data" "$build/gwdata"
