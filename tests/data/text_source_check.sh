#!/usr/bin/env bash
# text_source_check.sh <datagen> <data source folder>
#   A text table whose placed entry numbers fall, or whose placement is not a number, is
#   refused by the data generator with the line it stands on.
set -u
datagen="$1"; source="$2"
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
echo ok
