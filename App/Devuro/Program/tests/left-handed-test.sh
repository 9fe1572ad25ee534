#!/usr/bin/env bash
# The "Left Handed" preference in the real program (run inside xvfb-run): set
# in the preference file, it is still set after a start and a quit with no
# input, and the tool ring stands on the other side of the canvas from where
# it stands for a right-handed painter.
# Usage: left-handed-test.sh PROGRAM RESOURCES
program=$1 resources=$2
. "$(dirname "$0")/program-session.sh"

# Which half of the window the ring stands in: the ring is what is drawn in
# the canvas's bottom band, under the pads.
ring_side() {
  local band
  settled "$work/band.png" 1000x220+0+480
  band=$(convert-im6.q16 "$work/band.png" -fuzz 3% -trim -format '%w %X' info: 2>/dev/null)
  read -r width left <<<"${band//+/}"
  ((width > 1 && width < 500)) || fail "the canvas's bottom band holds no ring alone ($width pixels wide)"
  if ((left + width / 2 < 500)); then echo left; else echo right; fi
}

bool_preference "$preferences" "Left Handed" false false
start
await "no untitled document" title_is "Untitled @ 100.0 %"
right_handed=$(ring_side) || exit 1
quit

bool_preference "$preferences" "Left Handed" true false
start
await "no untitled document" title_is "Untitled @ 100.0 %"
left_handed=$(ring_side) || exit 1
quit
grep -q '<bool name="Left Handed" value="true"' "$preferences/userPreferences.xml" ||
  fail "Left Handed is not kept: $(grep 'Left Handed' "$preferences/userPreferences.xml")"
[ "$left_handed" != "$right_handed" ] ||
  fail "the ring stands on the $left_handed for either hand"
echo "left-handed test passed (the ring stands $right_handed for the right hand, $left_handed for the left)"
