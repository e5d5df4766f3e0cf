#!/usr/bin/env bash
# squad_data_check.sh <datagen> <gwdata> <data source folder>
#   Data made from sources where the shop's ninth slot has another name, the level-up
#   screen's help on its arrows has no French and the Lee Enfield's description no
#   German: `gwdata check` names each of them (the description for the three screens
#   that show it: the trade screen, the shop and the weapon guide), and nothing else.
set -u
datagen="$1"; gwdata="$2"; source="$3"
fail() { echo "FAIL: $*"; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r "$source" "$work/src"
sed -i 's/"slot09"/"slot9"/g' "$work/src/packages/Assets/SQ_QuarterMaster.scene.json"
awk '/^HELP_UC_UNIT_SELECT$/ { n = 4 } n && /^  fr / { print "  fr"; n = 0; next }
     /^@0x18 item_weapon_lee_enfield$/ { m = 4 } m && /^  de / { print "  de"; m = 0; next } { print }' \
  "$source/text/Qra_Marrowfen_shared.txt" > "$work/src/text/Qra_Marrowfen_shared.txt"
"$datagen" --source "$work/src" --data "$work/Data" >/dev/null 2>&1 || fail "the damaged sources did not generate"
out=$("$gwdata" --data "$work/Data" check 2>&1)
[ $? -ne 0 ] || fail "the check passed: $out"
for line in \
  "Assets: .*SQ_QuarterMaster.gfxMob.*: no sprite \"slot09\" for the quartermaster's shop" \
  'Text/Qra_Marrowfen_shared.tdb: 0x20093, which the level-up screen shows, has no Français text' \
  'Text/Qra_Marrowfen_shared.tdb: 0x20018, which the item trade screen shows, has no Deutsch text' \
  "Text/Qra_Marrowfen_shared.tdb: 0x20018, which the quartermaster's shop shows, has no Deutsch text" \
  'Text/Qra_Marrowfen_shared.tdb: 0x20018, which the guide FE_WEAPON_GUIDE shows, has no Deutsch text'; do
  echo "$out" | grep -q "^$line\$" || fail "not named: $line in: $out"
done
[ "$(echo "$out" | wc -l)" -eq 5 ] || fail "more than the four faults: $out"
echo ok
