#!/usr/bin/env bash
# Layers inside a group painted in the real program (run inside xvfb-run), as
# a new user paints them: on a new canvas a stroke, Ctrl+L and a stroke under
# it, Ctrl+G and Ctrl+L (a layer inside the new group) and a stroke under
# both: it shows, and the stroke of the layer under the group stays.  Saved
# as a layered TIFF and opened by a start that names it, the picture shows as
# it did before the save.  Two more layers in the group, and a stroke on each
# of its three members, stepped down with Alt+[: each shows, and nothing
# else of the canvas changes; the file saved then holds each member's stroke.
# Usage: group-layers-test.sh PROGRAM RESOURCES
set -euo pipefail
program=$1
resources=$2
source "$(dirname "$0")/program-session.sh"

bool_preference "$preferences" "Default save format is Tiff" true false
# Every shot of the canvas is taken with the pointer resting away from it.
rest_pointer() {
  local x y
  read -r x y _ <<<"$(geometry)"
  xdotool mousemove $((x + 950)) $((y + 650))
}
# The canvas about the strokes, clear of the tool bar and the tool ring,
# whose undo buttons change with every stroke; at ax, ay in the window.
area=760x340+220+170 ax=220 ay=170
# A settled shot of the area as $work/NAME.png.
look() {
  rest_pointer
  settled "$work/$1.png" $area
}
# A stroke from X0,Y0 to X1,Y1 that must change the canvas inside its own box
# (widened by the brush) and nowhere else.
stroke_shows() {
  local what=$1 x0=$2 y0=$3 x1=$4 y1=$5 w h x y
  look before
  stroke "$x0" "$y0" "$x1" "$y1"
  await "the stroke $what leaves the canvas as it was" eval '! { rest_pointer; same_as_shot "$work/before.png" $area; }'
  look after
  read -r w h x y <<<"$(changed before after)"
  x=$((x + ax)) y=$((y + ay))
  [ "$x" -ge $((x0 - 12)) ] && [ "$y" -ge $((y0 - 12)) ] && [ $((x + w)) -le $((x1 + 12)) ] &&
    [ $((y + h)) -le $((y1 + 12)) ] ||
    fail "the stroke $what from $x0,$y0 to $x1,$y1 changed the canvas over ${w}x$h+$x+$y"
}
# The layers of a saved TIFF, bottom up, each as NAME:WIDTHxHEIGHT (the
# thumbnail's page left out).
layers_of() {
  tiffinfo "$1" 2>/dev/null | awk '/Image Width:/ {size = $3 "x" $6} /PageName:/ {sub(/^ *PageName: /, ""); if ($0 != "Thumbnail") printf "%s:%s ", $0, size}'
}

start
await "no untitled document" title_is "Untitled @ 100.0 %"
stroke_shows "on the first layer" 300 250 600 250
keys ctrl+l
stroke_shows "on Layer2" 300 330 600 330
keys ctrl+g ctrl+l
stroke_shows "on the new group's layer" 300 410 600 410
look painted
save_as "$work/group.tif"
saved=$(layers_of "$work/group.tif")
case $saved in
"Layer1:"*" Layer2:"*" Layer3:"*" Group1:"*) ;;
*) fail "the saved picture holds the layers $saved" ;;
esac
[[ "$saved" != *"Layer3:1x1 "* ]] || fail "the group's layer is saved empty: $saved"
quit

start "$work/group.tif"
await "the start opens no picture: $(title)" title_is "group.tif @ 100.0 %"
look reopened
same "$work/reopened.png" "$work/painted.png" ||
  fail "the reopened picture differs in $(differ "$work/reopened.png" "$work/painted.png") pixels from the one saved"

# The group's layer is current again: two more above it in the group, then
# the top, middle and bottom member painted in turn.
keys ctrl+l ctrl+l
stroke_shows "on the group's top member" 680 240 680 460
keys alt+bracketleft
stroke_shows "on the group's middle member" 740 240 740 460
keys alt+bracketleft
stroke_shows "on the group's bottom member" 800 240 800 460
save_as "$work/members.tif"
saved=$(layers_of "$work/members.tif")
case $saved in
"Layer1:"*" Layer2:"*" Layer3:"*" Layer4:"*" Layer5:"*" Group1:"*) ;;
*) fail "the picture of three members is saved with the layers $saved" ;;
esac
for member in Layer3 Layer4 Layer5; do
  [[ "$saved" != *"$member:1x1 "* ]] || fail "$member is saved empty: $saved"
done
quit
echo "group layers test passed"
