#!/usr/bin/env bash
# battle_data_check.sh <datagen> <gwdata> <data sources>
# `gwdata check` over a data set made from sources with a fault planted in each of the
# battle's kinds of data: a unit's head model renamed, the polyp's top bone renamed, a
# clip left out, a weapon's muzzle dummy renamed, an effect sound left out and a spawn
# effect's dummy renamed. It names each of them, and nothing else.
set -u
datagen="$1"; gwdata="$2"; sources="$3"
. "$(dirname "$0")/../support/check_common.sh"
plant_sources "$sources"
units="$work/src/units/UnitAssets.json"
edit "$units" 's/{"set": "tommy", "models": \["head"\]/{"set": "privat", "models": ["head"]/'
edit "$units" 's/\["BONE_top", "BONE_chest", \[0, 0, 10\]\]/["BONE_crown", "BONE_chest", [0, 0, 10]]/'
edit "$units" 's/\["BONE_top", \[11, 11, 3\]/["BONE_crown", [11, 11, 3]/'
edit "$units" 's/\[191, "spider", "idle"\], //'
edit "$units" 's/"lewis_muzzle"/"lewis_mouth"/'
edit "$work/src/audio/BattleSounds.txt" '/^Battle_Pigeon.wav/d'
edit "$work/src/packages/Assets/Effects.scene.json" 's/"vlm_particle"/"vlm_glow"/g'
"$datagen" --source "$work/src" --data "$work/Data" || fail "the changed sources were refused"
out=$("$gwdata" --data "$work/Data" check 2>&1) && fail "check of the broken data exited 0: $out"
expect=(
  'Assets: unit125_khaki.gfxMob + unit094_captain.gfxMob: no model "tommy_head" (the Head of "British Soldier")'
  'Assets: unit262_floater.gfxMob + unit259_floater_eye.gfxMob: the body "floater_body" of "Flying Polyp" has no bone "BONE_top" (polyp_perpetual)'
  'Assets: unit262_floater.gfxMob + unit259_floater_eye.gfxMob: the body "floater_body" of "Flying Polyp" has no bone "BONE_top" (the blood)'
  'Assets: anim191_spider_idle.gfxMob: missing'
  # The file-name table still names the clip left out.
  'Platform/Win32/Assets/anim191_spider_idle.gfxMob: missing or unreadable, and the file-name table names it (id 191)'
  'Assets: General Level Gfx: no muzzle dummy "lewis_muzzle" under the model "lewis" of the weapon "Lewis Gun"'
  'FileDatabase/FileDatabase.fdb: sound slot 19: the id 48 names Battle_Pigeon.wav, which is not in the Audio folder'
  'Assets: General Level Gfx: no effect dummy "vlm_particle" (the spawn effect of "Dark Young 2")'
  'Assets: General Level Gfx: no effect dummy "vlm_particle" (the spawn effect of "Vulmothid")'
  'Assets: Effects.gfxMob: no dummy "vlm_particle" for vlm_particle'
)
expect_exactly "$out" "${expect[@]}"
echo ok
