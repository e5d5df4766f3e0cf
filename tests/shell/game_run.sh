#!/usr/bin/env bash
# The game under its own virtual display at the layout size: a scripted run ends with
# exit code 0 and traces its section switch; a second start while it runs is refused
# with the "Information" box and leaves the first running.
set -u
game="$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

printf '# quit after thirty frames\n30 quit\n' > "$work/quit.txt"
out=$(GW_SETTINGS="English,1024x600" GW_HEADLESS=1 GW_TRACE=1 GW_FIXED_STEP_MS=16 GW_SCRIPT="$work/quit.txt" \
  xvfb-run -a -s "-screen 0 1024x600x24" "$game" 2>&1)
rc=$?
[ $rc -eq 0 ] || fail "scripted run exited $rc: $out"
echo "$out" | grep -q '^section: FE_TALLOW_SPLASH$' || fail "no section trace: $out"

# A mode the display does not offer is refused, with the reason.
out=$(GW_SETTINGS="English,1920x1080" GW_HEADLESS=1 xvfb-run -a -s "-screen 0 1024x600x24" "$game" 2>&1)
rc=$?
[ $rc -ne 0 ] || fail "an unavailable mode was accepted"
echo "$out" | grep -q 'does not offer' || fail "no reason for the refused mode: $out"


# Second instance: the first runs without a script until it is stopped. Start it only
# once no earlier run is left, and ask the second only once the first is past its own
# check and has begun its first screen.
# Only runs of this very file count: other builds of the game may run beside this one.
name=$(basename "$game")
exe=$(readlink -f "$game")
own() { for p in $(pgrep -x "$name"); do [ "$(readlink -f /proc/$p/exe 2>/dev/null)" = "$exe" ] && echo "$p"; done; }
for _ in $(seq 1 100); do [ -n "$(own)" ] || break; sleep 0.1; done
GW_SETTINGS="English,1024x600" GW_HEADLESS=1 GW_TRACE=1 xvfb-run -a -s "-screen 0 1024x600x24" "$game" \
  2>"$work/first.txt" &
first=$!
for _ in $(seq 1 200); do grep -q '^section: ' "$work/first.txt" 2>/dev/null && break; sleep 0.1; done
grep -q '^section: ' "$work/first.txt" || fail "first instance did not start: $(cat "$work/first.txt")"
pid=$(pgrep -P "$first" -x "$name" | head -1)
[ -n "$pid" ] || fail "first instance did not start"
out=$(GW_HEADLESS=1 "$game" 2>&1)
rc=$?
[ $rc -eq 0 ] || fail "second instance exited $rc: $out"
[ "$out" = "message box: Information: Duskcall: The Marrowfen is already running." ] || fail "second instance said: $out"
kill -0 "$pid" 2>/dev/null || fail "the first instance was touched"
kill "$pid"
wait $first
# Leave no instance behind for whatever runs next.
for _ in $(seq 1 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
echo "ok"
