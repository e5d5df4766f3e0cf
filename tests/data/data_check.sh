#!/usr/bin/env bash
# data_check.sh <gwdata> <Data folder> clean|broken|lookups|screens [<datagen> <sources>]
#   clean:   `gwdata check` over the generated data prints nothing and exits 0.
#   broken:  over a copy with two broken JSON files, a cut text table, a missing one, a
#            missing sound and a missing level of the campaign, it names each of them, and
#            nothing else, and exits non-zero.
#   lookups: `gwdata text` and `gwdata file` give the generated entries.
#   screens: over copies without the screens' fade file, with a credits heading wider
#            than its panel, and with the front end's texts gone, it names the file, each
#            screen that lacks the fade's nodes, the heading, and each panel left without
#            its text (and, through the front end's own check, its newer screens too).
set -u
gwdata="$1"; data="$2"; mode="$3"; datagen="${4:-}"; sources="${5:-}"
. "$(dirname "$0")/../support/check_common.sh"

damage() {
  printf '{ "Source": "loose only", }\n' > "$1/Json/LooseOnly.json"   # a trailing comma
  printf '{ "unclosed": [1, 2 \n' > "$1/Json/Extra.json"
  head -c 30 "$data/Text/Qra_Marrowfen_loading.tdb" > "$1/Text/Qra_Marrowfen_loading.tdb"
  rm "$1/Text/Qra_Marrowfen_ingame.tdb"
  rm "$1/Platform/Win32/Audio/UI_Click.wav"
  (cd "$1/Json" && zip -q -d Json.pkg LevelDream2.json)
}

u32() { printf "\\x$(printf %02x "$1")\\x00\\x00\\x00"; }
# broken_copy <damage>: a copy of the data that the function <damage> breaks; sets out.
broken_copy() {
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
  cp -r "$data" "$work/Data"
  "$1" "$work/Data"
  out=$("$gwdata" --data "$work/Data" check 2>&1)
  [ $? -ne 0 ] || fail "check of a broken copy exited 0: $out"
  rm -rf "$work"
}
no_fade() { zip -q -d "$1/Platform/Win32/Assets/Assets.pkg" FE_Fade.gfxMob; }
# The loading table made from the sources with the credits heading's Italian text one
# long word.
wide_heading() {
  cp -r "$sources" "$1.src"
  sed -i '/^credits_heading$/,/^  it /s/^  it .*/  it Unmistakablyoverlongheadingwordforcredit/' \
    "$1.src/text/Qra_Marrowfen_loading.txt"
  "$datagen" --source "$1.src" --data "$1.out" >/dev/null 2>&1 || fail "the changed sources were refused"
  cp "$1.out/Text/Qra_Marrowfen_loading.tdb" "$1/Text/Qra_Marrowfen_loading.tdb"
}
no_front_end_texts() { { u32 0; u32 0; } > "$1/Text/Qra_Marrowfen_frontend.tdb"; }

case "$mode" in
clean) check_clean ;;
screens)
  broken_copy no_fade
  echo "$out" | grep -qxF "Platform/Win32/Assets/FE_Fade.gfxMob: missing or unreadable, and the file-name table names it (id 128)" ||
    fail "the missing fade file was not named: $out"
  for screen in "the maker's splash (FE_TALLOW_SPLASH)" "the licensor's splash (HALVANE_SPLASH)" \
    "the author's splash (FE_TALLOW_SPLASH)" "the main menu (FE_FRONTEND)" "the options (LEVEL_COMPLETE)" \
    "the guide menu (FE_GAME_GUIDE)" "the credits (FE_ABOUT)" "the end credits (FE_ABOUT)"; do
    echo "$out" | grep -qF "$screen: its files (" || fail "$screen was not named: $out"
    echo "$out" | grep -F "$screen: its files (" |
      grep -qF 'FE_Fade.gfxMob, FE_Greyed.gfxMob, FE_Camera.gfxMob' || fail "$screen: its files were not named: $out"
    echo "$out" | grep -F "$screen: its files (" |
      grep -qF 'hold none of sprite "fadeplane", animation-set "FadeOut", animation-set "FadeIn"' ||
      fail "$screen: the fade's nodes were not named: $out"
  done
  # The other screens are the front end's own check's, which says the same of each.
  others=$(echo "$out" | grep -v -e '^Platform/Win32/Assets/FE_Fade.gfxMob: ' -e '^the .*: its files (' |
    grep -v -E '^Assets: .*FE_Fade\.gfxMob.*: no (sprite "fadeplane"|animation set "FadeOut"|animation set "FadeIn") for ')
  [ -z "$others" ] || fail "more than the file and the screens without the fade: $others"
  [ "$(echo "$out" | grep -c '^the .*: its files (')" -eq 8 ] || fail "not the eight screens: $out"

  broken_copy wide_heading
  [ "$out" = 'the credits (FE_ABOUT): the text panel "credits_heading" leaves out "Unmistakablyoverlongheadingwordforcredit": the word is wider than the panel (in Italiano)' ] ||
    fail "the wide heading: $out"

  broken_copy no_front_end_texts
  echo "$out" | grep -qxF 'the main menu (FE_FRONTEND): the text panel "new_game_button" shows *NULL STRING*: its text is in none of the tables loaded (in every language)' ||
    fail "the main menu's button without its text: $out"
  # The newer screens are the front end's own check's, which names each text they miss.
  others=$(echo "$out" | grep -vF 'shows *NULL STRING*: its text is in none of the tables loaded (in every language)' |
    grep -v -E '^Text/Qra_Marrowfen_frontend\.tdb: 0x[0-9A-F]+, which .* shows, has no [^ ]+ text$')
  [ -z "$others" ] || fail "more than the panels without their texts: $others"
  ;;
broken)
  check_broken 6 "Json/LooseOnly.json: " "Json/Extra.json: " "Text/Qra_Marrowfen_loading.tdb: " \
    "Text/Qra_Marrowfen_ingame.tdb: " "FileDatabase/FileDatabase.fdb: .*UI_Click.wav" \
    "Json/LevelDream2.json: missing, and the campaign's level table names it (level 10)$"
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
