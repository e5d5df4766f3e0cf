#!/usr/bin/env bash
# data_check.sh <gwdata> <Data folder> clean|broken|lookups
#   clean:   `gwdata check` over the generated data prints nothing and exits 0.
#   broken:  over a copy with two broken JSON files, a cut text table, a missing one and a
#            missing sound, it names each of them, and nothing else, and exits non-zero.
#   lookups: `gwdata text` and `gwdata file` give the generated entries.
set -u
gwdata="$1"; data="$2"; mode="$3"
. "$(dirname "$0")/../support/check_common.sh"

damage() {
  printf '{ "Source": "loose only", }\n' > "$1/Json/LooseOnly.json"   # a trailing comma
  printf '{ "unclosed": [1, 2 \n' > "$1/Json/Extra.json"
  head -c 30 "$data/Text/Qra_Marrowfen_loading.tdb" > "$1/Text/Qra_Marrowfen_loading.tdb"
  rm "$1/Text/Qra_Marrowfen_ingame.tdb"
  rm "$1/Platform/Win32/Audio/UI_Click.wav"
}

case "$mode" in
clean) check_clean ;;
broken)
  check_broken 5 "Json/LooseOnly.json: " "Json/Extra.json: " "Text/Qra_Marrowfen_loading.tdb: " \
    "Text/Qra_Marrowfen_ingame.tdb: " "FileDatabase/FileDatabase.fdb: .*UI_Click.wav"
  ;;
lookups)
  [ "$("$gwdata" --data "$data" text English 0x20005)" = "The marsh remembers every footstep." ] || fail "English 0x20005"
  [ "$("$gwdata" --data "$data" text Deutsch 0x20005)" = "Das Moor vergisst keinen Schritt." ] || fail "Deutsch 0x20005"
  [ "$("$gwdata" --data "$data" text Français 131077)" = "Le marais se souvient de chaque pas." ] || fail "Français 131077"
  "$gwdata" --data "$data" text English 0x20091 >/dev/null 2>&1 && fail "a missing id was found"
  # Entries placed at their numbers, and a number skipped before one.
  [ "$("$gwdata" --data "$data" text English 0x3D)" = "The Warden's Diary" ] || fail "English 0x3D"
  [ "$("$gwdata" --data "$data" text Deutsch 0x2006D)" = "Feldzug fortsetzen" ] || fail "Deutsch 0x2006D"
  [ "$("$gwdata" --data "$data" text English 0x30)" = "New Campaign" ] || fail "English 0x30"
  [ "$("$gwdata" --data "$data" file 249)" = "App.gfxMob" ] || fail "file 249"
  [ "$("$gwdata" --data "$data" file 288)" = "FE_Logo.gfxMob" ] || fail "file 288"
  [ "$("$gwdata" --data "$data" json Version.json Source)" = "package" ] || fail "json Version.json Source"
  ;;
*) fail "unknown mode $mode" ;;
esac
echo ok
