#!/usr/bin/env bash
# offer_data_check.sh <datagen> <gwdata> <data sources>
# `gwdata check` over a data set made from sources whose raid level offers a recruit of no
# unit, an enemy as a recruit, and stock that is no weapon and no armour, and whose
# flooded village counts its recruits without saying how many the roster may hold. It
# names each of them, and nothing else.
set -u
datagen="$1"; gwdata="$2"; sources="$3"
. "$(dirname "$0")/../support/check_common.sh"
plant_sources "$sources"
raid="$work/src/packages/Json/LevelTheRaid.json"
village="$work/src/packages/Json/LevelTheManyVoices.json"
edit "$raid" 's/"Recruit 0": "British Soldier"/"Recruit 0": "British Soldiers"/'
edit "$raid" 's/"Recruit 2": "Male Investigator"/"Recruit 2": "German Officer"/'
edit "$raid" 's/"QuarterMaster Weapon 4": "Club"/"QuarterMaster Weapon 4": "Cudgel"/'
edit "$raid" 's/"QuarterMaster Armour 3": "Steel Helmet"/"QuarterMaster Armour 3": "Gas Mask"/'
edit "$village" '/"Total Recruit": 6,/d'
"$datagen" --source "$work/src" --data "$work/Data" || fail "the changed sources were refused"
out=$("$gwdata" --data "$work/Data" check 2>&1) && fail "check of the broken data exited 0: $out"
raid='Json/Json.pkg: LevelTheRaid.json: '
expect=(
  "${raid}\"Recruit 0\" names no unit (\"British Soldiers\")"
  "${raid}\"Recruit 2\" names \"German Officer\", an enemy"
  "${raid}\"QuarterMaster Weapon 4\" names \"Cudgel\", which is no weapon"
  "${raid}\"QuarterMaster Armour 3\" names \"Gas Mask\", which is no armour"
  "Json/Json.pkg: LevelTheManyVoices.json: \"Recruit Count\" without a \"Total Recruit\""
)
expect_exactly "$out" "${expect[@]}"
echo ok
