#!/usr/bin/env bash
# level_data_check.sh <datagen> <gwdata> <data sources>
# `gwdata check` over a data set made from sources whose level files have faults planted:
# a dialog line's text key, a grid file, an objective's target unit, the track's file-name
# key, the land model, a spawn marker, a dialog given for an objective the file does not
# have; a recruit of no unit, an enemy as a recruit, stock that is no weapon and no armour,
# and recruits counted without saying how many the roster may hold; a button's file of the
# buttons' level gone, and another's set driving a model the level lacks. It names each of
# them, and nothing else.
set -u
datagen="$1"; gwdata="$2"; sources="$3"
. "$(dirname "$0")/../support/check_common.sh"
plant_sources "$sources"
tutorial="$work/src/packages/Json/LevelTutorial.json"
second="$work/src/packages/Json/LevelTheBattleOfPuddingLane.json"
raid="$work/src/packages/Json/LevelTheRaid.json"
village="$work/src/packages/Json/LevelTheManyVoices.json"
edit "$tutorial" 's/"L1_Start_2": "L1_START_B_BROWN"/"L1_Start_2": "L1_START_X_BROWN"/'
edit "$tutorial" 's/"Level Binary": "LevelTutorial.bin"/"Level Binary": "LevelTutorial2.bin"/'
edit "$tutorial" 's/"Target": "German Soldier"/"Target": "German Soldiers"/'
edit "$second" 's/"Audio1": "music_battle"/"Audio1": "music_battel"/'
edit "$second" 's/"Land Mesh": "L2_land"/"Land Mesh": "L2_ground"/'
edit "$second" 's/"Spawn Name": "Spawn Objective 1"/"Spawn Name": "Spawn Objective 9"/'
edit "$second" 's/"Objective 3": {"L2_Obj3_1"/"Objective 5": {"L2_Obj5_1": "L2_OBJ2_DONE_HILL"}, "Objective 3": {"L2_Obj3_1"/'
edit "$raid" 's/"Recruit 0": "British Soldier"/"Recruit 0": "British Soldiers"/'
edit "$raid" 's/"Recruit 2": "Male Investigator"/"Recruit 2": "German Officer"/'
edit "$raid" 's/"QuarterMaster Weapon 4": "Club"/"QuarterMaster Weapon 4": "Cudgel"/'
edit "$raid" 's/"QuarterMaster Armour 3": "Steel Helmet"/"QuarterMaster Armour 3": "Gas Mask"/'
edit "$village" '/"Total Recruit": 6,/d'
rm "$work/src/packages/Assets/L6button02_off.scene.json"
edit "$work/src/packages/Assets/L6button03_off.scene.json" 's/"target": "L6_button03A"/"target": "L6_button03B"/'
"$datagen" --source "$work/src" --data "$work/Data" || fail "the changed sources were refused"
out=$("$gwdata" --data "$work/Data" check 2>&1) && fail "check of the broken data exited 0: $out"
one='Json/Json.pkg: LevelTutorial.json: '
two='Json/Json.pkg: LevelTheBattleOfPuddingLane.json: '
three='Json/Json.pkg: LevelTheRaid.json: '
expect=(
  "${one}the start dialog: the text key \"L1_START_X_BROWN\" is in no text table"
  "${one}the grid LevelTutorial2.bin is missing or damaged"
  "${one}Objective 3 \"Target\" names \"German Soldiers\", which is no unit"
  "${two}\"Audio1\" names \"music_battel\", no key of the file-name table"
  "${two}no land model \"L2_ground\" among the level's graphics"
  "${two}Objective 1: \"Spawn Name\" \"Spawn Objective 9\" marks no tile of the grid"
  "${two}\"Objective 5\" has a dialog but is not given at the top: the battle would read the dialog as it"
  "${three}\"Recruit 0\" names no unit (\"British Soldiers\")"
  "${three}\"Recruit 2\" names \"German Officer\", an enemy"
  "${three}\"QuarterMaster Weapon 4\" names \"Cudgel\", which is no weapon"
  "${three}\"QuarterMaster Armour 3\" names \"Gas Mask\", which is no armour"
  "Json/Json.pkg: LevelTheManyVoices.json: \"Recruit Count\" without a \"Total Recruit\""
  "Json/Json.pkg: LevelChessWithTheDead.json: Objective 2 switches its button off by L6button02_off.gfxMob, which is not among the asset files"
  "Json/Json.pkg: LevelChessWithTheDead.json: the animation set \"L6button03_off\" drives \"L6_button03B\", which is not there"
)
expect_exactly "$out" "${expect[@]}"
echo ok
