# Sourced by the scripts that test `gwdata check`; they set gwdata and data first.
fail() { echo "FAIL: $*"; exit 1; }

# The check over the generated data prints nothing and exits 0.
check_clean() {
  local out rc
  out=$("$gwdata" --data "$data" check 2>&1)
  rc=$?
  [ $rc -eq 0 ] || fail "check exited $rc: $out"
  [ -z "$out" ] || fail "check reported: $out"
}

# check_broken <count> <pattern>...: over a copy of the data that the caller's `damage`
# function breaks (it gets the copy's folder), the check exits non-zero and prints exactly
# <count> lines, one starting with each pattern (a grep expression).
check_broken() {
  local count=$1 out rc pattern
  shift
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
  cp -r "$data" "$work/Data"
  damage "$work/Data"
  out=$("$gwdata" --data "$work/Data" check 2>&1)
  rc=$?
  [ $rc -ne 0 ] || fail "check of a broken copy exited 0: $out"
  for pattern in "$@"; do
    echo "$out" | grep -q "^$pattern" || fail "check did not name $pattern: $out"
  done
  [ "$(echo "$out" | wc -l)" -eq "$count" ] || fail "check reported more than the $count faults: $out"
}

# plant_sources <data sources>: a copy of the sources in $work/src (gone at exit), into
# which the caller plants faults with `edit`.
plant_sources() {
  planted_from="$1"
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
  cp -r "$planted_from" "$work/src"
}

# edit <file of the copy> <sed expression>: the expression must change the file.
edit() {
  sed -i "$2" "$1"
  cmp -s "$1" "$planted_from/${1#$work/src/}" && fail "no change: $2"
}

# expect_exactly <output> <line>...: the output holds each line whole, and nothing more.
expect_exactly() {
  local out="$1" line
  shift
  for line in "$@"; do
    echo "$out" | grep -qxF "$line" || fail "check did not say: $line
in: $out"
  done
  [ "$(echo "$out" | wc -l)" -eq "$#" ] || fail "check said more than the planted faults: $out"
}
