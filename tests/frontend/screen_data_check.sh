#!/usr/bin/env bash
# screen_data_check.sh <datagen> <gwdata> <data source folder>
#   Data made from sources where the loading screen's tick has another name, the closing
#   text has no German and the intro's track names a file that is not there: `gwdata
#   check` names each of them, and nothing else.
set -u
datagen="$1"; gwdata="$2"; source="$3"
fail() { echo "FAIL: $*"; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r "$source" "$work/src"
sed -i 's/"loading_screen_tick_button"/"loading_screen_tick"/g' "$work/src/packages/Assets/FE_Loading.scene.json"
awk '/^@0x16 game_complete_text$/ { n = 4 } n && /^  de / { print "  de"; n = 0; next } { print }' \
  "$source/text/Qra_Marrowfen_loading.txt" > "$work/src/text/Qra_Marrowfen_loading.txt"
sed -i 's/^33 \(.*\)Intro_Music.flac$/33 \1Intro_Musik.flac/' "$work/src/files/FileDatabase.txt"
"$datagen" --source "$work/src" --data "$work/Data" >/dev/null 2>&1 || fail "the damaged sources did not generate"
out=$("$gwdata" --data "$work/Data" check 2>&1)
[ $? -ne 0 ] || fail "the check passed: $out"
for line in \
  'Assets: .*FE_Loading.gfxMob.*: no text panel "loading_screen_tick_button" for the loading screen' \
  'Text/Qra_Marrowfen_loading.tdb: 0x30016, which the game complete screen shows, has no Deutsch text' \
  'FileDatabase/FileDatabase.fdb: the id 33 names Intro_Musik.flac, which is not in the Audio folder'; do
  echo "$out" | grep -q "^$line\$" || fail "not named: $line in: $out"
done
[ "$(echo "$out" | wc -l)" -eq 3 ] || fail "more than the three faults: $out"
echo ok
