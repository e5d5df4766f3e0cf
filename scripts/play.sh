#!/usr/bin/env bash
# Installs what is missing, builds the game and its sample data, and starts it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/install-deps.sh"
cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=Release -DGW_BUILD_TESTS=OFF -DGW_BUILD_BENCH=OFF
cmake --build "$root/build" -j"$(nproc)"
exec "$root/build/the-marrowfen"
