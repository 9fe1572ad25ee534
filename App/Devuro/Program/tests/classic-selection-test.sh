#!/usr/bin/env bash
# The classic rectangle selection in the real program (run inside xvfb-run):
# with the "Lasso Select" command bound to Q in the user's hotkeys file, Q and
# a drag lift a rectangle of a stroke into a floating selection, a drag on
# the puck's outer ring moves it 40 pixels right, and S (back to the brush)
# commits it; the rectangle is outlined on the screen, and the saved file
# shows that part of the stroke moved.
# Usage: classic-selection-test.sh PROGRAM RESOURCES
program=$1 resources=$2
. "$(dirname "$0")/program-session.sh"

bool_preference "$preferences" "Default save format is Tiff" true false
bind_hotkey 503 81
start
saved_canvas classic

# A stroke from window x 330 to 420 with the brush.
focus_window
stroke 330 300 420 300
save "the stroke" painted
read -r sw sh sx _ <<<"$(changed plain painted)"
((sw > 0)) || fail "the stroke changed nothing in the file"

# Q: the classic rectangle; a drag from 350 to 450 lifts the stroke's part
# from 350 on.
keys q
stroke 350 250 450 350
# Its outline runs along the rectangle's four edges (within a pixel or two
# of where the pointer went).
dark() {
  convert-im6.q16 "$work/outline.png" -crop "$1" +repage -colorspace Gray -threshold 50% -negate -format '%[fx:mean]' info:
}
outlined() {
  shot "$work/outline.png"
  local top bottom left right
  top=$(dark 90x5+355+248) bottom=$(dark 90x5+355+348) left=$(dark 5x90+348+255) right=$(dark 5x90+448+255)
  awk -v t="$top" -v b="$bottom" -v l="$left" -v r="$right" 'BEGIN { exit !(t > 0.05 && b > 0.05 && l > 0.05 && r > 0.05) }'
}
await "the lifted rectangle shows no outline along its edges" outlined
# The pen over the selection brings the puck up under it; 55 pixels right
# of the puck's centre is its outer ring, which moves the selection.
read -r x y _ <<<"$(geometry)"
xdotool mousemove $((x + 400)) $((y + 300))
# The puck's ring shows 55 from its centre (the pointer) once it is up, here
# down and right, inside the selection and away from its outline and the
# stroke.
puck_up() {
  shot "$work/puck.png" "6x6+436+336"
  [ "$(convert-im6.q16 "$work/puck.png" -colorspace Gray -format '%[fx:maxima < 0.97]' info:)" = 1 ]
}
await "the puck does not come up over the selection" puck_up
xdotool mousemove $((x + 455)) $((y + 300)) mousedown 1
for i in $(seq 1 20); do xdotool mousemove $((x + 455 + 2 * i)) $((y + 300)); done
xdotool mouseup 1
# With the pointer away (and the puck with it) the floating part shows
# where it went, beyond the stroke's end, before S takes the brush back,
# which commits it.
xdotool mousemove $((x + 800)) $((y + 500))
shown_moved() {
  shot "$work/moved-shot.png" "6x6+430+297"
  [ "$(convert-im6.q16 "$work/moved-shot.png" -colorspace Gray -format '%[fx:minima < 0.8]' info:)" = 1 ]
}
await "the floating part does not show where it was moved" shown_moved
keys s
save "the moved selection's commit" moved

# The stroke's pixels from 350 moved 40 to the right: the file changed from
# inside the stroke (where they left) to 40 beyond its end (where they are
# now), over the stroke's rows only; a part only cleared would end with the
# stroke.
read -r w h x0 _ <<<"$(changed painted moved)"
((w > 0)) || fail "the move changed nothing in the file"
((x0 > sx && x0 < sx + sw - 40)) || fail "the move changed the file from $x0, not inside the stroke from $sx"
end=$((x0 + w)) want=$((sx + sw + 40))
((end >= want - 6 && end <= want + 6)) || fail "the move changed the file up to $end, not 40 beyond the stroke's end"
((h <= sh + 4)) || fail "the move changed the file over $h rows, more than the stroke's $sh"
quit_discarding_if_asked
echo "classic selection test passed"
