#!/usr/bin/env bash
# unit_assets_check.sh <datagen> <data sources>
# The unit models' and clips' source refused by the data generator, one fault at a time,
# each with its own message: a model name inside another (the loader's fall-back to a
# name containing a missing one would take it), a reserved name inside one of ours, a
# clip whose file-name id names no asset file, a part on a bone its skeleton lacks.
set -u
datagen="$1"; sources="$2"
fail() { echo "FAIL: $*"; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# refused <sed expression> <message>: the generator fails on the changed source and says so.
refused() {
  rm -rf "$work/src" "$work/out"
  cp -r "$sources" "$work/src"
  sed -i "$1" "$work/src/units/UnitAssets.json"
  cmp -s "$sources/units/UnitAssets.json" "$work/src/units/UnitAssets.json" && fail "no change: $1"
  out=$("$datagen" --source "$work/src" --data "$work/out" 2>&1) && fail "accepted: $1"
  echo "$out" | grep -qF "datagen: units/UnitAssets.json: $2" || fail "no \"$2\" in: $out"
}

refused 's/"name": "shovel"/"name": "shovel_lewis"/' \
  'the model name "lewis" and "shovel_lewis" contain one another'
refused 's/"name": "mauser"/"name": "pigeon_mauser"/' \
  'the model name "pigeon_mauser" and "pigeon" contain one another'
refused 's/\[309, "tentacle", "hit"\]/[310, "tentacle", "hit"]/' \
  'file-name id 310 names no .gfxMob file in data/files'
refused 's/\["BONE_tent_03", \[6, 6, 10.5\]/["BONE_hips", [6, 6, 10.5]/' \
  'shape tentacle_body: BONE_hips is no bone of tentacle'
echo ok
