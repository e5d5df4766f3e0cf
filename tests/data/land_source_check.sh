#!/usr/bin/env bash
# land_source_check.sh <datagen> <gwdata> <Data folder> <data source folder>
#   A level's land made from its map: its box spans the map's tiles, a wall stands 40
#   above the ground; a land naming a map that is not there, or a palette colour of a
#   terrain it does not know, is refused by the data generator with the scene's name.
set -u
datagen="$1"; gwdata="$2"; data="$3"; source="$4"
fail() { echo "FAIL: $*"; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
scene=packages/Assets/L03_TheRaid.scene.json

box=$("$gwdata" --data "$data" asset L03_TheRaid.gfxMob | grep '^model "L3_land"')
# 14 x 10 tiles of 48: x 0 to 672, y -480 to 0; the raid's wire stands 40 high.
echo "$box" | grep -q 'box=(0, -480, -30)-(672, 0, 40)' || fail "the raid's land does not span its grid: $box"

refused() {
  rm -rf "$work/src" "$work/out"
  cp -r "$source" "$work/src"
  sed -i "$1" "$work/src/$scene"
  out=$("$datagen" --source "$work/src" --data "$work/out" 2>&1)
  echo "$out" | grep -q "L03_TheRaid.gfxMob.*$2" || fail "no \"$2\" in: $out"
}
refused 's/"grid": "LevelTheRaid.map.txt"/"grid": "LevelNoSuchPlace.map.txt"/' \
  "the land's map LevelNoSuchPlace.map.txt is in no LevelData folder"
refused 's/"trench": \[/"moat": [/' "the palette's \"moat\" must be a colour"
echo ok
