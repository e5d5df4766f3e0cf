#!/usr/bin/env bash
# scene_animation_check.sh <datagen> <gwdata> <Data folder> sources|check <data sources>
#   sources: scene sources with faulty animations are refused by the data generator, each
#            with its own message.
#   check:   `gwdata check` over a copy of the data with an asset file whose key times
#            wrapped past 65535 ms and whose set found none of its animations, and one
#            that animates a colour and a byte (kinds no evaluator takes), names all four.
set -u
datagen="$1"; gwdata="$2"; data="$3"; mode="$4"; sources="$5"
fail() { echo "FAIL: $*"; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

case "$mode" in
sources)
  # One source at a time: the generator stops at the first file it refuses.
  scene() {
    rm -rf "$work/src" "$work/out"
    mkdir -p "$work/src/packages/Assets"
    printf '{"objects": [%s]}\n' "$2" > "$work/src/packages/Assets/$1.scene.json"
    out=$("$datagen" --source "$work/src" --data "$work/out" 2>&1)
    echo "$out" | grep -qF "datagen: $1.gfxMob: $3" || fail "no \"$1.gfxMob: $3\" in: $out"
  }
  scene Late '{"kind": "trsanimation", "name": "late", "translation": {"keys": [[0, 0, 0, 0], [70000, 1, 0, 0]]}}' \
    'late: "translation": key times must ascend and stay below 65536 ms'
  scene Backwards '{"kind": "trsanimation", "name": "back", "scale": {"keys": [[100, 1, 1, 1], [50, 2, 2, 2]]}}' \
    'back: "scale": key times must ascend and stay below 65536 ms'
  scene ShortRotation '{"kind": "trsanimation", "name": "turn", "rotation": {"keys": [[0, 0, 0, 1]]}}' \
    'turn: "rotation": a key must be an array of a time and 4 value(s)'
  scene NoTarget '{"kind": "paramanimation", "name": "fade", "keys": [[0, 1], [100, 0]]}' \
    'fade: "target" must be a parameter name of 1 to 47 bytes'
  scene OddUV '{"kind": "uvanimation", "name": "scroll", "uv": {"keys": [[0, 17, 1]]}}' \
    'scroll: "uv": key value type 17 must be 3, 5, 11, 14 or 24'
  scene BigByte '{"kind": "paramanimation", "name": "b", "target": "additive", "valueType": 24, "keys": [[0, 300]]}' \
    'b: the animation: a byte key value must be a whole number from 0 to 255'
  scene Orphan '{"kind": "dummy", "name": "d"}, {"kind": "animationset", "name": "Orphan", "entries": [{"animation": "d", "target": "d", "targetKind": "dummy"}]}' \
    'Orphan: an entry'"'"'s "animation" must name an animation earlier in the file'
  ;;
check)
  cp -r "$data" "$work/Data"
  assets=Platform/Win32/Assets
  # Header; a TRS animation "wrapped" whose translation keys are at 1000 and 66000 ms;
  # a set "empty_set" whose one entry names an animation id nobody has.
  printf '\x00\x80\xbb\x45\x00\x00\x80\x3f\x48\x00\x00\x00\x00\x00\x80\x3f' > "$work/Data/$assets/Wrapped.gfxMob"
  head -c 68 /dev/zero >> "$work/Data/$assets/Wrapped.gfxMob"
  printf '\x00\x70\x7a\x45\x00\x00\x80\x3f\x23\x00\x00\x00\x14\x00\x00\x00\x00\x10\x05\x00\x00\x00\x00\x00\x08\x00\x00\x00wrapped\x00\x07\x00\x00\x00NoName\x00' >> "$work/Data/$assets/Wrapped.gfxMob"
  printf '\x00\xc0\x7a\x45\x00\x00\x80\x3f\x48\x00\x00\x00\xd0\x07\x00\x00\x02\x00\x00\x00\x01\x00\x00\x00\x10\x00\x00\x00' >> "$work/Data/$assets/Wrapped.gfxMob"
  printf '\xe8\x03\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\xd0\x01\x01\x00\x00\x00\x80\x3f\x00\x00\x00\x00\x00\x00\x00\x00' >> "$work/Data/$assets/Wrapped.gfxMob"
  head -c 24 /dev/zero >> "$work/Data/$assets/Wrapped.gfxMob"
  printf '\x00\x70\x7a\x45\x00\x00\x80\x3f\x25\x00\x00\x00\x16\x00\x00\x00\x01\x10\x05\x00\x00\x00\x00\x00\x0a\x00\x00\x00empty_set\x00\x07\x00\x00\x00NoName\x00' >> "$work/Data/$assets/Wrapped.gfxMob"
  printf '\x00\xa0\x7a\x45\x00\x00\x80\x3f\x1b\x00\x00\x00\x01\x00\x00\x00\x01\x00\x00\x00\x00\xe7\x03\x00\x00\x06\x00\x00\x00ghost\x00\x07\x00\x00\x00' >> "$work/Data/$assets/Wrapped.gfxMob"
  # Generated with the sample data from a source of its own, then taken out of the package.
  cp -r "$sources" "$work/src"
  printf '{"objects": [%s, %s]}\n' \
    '{"kind": "paramanimation", "name": "glow", "target": "diffuseColour", "valueType": 14, "keys": [[0, 1, 1, 1, 1]]}' \
    '{"kind": "paramanimation", "name": "blink", "target": "additive", "valueType": 24, "keys": [[0, 1]]}' \
    > "$work/src/packages/Assets/Kinds.scene.json"
  "$datagen" --source "$work/src" --data "$work/kinds" >/dev/null 2>&1 || fail "the colour animation was not generated"
  "$gwdata" --data "$work/kinds" cat Assets Kinds.gfxMob > "$work/Data/$assets/Kinds.gfxMob" 2>/dev/null ||
    fail "no generated Kinds.gfxMob"
  out=$("$gwdata" --data "$work/Data" check 2>&1)
  rc=$?
  [ $rc -ne 0 ] || fail "check of the copy exited 0: $out"
  for kind in 'glow\": its value kind 14' 'blink\": its value kind 24'; do
    echo "$out" | grep -q "^$assets/Kinds.gfxMob: parameter-animation \"$kind has no evaluator" ||
      fail "check did not name the animation of $kind: $out"
  done
  echo "$out" | grep -qF "$assets/Wrapped.gfxMob: trs-animation \"wrapped\": the key times of channel 0 go backwards" ||
    fail "check did not name the wrapped keys: $out"
  echo "$out" | grep -qF "$assets/Wrapped.gfxMob: animation-set \"empty_set\" has no entries" ||
    fail "check did not name the empty set: $out"
  [ "$(echo "$out" | wc -l)" -eq 4 ] || fail "check reported more than the four faults: $out"
  ;;
*) fail "unknown mode $mode" ;;
esac
echo ok
