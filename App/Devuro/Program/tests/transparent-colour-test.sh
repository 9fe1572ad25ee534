#!/usr/bin/env bash
# The transparent-colour command in the real program (run inside xvfb-run),
# on a key the user gave it: the first press makes the brush erase, so that
# a stroke across a painted one takes paint away; the second brings back the
# colour before, so that the next stroke paints again.
# Usage: transparent-colour-test.sh PROGRAM RESOURCES
program=$1 resources=$2
. "$(dirname "$0")/program-session.sh"
mkdir -p "$preferences"
# K, which no command has by default, for "Toggle Transparent Color".
cat >"$preferences/customizedHotkeys.xml" <<'XML'
<?xml version="1.0" encoding="UTF-8"?>
<hotkeys version="1.0">
  <command cmdId="2041" key="75"/>
</hotkeys>
XML

# The share of the canvas about the strokes that is painted (any pixel
# darker than a tenth below white: the pencil's line is thin and grey), in
# millionths.
paint_in() { convert-im6.q16 "$1" -colorspace gray -threshold 90% -format '%[fx:int((1-mean)*1000000)]' info:; }
painted() {
  shot "$work/paint.png" $canvas
  paint_in "$work/paint.png"
}
# Once the canvas stands still: what a stroke drew is all on the screen.
settled_paint() {
  settled "$work/still.png" $canvas
  paint_in "$work/still.png"
}
more_paint_than() { [ "$(painted)" -gt "$1" ]; }
less_paint_than() { [ "$(painted)" -lt "$1" ]; }

start
first_stroke
after_first=$(settled_paint)
[ "$after_first" -gt 0 ] || fail "the first stroke paints nothing"

keys k
# Across the first stroke, the way it went but lower and longer.
stroke 370 330 620 370
await "the stroke after the command takes no paint away ($after_first painted)" less_paint_than "$after_first"
erased=$(settled_paint)

keys k
stroke 380 250 600 250
await "the stroke after the second press paints nothing ($erased painted)" more_paint_than "$erased"
quit_discarding
echo "transparent colour test passed"
