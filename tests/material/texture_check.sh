#!/usr/bin/env bash
# texture_check.sh <gwdata> <Data folder> clean|broken
#   clean:  `gwdata check` over the generated data prints nothing and exits 0 (under a
#           display it uploads every texture too).
#   broken: over a copy with a cut PNG, a PNG with a flipped byte and a DDS that is only a
#           header's start, it names each of them, and nothing else, and exits non-zero.
set -u
gwdata="$1"; data="$2"; mode="$3"
fail() { echo "FAIL: $*"; exit 1; }
textures=Platform/Win32/Textures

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
  head -c 100 "$data/$textures/SampleStone.png" > "$work/Data/$textures/SampleStone.png"
  printf '\x00' | dd of="$work/Data/$textures/SampleOddRGB.png" bs=1 seek=50 conv=notrunc status=none
  printf 'DDS \x7c\x00\x00\x00' > "$work/Data/$textures/Broken.dds"
  out=$("$gwdata" --data "$work/Data" check 2>&1)
  rc=$?
  [ $rc -ne 0 ] || fail "check of a broken copy exited 0: $out"
  for name in SampleStone.png SampleOddRGB.png Broken.dds; do
    echo "$out" | grep -q "^$textures/$name: " || fail "check did not name $name: $out"
  done
  [ "$(echo "$out" | wc -l)" -eq 3 ] || fail "check reported more than the three faults: $out"
  ;;
*) fail "unknown mode $mode" ;;
esac
echo ok
