#!/usr/bin/env bash
# The layer pane in the real program (run inside xvfb-run): the first start
# shows none, and Window > Layer Editor shows it at the main window's right
# edge; a click on the top row's eye hides that layer, whose stroke the saved
# picture no longer shows, and one undo shows it again; the footer's opacity
# regulator dragged down halves the stroke's darkness in the saved picture,
# and one undo restores it; the top row's lock locks its layer's
# transparency, shown by the toggle of the selected row and by the badge of
# the row left; a press on the top row opens the layer marking
# menu, whose flick to the left hides the layer; the pane dragged by its
# title away from the edge and hidden by Window > Layer Editor comes back
# where it was put after a restart.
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
# "Layers Editor Visible" is false until the pane is first shown.
no_layer_pane || fail "the first start shows the layer pane"
# A stroke on a new layer above the canvas's first one.
keys ctrl+l
stroke 380 300 600 380
await "the stroke leaves the title unmarked: $(title)" titled "Untitled*"

menu Window 4
keys Return
await "Window > Layer Editor shows no pane at the main window's right edge" at_the_right_edge

# Under the 19-point title the footer (67 points: its buttons, then the
# blend mode and the opacity regulator) and then the rows.  The top row is
# the new layer's; its eye sits 16 points from the pane's left and 12 below
# the row's top.
footer=67 rows=$((19 + 67))
read -r pane_x pane_y _ <<<"$(frame_of "$pane")"
xdotool mousemove --sync $((pane_x + 16)) $((pane_y + rows + 12)) click 1
save_as "$work/hidden.tif"
hidden=$(darkest_saved "$work/hidden.tif")
awk -v d="$hidden" 'BEGIN { exit !(d > 0.9) }' || fail "the eye's click leaves the stroke in the saved picture: $hidden"

# The hide is one undo step: one undo shows the stroke again.
focus_window
keys ctrl+z
# The undo marks the saved document changed: it has landed before the save.
await "Undo leaves the title unmarked: $(title)" titled "hidden.tif*"
save_as "$work/shown.tif"
shown=$(darkest_saved "$work/shown.tif")
awk -v d="$shown" 'BEGIN { exit !(d < 0.8) }' || fail "one undo does not show the stroke again: $shown"

# The opacity regulator, right of the blend mode, its centre 21 points above
# the footer's bottom: 150 points down take 50 from 100, a step per 3.
regulator_x=$((pane_x + 180)) regulator_y=$((pane_y + 19 + footer - 21))
xdotool mousemove --sync "$regulator_x" "$regulator_y" mousedown 1
for step in 1 2 3 4 5 6 7 8 9 10; do
  xdotool mousemove --sync "$regulator_x" $((regulator_y + step * 15))
done
xdotool mouseup 1
save_as "$work/half.tif"
half=$(darkest_saved "$work/half.tif")
# Half the stroke's darkness over white: (1 + shown) / 2.
awk -v d="$half" -v s="$shown" 'BEGIN { e = d - (1 + s) / 2; exit !(e < 0.03 && -e < 0.03) }' ||
  fail "the regulator at 50 does not halve the stroke's darkness: $half (shown $shown)"
focus_window
keys ctrl+z
await "Undo leaves the title unmarked: $(title)" titled "half.tif*"
save_as "$work/whole.tif"
whole=$(darkest_saved "$work/whole.tif")
awk -v d="$whole" -v s="$shown" 'BEGIN { exit !(d - s < 0.02 && s - d < 0.02) }' ||
  fail "one undo does not give the stroke its whole opacity again: $whole (shown $shown)"

# The top row's lock (its right column's lower button, 150 points from the
# row's left and 37 below its top) locks its layer's transparency.  The
# selected row shows the toggle closed and no badge under it: the badge's
# right edge (its last 5 of 14 points, 3 from the row's right edge and 5
# above its bottom), where the toggle draws nothing, stays the selected
# row's tile.  Left for the row below (a press beside the eye, outside the
# marking menu's area), the row shows the badge there; selected again, its
# toggle opens the lock.
read -r win_x win_y _ <<<"$(geometry)"
in_pane() { echo "$1x$2+$((pane_x - win_x + $3))+$((pane_y - win_y + $4))"; }
toggle=$(in_pane 10 16 159 $((rows + 41)))
badge_edge=$(in_pane 5 10 170 $((rows + 49)))
lower_badge_edge=$(in_pane 5 10 170 $((rows + 67 + 49)))
over_title() { xdotool mousemove --sync $((pane_x + 100)) $((pane_y + 8)); }
over_title
settled "$work/toggle-open.png" "$toggle"
shot "$work/selected-tile.png" "$badge_edge"
shot "$work/unselected-tile.png" "$lower_badge_edge"
xdotool mousemove --sync $((pane_x + 163)) $((pane_y + rows + 49)) click 1
over_title
toggle_flipped() { ! same_as_shot "$work/toggle-open.png" "$toggle"; }
await "the lock's click leaves its toggle open" toggle_flipped
settled "$work/locked-edge.png" "$badge_edge"
same "$work/locked-edge.png" "$work/selected-tile.png" ||
  fail "the selected row draws the transparency lock's badge under its toggle"
xdotool mousemove --sync $((pane_x + 16)) $((pane_y + rows + 67 + 33)) click 1
over_title
badge_shown() { ! same_as_shot "$work/unselected-tile.png" "$badge_edge"; }
await "the row left for the one below shows no badge of its transparency lock" badge_shown
xdotool mousemove --sync $((pane_x + 16)) $((pane_y + rows + 33)) click 1
xdotool mousemove --sync $((pane_x + 163)) $((pane_y + rows + 49)) click 1
over_title
toggle_open() { same_as_shot "$work/toggle-open.png" "$toggle"; }
await "the toggle of the row selected again does not open the lock" toggle_open

# A press on the top row's picture opens the layer marking menu over it;
# a flick to the left chooses hide.
row_x=$((pane_x + 100)) row_y=$((pane_y + rows + 33))
xdotool mousemove --sync "$row_x" "$row_y"
settled "$work/before-menu.png"
xdotool mousedown 1
menu_drawn() { ! same_as_shot "$work/before-menu.png"; }
await "a press on the row shows no marking menu" menu_drawn
for step in 1 2 3 4 5 6; do
  xdotool mousemove --sync $((row_x - step * 12)) "$row_y"
done
xdotool mouseup 1
save_as "$work/flicked.tif"
flicked=$(darkest_saved "$work/flicked.tif")
awk -v d="$flicked" 'BEGIN { exit !(d > 0.9) }' || fail "the marking menu's hide leaves the stroke: $flicked"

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
