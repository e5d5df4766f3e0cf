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

# damage_png_pixels <file>: the first IDAT's compressed data damaged (its first deflate
# byte inverted) and the chunk's CRC made right again, so that only a decoder sees it.
damage_png_pixels() {
  perl -e '
    use strict; local $/; open(my $f, "+<:raw", $ARGV[0]) or die "$ARGV[0]: $!"; my $s = <$f>;
    my $at = 8;
    while ($at + 12 <= length $s) {
      my ($len, $type) = unpack("Na4", substr($s, $at, 8));
      if ($type eq "IDAT") {
        substr($s, $at + 10, 1) = chr(ord(substr($s, $at + 10, 1)) ^ 0xFF);
        my $crc = 0xFFFFFFFF;
        for my $b (unpack("C*", substr($s, $at + 4, $len + 4))) {
          $crc ^= $b;
          $crc = ($crc & 1) ? (0xEDB88320 ^ ($crc >> 1)) : ($crc >> 1) for 1 .. 8;
        }
        substr($s, $at + 8 + $len, 4) = pack("N", $crc ^ 0xFFFFFFFF);
        seek($f, 0, 0); print $f $s; close $f; exit 0;
      }
      $at += $len + 12;
    }
    die "no IDAT in $ARGV[0]\n";' "$1"
}
