#!/usr/bin/env bash
# text_source_check.sh <datagen> <gwdata> <data source folder>
#   A text table whose placed entry numbers fall, or whose placement is not a number, is
#   refused by the data generator with the line it stands on; so is a file of a table's
#   folder whose numbers fall below the table's own entries. The files of a folder go on
#   after the table's own in name order.
set -u
datagen="$1"; gwdata="$2"; source="$3"
fail() { echo "FAIL: $*"; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
table=text/Qra_Marrowfen_loading.txt

refused() {
  rm -rf "$work/src" "$work/out"
  cp -r "$source" "$work/src"
  printf '%s\n' "$1" >> "$work/src/$table"
  printf '  en x\n  es x\n  de x\n  fr x\n  it x\n' >> "$work/src/$table"
  out=$("$datagen" --source "$work/src" --data "$work/out" 2>&1)
  echo "$out" | grep -q "$table:[0-9]*: $2" || fail "no \"$2\" for '$1' in: $out"
}
refused "@1 too_early" "entry numbers must rise: 1 comes after"
refused "@twelve key" "expected @<number> <key>"
refused "@0x20" "expected @<number> <key>"
# A table's folder: its files go on after the table's own entries, in name order.
rm -rf "$work/src" "$work/out"
cp -r "$source" "$work/src"
mkdir -p "$work/src/text/Qra_Marrowfen_loading"
printf '@0x7000 second_part\n  en B\n  es B\n  de B\n  fr B\n  it B\n' > "$work/src/text/Qra_Marrowfen_loading/2.txt"
printf '@0x6000 first_part\n  en A\n  es A\n  de A\n  fr A\n  it A\n' > "$work/src/text/Qra_Marrowfen_loading/1.txt"
"$datagen" --source "$work/src" --data "$work/out" > /dev/null 2>&1 || fail "a table's folder did not generate"
[ "$("$gwdata" --data "$work/out" text English 0x36000)" = "A" ] || fail "the folder's first file is not at 0x6000"
[ "$("$gwdata" --data "$work/out" text Deutsch 0x37000)" = "B" ] || fail "the folder's second file is not at 0x7000"
printf '@0x10 too_low\n  en x\n  es x\n  de x\n  fr x\n  it x\n' > "$work/src/text/Qra_Marrowfen_loading/3.txt"
out=$("$datagen" --source "$work/src" --data "$work/out2" 2>&1)
echo "$out" | grep -q "Qra_Marrowfen_loading/3.txt:1: entry numbers must rise" || fail "the falling folder file was not named: $out"
echo ok
