#!/usr/bin/env bash
# The layer pane in the real program (run inside xvfb-run): Window > Layer
# Editor shows it at the main window's right edge; a click on the top row's
# eye hides that layer, whose stroke the saved picture no longer shows, and
# one undo shows it again; the pane dragged by its title away from the edge
# and hidden by Window > Layer Editor comes back where it was put after a
# restart.
# Usage: layer-pane-test.sh PROGRAM RESOURCES
program=$1 resources=$2
. "$(dirname "$0")/program-session.sh"

no_layer_pane() { ! layer_pane; }
at_the_right_edge() {
  layer_pane || return 1
  local x y w px pw
  read -r x y w _ <<<"$(geometry)"
  read -r px _ pw _ <<<"$(frame_of "$pane")"
  [ $((px + pw)) = $((x + w)) ]
}

bool_preference "$preferences" "Default save format is Tiff" true false
start
await "no untitled document" title_is "Untitled @ 100.0 %"
# A stroke on a new layer above the canvas's first one.
keys ctrl+l
stroke 380 300 600 380
await "the stroke leaves the title unmarked: $(title)" titled "Untitled*"

menu Window 4
keys Return
await "Window > Layer Editor shows no pane at the main window's right edge" at_the_right_edge

# The top row is the new layer's; its eye sits 16 points from the pane's
# left and 31 below its top (under the 19-point title).
read -r pane_x pane_y _ <<<"$(frame_of "$pane")"
xdotool mousemove --sync $((pane_x + 16)) $((pane_y + 31)) click 1
save_as "$work/hidden.tif"
hidden=$(darkest_saved "$work/hidden.tif")
awk -v d="$hidden" 'BEGIN { exit !(d > 0.9) }' || fail "the eye's click leaves the stroke in the saved picture: $hidden"

# The hide is one undo step: one undo shows the stroke again.
focus_window
keys ctrl+z
save_as "$work/shown.tif"
shown=$(darkest_saved "$work/shown.tif")
awk -v d="$shown" 'BEGIN { exit !(d < 0.8) }' || fail "one undo does not show the stroke again: $shown"

# Dragged by its title (the pane's top 19 points) off the edge.
xdotool mousemove --sync $((pane_x + 100)) $((pane_y + 8)) mousedown 1
for step in 1 2 3 4 5 6; do
  xdotool mousemove --sync $((pane_x + 100 - step * 50)) $((pane_y + 8 + step * 20))
done
xdotool mouseup 1
put_x=$((pane_x - 300)) put_y=$((pane_y + 120))
put_there() { layer_pane && read -r x y _ <<<"$(frame_of "$pane")" && [ "$x,$y" = "$put_x,$put_y" ]; }
await "the drag does not put the pane at $put_x,$put_y: $(frame_of "$pane")" put_there

menu Window 4
keys Return
await "Window > Layer Editor does not hide the pane" no_layer_pane
quit_discarding_if_asked

start
menu Window 4
keys Return
await "after a restart the pane is not where it was put ($put_x,$put_y)" put_there
quit_discarding_if_asked
echo "layer pane test passed"
