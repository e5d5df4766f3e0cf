#!/usr/bin/env bash
# font_check.sh <gwdata> <Data folder>
# Over a copy of the generated data with a cut font file, a lost page picture, a damaged
# one and a text whose character the intact font lacks, `gwdata check` names each of them,
# and nothing else, and exits non-zero.
set -u
gwdata="$1"; data="$2"
fail() { echo "FAIL: $*"; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r "$data" "$work/Data"
fonts="$work/Data/Platform/Win32/Fonts"; textures="$work/Data/Platform/Win32/Textures"
head -c 300 "$data/Platform/Win32/Fonts/Body.fnt" > "$fonts/Body.fnt"
rm "$textures/Title_0.png"
head -c 100 "$data/Platform/Win32/Textures/Title_1.png" > "$textures/Title_1.png"
# A text table of one entry "Snow" whose five texts are a snowman (U+2603): no ids, then
# the entry count, the key and five variants, each string a u32 length with its zero.
u32() { printf "\\x$(printf %02x "$1")\\x00\\x00\\x00"; }
{
  u32 0; u32 1
  u32 5; printf 'Snow\0'; u32 5
  for i in 1 2 3 4 5; do u32 4; printf '\xe2\x98\x83\0'; done
} > "$work/Data/Text/Qra_Marrowfen_click_ingame.tdb"
out=$("$gwdata" --data "$work/Data" check 2>&1)
rc=$?
[ $rc -ne 0 ] || fail "check of a broken copy exited 0: $out"
expect=(
  "Platform/Win32/Fonts/Body.fnt: not a BMFont file of version 3, or damaged"
  "Platform/Win32/Fonts/Title.fnt: page 0: Title_0.png is not in the Textures mount"
  "Platform/Win32/Fonts/Title.fnt: page 1: Title_1.png is damaged"
  "Text/Qra_Marrowfen_click_ingame.tdb: Snow: U+2603 has no glyph in Platform/Win32/Fonts/Small.fnt"
  # The texture files' own check names the damaged page too, and the lost one is named
  # as a file the data names that is not there.
  "Platform/Win32/Textures/Title_1.png: not a whole PNG file (a damaged chunk, a bad size or no image data)"
  "Platform/Win32/Textures/Title_0.png: missing or unreadable, and the data names it"
)
for line in "${expect[@]}"; do
  echo "$out" | grep -qxF "$line" || fail "check did not say \"$line\": $out"
done
[ "$(echo "$out" | wc -l)" -eq 6 ] || fail "check reported more than the six lines: $out"
echo ok
