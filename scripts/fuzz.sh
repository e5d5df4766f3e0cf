#!/usr/bin/env bash
# fuzz.sh <Data folder> <gwdata>: builds the libFuzzer targets with clang over libraries
# instrumented the same way (in build-fuzz/), and runs each for a short fixed time over
# seeds taken from the generated data set: its packages, their entries and its loose
# files, each target given the kinds of file it reads. Any crash, leak, hang past the
# per-input limit or sanitizer report fails the run; the input that caused it is kept
# in build-fuzz/artifacts/. GW_FUZZ_SECONDS sets the time of each target (default 6).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
data=$(cd "$1" && pwd)
gwdata="$2"
seconds="${GW_FUZZ_SECONDS:-6}"
build="$root/build-fuzz"

CC=clang CXX=clang++ cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DGW_BUILD_FUZZ=ON \
  -DGW_BUILD_BENCH=OFF >/dev/null

# target, then the file kinds of its seeds (none: it starts from nothing).
runs=(
  "fuzz_package .pkg"
  "fuzz_tdb .tdb .fdb"
  "fuzz_font .fnt"
  "fuzz_texture_images .png .dds"
  "fuzz_json .json"
  "fuzz_asset_chunks .gfxMob"
  "fuzz_asset_file .gfxMob"
  "fuzz_file_readers .tdb .fnt"
  "fuzz_sound_decoder .wav .flac"
  "fuzz_item_refs"
  "fuzz_level_grid .bin"
  "fuzz_unit_records"
)
targets=()
for run in "${runs[@]}"; do targets+=("${run%% *}"); done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
if ! cmake --build "$build" -j"$(nproc)" --target "${targets[@]}" >"$work/build.log" 2>&1; then
  cat "$work/build.log"
  exit 1
fi
mkdir -p "$build/artifacts"

# seed <folder> <kind>...: every loose file and package entry of those kinds.
seed() {
  local out=$1 file entry kind
  shift
  mkdir -p "$out"
  for kind in "$@"; do
    while IFS= read -r -d '' file; do
      cp "$file" "$out/$(basename "$file")"
    done < <(find "$data" -type f -name "*$kind" -print0)
    # Package entries, read through the engine as the game reads them (the package of a
    # mount is named after it).
    while IFS= read -r -d '' file; do
      zip -sf "$file" | sed -n 's/^  //p' | while IFS= read -r entry; do
        case "$entry" in
        *"$kind")
          local seedFile="$out/pkg_${entry//\//_}"
          "$gwdata" --data "$data" cat "$(basename "$file" .pkg)" "$entry" >"$seedFile" 2>/dev/null || rm -f "$seedFile"
          ;;
        esac
      done
    done < <(find "$data" -type f -name '*.pkg' -print0)
  done
}

for run in "${runs[@]}"; do
  read -r -a words <<<"$run"
  target=${words[0]}
  corpus="$work/$target"
  seed "$corpus" "${words[@]:1}"
  echo "fuzzing $target for ${seconds}s over $(find "$corpus" -type f | wc -l) seeds"
  if ! "$build/tests/fuzz/$target" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=4096 \
    -artifact_prefix="$build/artifacts/$target-" "$corpus" >"$work/$target.log" 2>&1; then
    tail -n 60 "$work/$target.log"
    echo "FAIL: $target found a fault; its input is in $build/artifacts/"
    exit 1
  fi
done
echo "fuzzing: no faults"
