#!/usr/bin/env bash
# data_check.sh <gwdata> <Data folder> clean|broken|lookups
#   clean:   `gwdata check` over the generated data prints nothing and exits 0.
#   broken:  over a copy with two broken JSON files, a cut text table, a missing one and a
#            missing sound, it names each of them, and nothing else, and exits non-zero.
#   lookups: `gwdata text` and `gwdata file` give the generated entries.
set -u
gwdata="$1"; data="$2"; mode="$3"
fail() { echo "FAIL: $*"; exit 1; }

case "$mode" in
clean)
  out=$("$gwdata" --data "$data" check 2>&1)
  rc=$?
  [ $rc -eq 0 ] || fail "check exited $rc: $out"
  [ -z "$out" ] || fail "check reported: $out"
  ;;
broken)
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
  cp -r "$data" "$work/Data"
  printf '{ "Source": "loose only", }\n' > "$work/Data/Json/LooseOnly.json"   # a trailing comma
  printf '{ "unclosed": [1, 2 \n' > "$work/Data/Json/Extra.json"
  head -c 30 "$data/Text/Qra_Marrowfen_loading.tdb" > "$work/Data/Text/Qra_Marrowfen_loading.tdb"
  rm "$work/Data/Text/Qra_Marrowfen_ingame.tdb"
  rm "$work/Data/Platform/Win32/Audio/UI_Click.wav"
  out=$("$gwdata" --data "$work/Data" check 2>&1)
  rc=$?
  [ $rc -ne 0 ] || fail "check of a broken copy exited 0: $out"
  for name in Json/LooseOnly.json Json/Extra.json Text/Qra_Marrowfen_loading.tdb Text/Qra_Marrowfen_ingame.tdb; do
    echo "$out" | grep -q "^$name: " || fail "check did not name $name: $out"
  done
  echo "$out" | grep -q "^FileDatabase/FileDatabase.fdb: .*UI_Click.wav" || fail "check did not name the lost sound: $out"
  [ "$(echo "$out" | wc -l)" -eq 5 ] || fail "check reported more than the five faults: $out"
  ;;
lookups)
  [ "$("$gwdata" --data "$data" text English 0x20005)" = "The marsh remembers every footstep." ] || fail "English 0x20005"
  [ "$("$gwdata" --data "$data" text Deutsch 0x20005)" = "Das Moor vergisst keinen Schritt." ] || fail "Deutsch 0x20005"
  [ "$("$gwdata" --data "$data" text Français 131077)" = "Le marais se souvient de chaque pas." ] || fail "Français 131077"
  "$gwdata" --data "$data" text English 0x20099 >/dev/null 2>&1 && fail "a missing id was found"
  [ "$("$gwdata" --data "$data" file 249)" = "App.gfxMob" ] || fail "file 249"
  [ "$("$gwdata" --data "$data" json Version.json Source)" = "package" ] || fail "json Version.json Source"
  ;;
*) fail "unknown mode $mode" ;;
esac
echo ok
