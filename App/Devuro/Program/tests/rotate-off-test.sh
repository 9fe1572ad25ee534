#!/usr/bin/env bash
# "Enable Rotate Canvas" in the real program (run inside xvfb-run): with it on
# the rotate key (0) turns the canvas on the screen; with it off in the
# shared preferences the key changes nothing on the screen.
# Usage: rotate-off-test.sh PROGRAM RESOURCES
program=$1 resources=$2
. "$(dirname "$0")/program-session.sh"

mkdir -p "$work/pictures"
convert-im6.q16 -size 400x300 xc:white -fill navy -draw 'rectangle 0,0 200,60' "$work/pictures/corner.png"
# The canvas about the picture, the pointer away from it.
canvas=600x500+200+100
rotate_and_look() {
  start "$work/pictures/corner.png"
  await "the picture did not open: $(title)" title_is "corner.png @ 100.0 %"
  read -r x y _ <<<"$(geometry)"
  xdotool mousemove $((x + 950)) $((y + 650))
  settled "$work/before.png" $canvas
  keys 0
}

bool_preference "$shared" "Enable Rotate Canvas" true true
rotate_and_look
changed() { shot "$work/now.png" $canvas; ! same "$work/before.png" "$work/now.png"; }
await "the rotate key does not turn the canvas while rotation is on" changed
quit

bool_preference "$shared" "Enable Rotate Canvas" false true
rotate_and_look
# The save panel that Ctrl+Shift+S opens after it shows that the rotate key
# has been handled; it is closed before the canvas is looked at.
keys ctrl+shift+s
dialog "Ctrl+Shift+S shows no save panel"
keys Escape
await "the save panel stays" question_gone
focus_window
settled "$work/after.png" $canvas
same "$work/before.png" "$work/after.png" || fail "the rotate key turns the canvas while rotation is off"
quit
echo "rotate off test passed"
