#!/usr/bin/env bash
# grid_check.sh <gwdata> <Data folder> <data sources> maps|broken
#   maps:   `gwdata grid` prints every sample grid as the map source it was made from
#           (comment lines aside).
#   broken: over a copy of the data set with a cut grid file and a grid whose records
#           hold what the battle would drop, `gwdata check` names each fault, and nothing
#           else, and exits non-zero.
set -u
gwdata="$1"; data="$2"; sources="$3"; mode="$4"
. "$(dirname "$0")/../support/check_common.sh"

u32() {
  local v=$1
  printf "$(printf '\\x%02x\\x%02x\\x%02x\\x%02x' $((v & 255)) $(((v >> 8) & 255)) $(((v >> 16) & 255)) \
    $(((v >> 24) & 255)))"
}
text() { u32 ${#1}; printf '%s' "$1"; }

damage() {
  local folder="$1/LevelData"
  head -c 50 "$folder/SampleMarkers.bin" > "$folder/Cut.bin"
  {
    u32 115; u32 2; u32 1; for _ in 1 2 3 4 5 6; do u32 0; done
    # (0, 0): a marker of no meaning; a spawner of no unit with a trigger off the grid.
    u32 0; u32 0; u32 0; u32 0; printf '\x00\x00\x00\x00'; u32 2
    u32 1; text "Nothing Here"; text "Nobody"; u32 1; u32 4; u32 5; u32 0
    # (1, 0), stored as (0, 0), named like a slot that does not exist.
    u32 0; u32 0; u32 0; u32 0; printf '\x00\x00\x00\x00'; u32 0
    u32 0; text "Player Slot 12"; u32 0
  } > "$folder/Bad.bin"
}

case "$mode" in
maps)
  found=0
  for src in "$sources"/packages/LevelData/*.map.txt "$sources"/mounts/LevelData/*.map.txt; do
    [ -e "$src" ] || continue
    found=$((found + 1))
    name=$(basename "$src" .map.txt).bin
    printed=$("$gwdata" --data "$data" grid "$name") || fail "gwdata grid $name failed"
    diff <(echo "$printed" | grep -v '^#') <(grep -v '^#' "$src") > /dev/null ||
      fail "$name does not print as $src: $(diff <(echo "$printed" | grep -v '^#') <(grep -v '^#' "$src"))"
    echo "$printed" | grep -q "^# $name, from the " || fail "$name: no reading after the map"
  done
  [ "$found" -ge 3 ] || fail "only $found map sources"
  ;;
broken)
  check_broken 6 \
    'LevelData/Bad.bin: tile (0, 0): the marker "Nothing Here" means nothing' \
    'LevelData/Bad.bin: tile (0, 0): its spawner makes "Nobody", no unit' \
    'LevelData/Bad.bin: tile (0, 0): its spawner.s trigger (5, 0) is outside the grid' \
    'LevelData/Bad.bin: tile (1, 0): its record says it is (0, 0)' \
    'LevelData/Bad.bin: tile (1, 0): the name "Player Slot 12" is no slot' \
    'LevelData/Cut.bin: '
  ;;
*) fail "unknown mode $mode" ;;
esac
echo ok
