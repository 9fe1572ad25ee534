#!/usr/bin/env bash
# A stroke across the ellipse guide in the real program (run inside
# xvfb-run): with E and the default ellipse, a drag from one side straight
# through the centre to the other paints half the ellipse, round the shorter
# arc, not a line through its inside; seen in the saved file.
# Usage: ellipse-across-test.sh PROGRAM RESOURCES
program=$1 resources=$2
. "$(dirname "$0")/program-session.sh"

bool_preference "$preferences" "Default save format is Tiff" true false
app_width=1200 app_height=800
start
saved_canvas across
# The default ellipse lies about the view's middle, 300 wide each way and
# 100 high: E shows it there.
area=640x240+280+291
settled "$work/before.png" $area
focus_window
keys e
shown() { ! same_as_shot "$work/before.png" $area; }
await "E shows no ellipse about the view's middle" shown
stroke 330 411 870 411
save "the stroke along the ellipse" painted
# "W H X Y" of the ink in an area (WxH+X+Y) of the saved picture, or of all
# of it.
ink() {
  convert-im6.q16 "$work/painted.png" ${1:+-crop "$1" +repage} -colorspace gray -negate -threshold 30% \
    -format '%@' info: | sed 's/[x+]/ /g'
}
read -r w h x y <<<"$(ink)"
((w > 400)) || fail "the stroke along the ellipse is ${w} wide, not from side to side"
((h > 80)) || fail "the stroke along the ellipse is ${h} high: a line across its inside, not its arc"
# Its ends are the ellipse's sides, on the centre's row; its middle third
# is the top or the bottom of the ellipse, far from that row.
read -r _ eh _ ey <<<"$(ink "10x${h}+${x}+${y}")"
read -r _ mh _ my <<<"$(ink "$((w / 3))x${h}+$((x + w / 3))+${y}")"
((mh < 20)) || fail "the middle of the stroke spans ${mh} rows: more than one line"
d=$(((my + mh / 2) - (ey + eh / 2)))
((d > 60 || d < -60)) || fail "the middle of the stroke is ${d} rows from its ends: across the ellipse's inside"
quit_discarding_if_asked
echo "ellipse across test passed"
