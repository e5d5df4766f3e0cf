#!/usr/bin/env bash
# damaged_data.sh <game> <gwdata> <Data folder>: every package of the generated data, and
# every table, font, texture and asset file in it (loose or a package's entry), removed,
# emptied, cut in half and overwritten, one at a time (a package's entries, which the
# same readers read, are removed and given one of the other three damages each, in turn,
# so that the run stays short as the data grows). On each damaged copy the game, run
# on the display it is given to its main menu, either reaches the main menu and ends as
# asked, or ends with a box naming the file and a failure status; it never hangs; and
# `gwdata check` names the file. The start's tables and a package that is there but
# cannot be read must end the start with the box. The cases run on several copies of the
# game at once (copies: one running game counts as another's second instance).
set -u
game="$1"; gwdata="$2"; data=$(cd "$3" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
[ -n "${DISPLAY:-}" ] || fail "no display to run the game on"

# The engine tests' own asset files and pictures: nothing the game or its data names them
# (or, for the banner, a file of the same stem stands in), so that a copy without one is
# whole as far as any check can tell. And the battle's stand-in camera, loaded only for a
# level whose graphics hold no camera of their own (the sample levels' all do).
unnamed=" TestMarkers.gfxMob TestFx.gfxMob TestMeshes.gfxMob TestRig.gfxMob TestScreen.gfxMob TestSpinner.gfxMob
  FadeScreen.gfxMob SampleBanner.dds SampleBanner.png SampleGlow.png SampleOddRGB.png SampleStone.png
  camera_file.gfxMob "
# The files the start cannot go without.
start=" Text/Qra_Marrowfen_click_shared.tdb Text/Qra_Marrowfen_shared.tdb FileDatabase/FileDatabase.fdb "

# The targets, one a line: "file <path>" or "entry <package path> <entry>".
targets="$work/targets"
(
  cd "$data"
  find . -type f \( -name '*.pkg' -o -name '*.tdb' -o -name '*.fdb' -o -name '*.fnt' -o -name '*.png' \
    -o -name '*.dds' -o -name '*.gfxMob' \) | sed 's|^\./||' | sort | sed 's/^/file /'
  find . -type f -name '*.pkg' | sed 's|^\./||' | sort | while read -r pkg; do
    zip -sf "$pkg" | sed -n 's/^  //p' | grep -E '\.(fnt|png|dds|gfxMob)$' | sed "s|^|entry $pkg |"
  done
) > "$targets"
[ "$(wc -l < "$targets")" -gt 50 ] || fail "too few files found in $data: $(cat "$targets")"

# damage <kind> <file>: the file removed, emptied, cut to half its size or overwritten
# with as many bytes of other text.
damage() {
  local size
  size=$(stat -c %s "$2")
  case "$1" in
  removed) rm -f "$2" ;;
  emptied) : > "$2" ;;
  halved) head -c $((size / 2)) "$2" > "$2.cut" && mv "$2.cut" "$2" ;;
  overwritten) yes "no data here" | head -c "$size" > "$2.new" && mv "$2.new" "$2" ;;
  esac
}

# damaged_copy <worker folder> <kind> <what> <path> [<entry>]: the worker's Data folder,
# a copy of the data with that one file damaged (an entry's bytes are the worker's
# "original").
damaged_copy() {
  local dir=$1 kind=$2 what=$3 path=$4 entry=${5:-} copy
  rm -rf "$dir/Data" "$dir/home"
  cp -al "$data" "$dir/Data"
  copy="$dir/Data/$path"
  # The damaged file is a file of its own, never the shared original behind the links.
  cp --remove-destination "$data/$path" "$copy"
  if [ "$what" = file ]; then
    damage "$kind" "$copy"
    return
  fi
  mkdir -p "$dir/entry/$(dirname "$entry")"
  if [ "$kind" = removed ]; then
    (cd "$dir/entry" && zip -q -d "$copy" "$entry")
  else
    cp "$dir/original" "$dir/entry/$entry"
    damage "$kind" "$dir/entry/$entry"
    (cd "$dir/entry" && zip -q "$copy" "$entry")
  fi
  rm -rf "$dir/entry"
}

# checked <worker folder> <name>: the check over the worker's copy names the file (by its
# path, a package's entry by its name); prints nothing when it does.
checked() {
  local out rc
  out=$(env -u DISPLAY "$gwdata" --data "$1/Data" check 2>&1)
  rc=$?
  [ $rc -ne 0 ] && echo "$out" | grep -qF "$(basename "$2")" && return
  echo "gwdata check (exit $rc) did not name it: $out"
}

# played <worker folder> <path> <must stop>: the game over the worker's copy reaches its
# main menu, or ends with a box naming the file (which it must when the start cannot go
# on); prints nothing then. What the game said stays in the worker's game.log.
played() {
  local out rc box
  # Leaks are the check's runs to find (the same readers, without the GL driver's threads,
  # among which LeakSanitizer's stop of the world can itself fail when many games run). The
  # pictures are not looked at: the software renderer draws on the game's own thread.
  out=$(HOME="$1/home" XDG_CONFIG_HOME="$1/home/.config" GW_SETTINGS="English,1280x720" GW_HEADLESS=1 \
    GW_TRACE=1 GW_FIXED_STEP_MS=500 GW_SCRIPT="$work/quit.txt" SDL_AUDIODRIVER=dummy LP_NUM_THREADS=0 \
    ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" timeout 120 "$1/the-marrowfen" 2>&1)
  rc=$?
  echo "$out" > "$1/game.log"
  box=$(echo "$out" | grep -F "message box: Error: " | grep -F "$(basename "$2")")
  if [ $rc -eq 124 ]; then
    echo "the game hung: $out"
  elif [ -n "$box" ] && [ $rc -ne 0 ]; then
    return
  elif [ $rc -ne 0 ] || [ "$3" = yes ] || ! echo "$out" | grep -qx 'section: FE_FRONTEND'; then
    echo "the game (exit $rc) neither reached the main menu nor ended with a box naming the file: $out"
  fi
}

# one_target <worker folder> <index> <what> <path> [<entry>]: the damages of one file,
# one line each, "ok ..." or "FAIL ...". Removing the file first shows whether the game
# opens it at all (every reader reports a file it cannot open): a file it never opens
# cannot change its run, and the other damages are then left to the check. A package is
# run with every damage.
one_target() {
  local dir=$1 index=$2 what=$3 path=$4 entry=${5:-} name=${5:-$4} kind problem mustStop kinds
  kinds="removed emptied halved overwritten"
  if [ "$what" = entry ]; then
    local others=(emptied halved overwritten)
    kinds="removed ${others[$((index % 3))]}"
  fi
  opened=no
  [ "$what" = file ] && [[ "$path" == *.pkg ]] && opened=yes
  # An entry's bytes, taken out once for its three damaged copies.
  [ "$what" = entry ] && "$gwdata" --data "$data" cat "$(basename "$path" .pkg)" "$entry" > "$dir/original" 2>/dev/null
  for kind in $kinds; do
    damaged_copy "$dir" "$kind" "$what" "$path" "$entry"
    problem=$(checked "$dir" "$name")
    # Nothing names the engine tests' own files: a copy without one is whole to a check.
    [ "$kind" = removed ] && [[ " $(echo $unnamed) " == *" $(basename "$name") "* ]] && problem=
    mustStop=no
    [[ "$start" == *" $path "* ]] && mustStop=yes
    [ "$what" = file ] && [[ "$path" == *.pkg ]] && [ "$kind" != removed ] && mustStop=yes
    if [ -z "$problem" ] && { [ "$kind" = removed ] || [ $opened = yes ]; }; then
      rm -f "$dir/game.log"
      problem=$(played "$dir" "$name" "$mustStop")
      grep -q -e "^cannot load .*$(basename "$name")" -e "^message box: Error: .*$(basename "$name")" \
        "$dir/game.log" 2>/dev/null && opened=yes
    fi
    if [ -n "$problem" ]; then
      echo "FAIL $kind $path${entry:+: $entry}: $problem" | tr '\n' ' '
      echo
    else
      echo "ok $kind $path${entry:+: $entry}"
    fi
  done
}

# The main menu is the fourth screen: at 500 ms a frame it is there long before frame 40.
printf '40 quit\n' > "$work/quit.txt"
workers=$(nproc)
[ "$workers" -gt 8 ] && workers=8
for w in $(seq 1 "$workers"); do
  mkdir -p "$work/w$w"
  cp "$game" "$work/w$w/the-marrowfen"
done
n=0
cases=0
while read -r line; do
  echo "$((n % workers + 1)) $n $line"
  case "$line" in entry*) cases=$((cases + 2)) ;; *) cases=$((cases + 4)) ;; esac
  n=$((n + 1))
done < "$targets" > "$work/cases"
for w in $(seq 1 "$workers"); do
  (
    grep "^$w " "$work/cases" | while read -r _ index what path entry; do
      one_target "$work/w$w" "$index" "$what" "$path" "$entry"
    done > "$work/results.$w"
  ) &
done
wait
cat "$work"/results.* > "$work/results"
done=$(wc -l < "$work/results")
[ "$done" -eq "$cases" ] || fail "only $done of the $cases cases ran"
if grep -q '^FAIL' "$work/results"; then
  grep '^FAIL' "$work/results"
  fail "$(grep -c '^FAIL' "$work/results") of $cases damaged copies"
fi
echo "ok: $cases damaged copies"
