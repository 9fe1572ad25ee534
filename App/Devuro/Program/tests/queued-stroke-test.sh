#!/usr/bin/env bash
# A stroke whose first drags queue up while the program is busy (run inside
# xvfb-run): the program is stopped while the press and the drags to the
# stroke's middle are sent, so that it reads them all at once when it goes on;
# the screen then shows the stroke's first half, and the saved picture holds
# it.  Before, the queued drags were merged into the last one, and the brush's
# lead-in, which thins the first few samples, thinned that whole stretch away.
# Usage: queued-stroke-test.sh PROGRAM RESOURCES
program=$1 resources=$2
. "$(dirname "$0")/program-session.sh"

# The stroke runs from (380, 300) to (600, 380) in the window, in 20 steps.
at() { echo $((x + 380 + 220 * $1 / 20)) $((y + 300 + 80 * $1 / 20)); }
# Its first half after the lead-in, short of the pointer's brush outline, in
# the window: drawn, white paper and a dark stroke.
first_half_shown() {
  shot "$work/first-half.png" 40x60+425+300
  convert-im6.q16 "$work/first-half.png" -colorspace gray -format '%[fx:minima] %[fx:maxima]\n' info: |
    awk '{ exit !($1 < 0.5 && $2 > 0.9) }'
}

bool_preference "$preferences" "Default save format is Tiff" true false
start
await "no untitled document" title_is "Untitled @ 100.0 %"
settled "$work/started.png"
read -r x y _ <<<"$(geometry)"
kill -STOP "$pid"
# shellcheck disable=SC2046
xdotool mousemove $(at 0) mousedown 1
for step in 1 2 3 4 5 6 7 8 9 10; do
  # shellcheck disable=SC2046
  xdotool mousemove $(at $step)
done
kill -CONT "$pid"
await "the screen does not show the stroke's first half" first_half_shown
for step in 11 12 13 14 15 16 17 18 19 20; do
  # shellcheck disable=SC2046
  xdotool mousemove $(at $step)
done
xdotool mouseup 1
await "the stroke leaves the title unmarked: $(title)" titled "Untitled*"
save_as "$work/stroke.tif"
# The canvas stands 10 points right of where the window's content starts:
# its columns 400 to 500 hold the stroke's first half.
first=$(convert-im6.q16 "$work/stroke.tif[0]" -crop 100x678+400+0 -alpha off -colorspace gray \
  -format '%[fx:minima]' info: 2>/dev/null)
awk -v d="$first" 'BEGIN { exit !(d < 0.5) }' || fail "the saved picture lacks the stroke's first half: $first"
quit_discarding_if_asked
echo "queued stroke test passed"
