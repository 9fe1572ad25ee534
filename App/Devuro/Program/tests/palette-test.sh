#!/usr/bin/env bash
# The colour palette in the real program, as a new user meets it (run inside
# xvfb-run): a tap on the colour pad opens the palette centred on the pad;
# its library switch shows the nine flat colours below the picker; a click on
# the fourth makes it the brush colour, which the pad shows once the palette
# has faded away and a stroke paints (against a first stroke in black, the
# same way: the pencil's cover is the same, so the grey is read from the
# two).  The palette with its flat colours, at the pad's first place, shows
# as the stored picture (made by the program and looked at once); a
# different one is kept as SHOT.  Then the palette's canvas picker takes the
# colour of a pixel of the black stroke, which a stroke after it paints in
# the saved file.  The palette's colours are written at quit.
# Usage: palette-test.sh PROGRAM RESOURCES STORED SHOT
program=$1 resources=$2 stored=$3 kept=$4
. "$(dirname "$0")/program-session.sh"
check=$(dirname "$0")/pads-screen-check.py

# The darkest grey value of a picture.
darkest() { convert-im6.q16 "$1" -colorspace gray -format '%[fx:int(minima*255+0.5)]' info:; }
# The value of the screen's pixel at (X, Y) of the window, as "R G B".
pixel() {
  local x y
  read -r x y _ <<<"$(geometry)"
  import-im6.q16 -window root -crop "1x1+$((x + $1))+$((y + $2))" +repage -depth 8 txt:- |
    sed -nE '2s/^[^(]*\(([0-9]+),([0-9]+),([0-9]+).*/\1 \2 \3/p'
}
pixel_is() { [ "$(pixel "$1" "$2")" = "$3" ]; }
# Paint shows in the area of the window: then what shows once it is still.
painted_in() { shot "$work/area.png" "$1" && [ "$(darkest "$work/area.png")" -lt 250 ]; }
height_is() { [ "$(frame_of "$palette" | cut -d' ' -f4)" = "$1" ]; }
palette_gone() { ! xwininfo -id "$palette" 2>/dev/null | grep -q IsViewable; }

# The pads' first place is under a docked tool bar: the bar stays closed.
bool_preference "$preferences" "Tool Palette Visible" false true
start
await "no untitled document" title_is "Untitled @ 100.0 %"
read -r wx wy _ <<<"$(geometry)"
xdotool mousemove $((wx + 900)) $((wy + 600))
# The canvas is composed after the window maps: strokes wait for it.
settled "$work/before.png" 300x40+340+400
stroke 380 420 600 420
await "the stroke in black leaves the title unmarked" title_is "Untitled* @ 100.0 %"
await "the stroke in black shows nothing" painted_in 300x40+340+400
settled "$work/black.png" 300x40+340+400
black=$(darkest "$work/black.png")
[ "$black" -lt 200 ] || fail "the stroke in black shows no darker than $black"

# The colour pad, found on the screen by its frame.
convert-im6.q16 "$resources/color_puck.png" -depth 8 "rgba:$work/frame.rgba"
import-im6.q16 -window root -depth 8 "$work/screen.ppm"
corner=$(python3 "$check" "$work/screen.ppm" "$work/frame.rgba" 95 95) || fail "the colour pad is not shown"
read -r px py <<<"$corner"
cx=$((px + 47)) cy=$((py + 47))
xdotool mousemove "$cx" "$cy" click 1
dialog "a tap on the colour pad opens no palette"
palette=$(comm -13 "$work/windows" <(shown_windows) | tail -n1)
read -r fx fy fw fh <<<"$(frame_of "$palette")"
[ "$fw x $fh" = "150 x 175" ] || fail "the palette opens $fw x $fh, not the picker's 150 x 175"
[ $((fx + 75 - cx)) -ge -2 ] && [ $((fx + 75 - cx)) -le 2 ] && [ $((fy + 88 - cy)) -ge -2 ] &&
  [ $((fy + 88 - cy)) -le 2 ] || fail "the palette at $fx, $fy is not centred on the pad at $cx, $cy"

# The library switch, at the picker's upper right.
xdotool mousemove $((fx + 130)) $((fy + 33)) click 1
await "the library switch shows no flat colours" height_is 350
read -r lx ly lw lh <<<"$(frame_of "$palette")"
[ "$lx $ly $lw" = "$fx $fy 150" ] || fail "the flat colours are not below the picker: $lx $ly $lw x $lh"
pane_shot() { import-im6.q16 -window root -crop "${lw}x${lh}+${lx}+${ly}" +repage -depth 8 "$work/pane.png"; }
as_stored() { pane_shot && same "$work/pane.png" "$stored"; }
# Drawn after it maps: looked at until it shows as stored, at most a minute.
for ((until = SECONDS + 60; SECONDS < until; )); do as_stored && break; done
if ! as_stored; then
  cp "$work/pane.png" "$kept"
  fail "the palette differs from $stored in $(differ "$work/pane.png" "$stored") pixels; kept as $kept"
fi
# The fourth chip: first of the middle row, 16 + 7 and 10 + 43 points into
# the library below the picker (y up), at its centre.
xdotool mousemove $((lx + 40)) $((ly + lh - 70)) click 1
# Away from the palette, which fades and closes.
xdotool mousemove $((wx + 900)) $((wy + 600))
await "the palette stays after the pointer left it" palette_gone
await "the pad does not show the fourth chip's grey: $(pixel $((cx - wx)) $((cy - wy)))" \
  pixel_is $((cx - wx)) $((cy - wy)) "148 148 148"

stroke 380 470 600 470
await "the stroke after the chip shows nothing" painted_in 300x40+340+450
settled "$work/grey.png" 300x40+340+450
grey=$(darkest "$work/grey.png")
# Cover c paints black as 255(1 - c) and grey g as 255(1 - c(1 - g)).
share=$(python3 -c "print(round(1 - (255 - $grey) / (255 - $black), 2))")
python3 -c "import sys; sys.exit(abs($share - 0.58) > 0.04)" ||
  fail "the stroke after the chip paints grey $share (darkest $grey against black's $black), not 0.58"

# The canvas picker: the palette goes, a click on the black stroke takes
# that pixel's colour, and the brush paints with it.
file=$work/picked.tif
save_as "$file"
saved before
xdotool mousemove "$cx" "$cy" click 1
dialog "a second tap on the colour pad opens no palette"
read -r fx fy _ <<<"$(frame_of "$palette")"
xdotool mousemove $((fx + 74)) $((fy + 175 - 16)) click 1
await "the canvas picker leaves the palette up" palette_gone
read -r under _ <<<"$(pixel 490 420)"
xdotool mousemove $((wx + 490)) $((wy + 420)) click 1
# The pad shows the colour taken: a grey near the pixel's (the pen's pixel
# may be the next one across the stroke's soft edge).
pad_grey() {
  local r g b
  read -r r g b <<<"$(pixel $((cx - wx)) $((cy - wy)))"
  [ "$r" = "$g" ] && [ "$g" = "$b" ] && [ "$r" != 148 ] && [ $((r - under)) -le 16 ] && [ $((under - r)) -le 16 ]
}
await "the pick of $under leaves the pad at $(pixel $((cx - wx)) $((cy - wy)))" pad_grey
read -r picked _ <<<"$(pixel $((cx - wx)) $((cy - wy)))"
stroke 380 520 600 520
save "the stroke after the pick" after
read -r bw bh bx by <<<"$(changed before after)"
[ "${bw:-0}" -gt 100 ] || fail "the stroke after the pick is not in the saved file"
convert-im6.q16 "$work/after.png" -crop "${bw}x${bh}+${bx}+${by}" +repage "$work/picked-stroke.png"
after=$(darkest "$work/picked-stroke.png")
share=$(python3 -c "print(round(1 - (255 - $after) / (255 - $black), 2))")
python3 -c "import sys; sys.exit(abs($share - $picked / 255) > 0.04)" ||
  fail "the stroke after the pick paints grey $share (darkest $after), not the picked $picked"
quit
xmllint --noout "$preferences/colorPresets.xml" || fail "the palette's colours written at quit do not parse"
echo "palette test passed"
