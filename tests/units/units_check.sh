#!/usr/bin/env bash
# units_check.sh <gwdata> <Data folder>
#   Over a copy of the data set whose item and statistic table files are damaged (taken
#   out of the package, some put back loose and broken), `gwdata check` names each fault
#   in those files, and nothing else, and exits non-zero.
set -u
gwdata="$1"; data="$2"
. "$(dirname "$0")/../support/check_common.sh"

damage() {
  local json="$1/Json"
  local pkg="$json/Json.pkg"
  unzip -p "$pkg" GeneratedCharacterStats.json |
    sed -e '/"Range2": {"Start": 50, "End": 69, "RevivalTimeValue"/d' \
        -e 's/"Range0": {"Start": 0, "End": 19, "APValue": 4}/"Range0": {"Start": 0, "End": 19, "APValue": 4.5}/' \
      > "$json/GeneratedCharacterStats.json"
  unzip -p "$pkg" SkillList.json |
    sed -e '/"FirearmHMGSkill"/d' -e 's/"Start": 90, "End": 255, "APCost": 2/"Start": 90, "End": 255, "APCost": 3/' \
      > "$json/SkillList.json"
  (cd "$json" && zip -q -d Json.pkg ArmourSteelHelmet.json EquipmentGasMask.json EquipmentFirstAidSmall.json \
    GeneratedCharacterStats.json SkillList.json WeaponClub.json) || fail "zip -d"
  printf '{"Steel Helmet": {"Name": "item_armour_steel_helmet", "AV": "thick", "APcost": 0, "Colour": "grey"}}\n' \
    > "$json/ArmourSteelHelmet.json"
  printf '{"Small First Aid Kit": {"Name": "no_such_text", "UsageCount": 1, "SanityCostMin": 0, "APCost": 4}}\n' \
    > "$json/EquipmentFirstAidSmall.json"
  printf '{"Club": {"Name": "item_weapon_club", "APcost": 3, "DAMAGEmin": 9, "DAMAGEmax": 3, "DamageRangeModifier": 0}}\n' \
    > "$json/WeaponClub.json"
}

check_broken 12 \
  'Json/ArmourSteelHelmet.json: Steel Helmet: "AV" has a value' \
  'Json/ArmourSteelHelmet.json: Steel Helmet: "Colour" is no key' \
  'Json/EquipmentFirstAidSmall.json: Small First Aid Kit: its "Name" is no key' \
  'Json/EquipmentFirstAidSmall.json: Small First Aid Kit: "SanityCostMax" is missing' \
  'Json/EquipmentGasMask.json: missing' \
  'Json/WeaponClub.json: Club: "RangeModifier" is missing' \
  'Json/WeaponClub.json: Club: DAMAGEmin is above DAMAGEmax' \
  'Json/GeneratedCharacterStats.json: RevivalTimeCalculation Range2 is missing' \
  'Json/GeneratedCharacterStats.json: ActionPointsCalculation Range0: "APValue"' \
  'Json/SkillList.json: the skill FirearmHMGSkill' \
  'Json/Json.pkg: EquipmentVitalityJabLarge.json: APCost 3' \
  'Json/Json.pkg: EquipmentVitalityJabSmall.json: APCost 3'
echo ok
