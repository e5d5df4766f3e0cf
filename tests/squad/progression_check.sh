#!/usr/bin/env bash
# progression_check.sh <gwdata> <Data folder>
#   Over a copy of the data set whose progression file is taken out of the package and put
#   back loose with a missing cost, too few core and MaxHP costs and a text cap, `gwdata
#   check` names each fault, and nothing else, and exits non-zero.
set -u
gwdata="$1"; data="$2"
. "$(dirname "$0")/../support/check_common.sh"

damage() {
  local json="$1/Json"
  (cd "$json" && zip -q -d Json.pkg CharacterProgressionStats.json) || fail "zip -d"
  cat > "$json/CharacterProgressionStats.json" <<'JSON'
{
  "Core Stats Progression": {"Count": 3, "Range": 1, "Range0": 10, "Range1": 15, "Range2": 20},
  "Character Stat Progression Max": {"STR": 20, "INT": "high", "MaxHP": 40, "POW": 20, "DEX": 20},
  "MaxHP Progression": {"Count": 3, "Range": 5, "MaxHPProgressionCost0": 20, "MaxHPProgressionCost1": 30,
                        "MaxHPProgressionCost2": 40},
  "Skills Progression Third": {"Count": 2, "Range": 3, "SkillProgressionCost0": 6},
  "Skills Progression": {"Count": 3, "Range": 10, "SkillProgressionCost0": 5, "SkillProgressionCost1": 10,
                         "SkillProgressionCost2": 15}
}
JSON
}

file="Json/CharacterProgressionStats.json: "
check_broken 4 \
  "${file}Character Stat Progression Max: no whole number \"INT\"" \
  "${file}Skills Progression Third: no whole number \"SkillProgressionCost1\"" \
  "${file}Core Stats Progression: Count 3 is below 18 and not above every core cap" \
  "${file}MaxHP Progression: 3 costs are too few for its Range and the MaxHP cap"
echo ok
