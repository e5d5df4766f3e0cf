#!/usr/bin/env bash
# unit_files_check.sh <gwdata> <Data folder>
#   Over a copy of the data set whose unit files are damaged (taken out of the package and
#   put back loose and broken, one left out), `gwdata check` names each planted fault, and
#   nothing else, and exits non-zero.
set -u
gwdata="$1"; data="$2"
. "$(dirname "$0")/../support/check_common.sh"

damage() {
  local json="$1/Json"
  local pkg="$json/Json.pkg"
  local edits=(
    'CharacterCaptainHill.json' 's/"POW": 12,/"POW": 60, "Colour": "blue",/'
    'CharacterBritishSoldier.json' 's/"Guile": 10,/"Guile": 300,/'
    'CharacterProfessorDaruvezizo.json' 's/"VulmothMythosSkill": 60/"VulmothMythosSkill": 95/'
    'EnemyGermanSoldier.json' 's/"WeaponSlot1": "Gewehr"/"WeaponSlot1": "Sling"/; s/"AP": 7,/"AP": 6.5,/'
    'EnemyDarkYoung.json' 's/"MinHP": 0,/"MinHP": 60,/; s/"EnemyCloseCombatSkill": 65/"EnemyCloseCombatSkill": 120/'
    'EnemyZombieLevel1.json' '/"Head":/d'
    'EnemyZombieLevel2.json' 's/"SanityLossMin": 2,/"SanityLossMin": 9,/'
  )
  local i names=(EnemyTentacle.json)
  for ((i = 0; i < ${#edits[@]}; i += 2)); do
    unzip -p "$pkg" "${edits[i]}" | sed -e "${edits[i + 1]}" > "$json/${edits[i]}"
    names+=("${edits[i]}")
  done
  (cd "$json" && zip -q -d Json.pkg "${names[@]}") || fail "zip -d"
}

check_broken 11 \
  'Json/CharacterCaptainHill.json: Captain Zuve: "Colour" is no key a unit takes' \
  'Json/CharacterCaptainHill.json: Captain Zuve: POW 60 is above 51' \
  'Json/CharacterBritishSoldier.json: British Soldier: "Guile" is 300, beyond a byte' \
  'Json/CharacterProfessorDaruvezizo.json: Professor Daruvezizo: the cost bonus 2 of its skills is not below the cost 2 of Lancaster Pistol' \
  'Json/EnemyGermanSoldier.json: German Soldier: "AP" has a value the unit cannot read' \
  'Json/EnemyGermanSoldier.json: German Soldier: WeaponSlot1 names "Sling", which no weapon file has' \
  'Json/EnemyDarkYoung.json: Dark Young: the skill EnemyCloseCombatSkill is 120' \
  'Json/EnemyDarkYoung.json: Dark Young: MinHP 60 is not below MaxHP 56' \
  'Json/EnemyZombieLevel1.json: Zombie Soldier Lv1: "Head" is missing' \
  'Json/EnemyZombieLevel2.json: Zombie Soldier Lv2: SanityLossMin is above SanityLossMax' \
  'Json/EnemyTentacle.json: missing'
echo ok
