#!/usr/bin/env bash
# Builds the benchmarks in an optimised build and runs those that compare the engine with
# a baseline doing the same work (package reads against libzip, skinning against a tight
# loop, the 2D pass against plain GL under a virtual display), then prints their median
# ratios side by side. Figures only: nothing here passes or fails. Extra arguments go to
# every benchmark (e.g. --benchmark_filter=none to print the ratios alone).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build-bench"
bash "$root/scripts/install-deps.sh"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DGW_BUILD_TESTS=OFF -DGW_BUILD_BENCH=ON
cmake --build "$build" -j"$(nproc)" --target package_bench skin_bench render_bench
out=$(mktemp)
trap 'rm -f "$out"' EXIT
"$build/bench/files/package_bench" "$@" | tee -a "$out"
"$build/bench/gfx/skin_bench" "$@" | tee -a "$out"
xvfb-run -a -s "-screen 0 1280x720x24" "$build/bench/render/render_bench" "$@" | tee -a "$out"
echo
echo "Median ratios (engine over baseline):"
grep 'median ratio' "$out"
