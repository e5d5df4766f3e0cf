#!/usr/bin/env bash
# texture_check.sh <gwdata> <Data folder> clean|broken
#   clean:  `gwdata check` over the generated data prints nothing and exits 0 (under a
#           display it uploads every texture too).
#   broken: over a copy with a cut PNG, a PNG with a flipped byte, a PNG whose chunks and
#           CRCs are whole but whose compressed pixels are damaged, and a DDS that is only a
#           header's start, it names each of them, and nothing else, and exits non-zero.
set -u
gwdata="$1"; data="$2"; mode="$3"
. "$(dirname "$0")/../support/check_common.sh"
textures=Platform/Win32/Textures

damage() {
  head -c 100 "$data/$textures/SampleStone.png" > "$1/$textures/SampleStone.png"
  printf '\x00' | dd of="$1/$textures/SampleOddRGB.png" bs=1 seek=50 conv=notrunc status=none
  printf 'DDS \x7c\x00\x00\x00' > "$1/$textures/Broken.dds"
  damage_png_pixels "$1/$textures/SampleBanner.png"
}

case "$mode" in
clean) check_clean ;;
broken)
  check_broken 4 "$textures/SampleStone.png: " "$textures/SampleOddRGB.png: " "$textures/Broken.dds: " \
    "$textures/SampleBanner.png: its pixel data does not decode"
  ;;
*) fail "unknown mode $mode" ;;
esac
echo ok
