#!/usr/bin/env bash
# Selecting in the real program (run inside xvfb-run): M and a drag select a
# rectangle, outlined on the screen along its edges, M again takes the brush, and a stroke across the rectangle's
# edges, saved, changed the file inside the rectangle only; the rectangle
# inverted (Ctrl+Shift+I), a stroke through it changes the file outside it
# only; then L, a lasso loop and Backspace clear the loop's pixels only.
# Usage: selection-test.sh PROGRAM RESOURCES
program=$1 resources=$2
. "$(dirname "$0")/program-session.sh"

bool_preference "$preferences" "Default save format is Tiff" true false
start
await "no untitled document" title_is "Untitled @ 100.0 %"
file=$work/selection.tif
keys ctrl+shift+s
dialog "Ctrl+Shift+S shows no save panel"
xdotool type "$file"
keys Return
await "Save As does not name the document: $(title)" title_is "selection.tif @ 100.0 %"
saved() { convert-im6.q16 "$file[0]" -alpha off "$work/$1.png" 2>/dev/null; }
saved plain

# The box of what changed between two saves: "WIDTH HEIGHT X Y", or "0 0 0 0"
# when nothing did.
changed() {
  convert-im6.q16 "$work/$1.png" "$work/$2.png" -compose difference -composite -threshold 10% \
    -format '%@' info: | sed 's/[x+]/ /g'
}
marked() { [[ "$(title)" == "selection.tif* @ "*" %" ]]; }
save() {
  await "$1 leaves the title unmarked: $(title)" marked
  keys ctrl+s
  await "Ctrl+S leaves the title marked: $(title)" title_is "selection.tif @ 100.0 %"
  saved "$2"
}

# A rectangle 200 pixels wide, and a stroke twice as wide across it.
focus_window
keys m
await "M shows no selection options" options_bar_up
stroke 400 250 600 400
# Its marching ants run along its four edges (within a pixel or two of where
# the pointer went) and nothing is drawn inside it.
dark() {
  convert-im6.q16 "$work/ants.png" -crop "$1" +repage -colorspace Gray -threshold 50% -negate -format '%[fx:mean]' info:
}
outlined() {
  shot "$work/ants.png"
  local top bottom left right inside
  top=$(dark 190x5+405+248) bottom=$(dark 190x5+405+398) left=$(dark 5x140+398+255) right=$(dark 5x140+598+255)
  inside=$(dark 180x130+410+260)
  awk -v t="$top" -v b="$bottom" -v l="$left" -v r="$right" -v i="$inside" \
    'BEGIN { exit !(t > 0.05 && b > 0.05 && l > 0.05 && r > 0.05 && i == 0) }'
}
await "the selected rectangle shows no outline along its edges" outlined
keys m
await "M again leaves the selection options up" options_bar_gone
stroke 300 320 700 330
save "the stroke" inside
read -r w h x0 _ <<<"$(changed plain inside)"
((w > 0)) || fail "the stroke changed nothing in the file"
((w >= 195 && w <= 203)) || fail "the stroke changed the file over $w pixels, not only the rectangle's 200"

# The same rectangle again (a click outside the old one deselects it first:
# a press inside would move it), inverted: a stroke through it changes the
# file on both sides and not within.
keys m
await "M shows no selection options" options_bar_up
stroke 800 500 800 500
stroke 400 250 600 400
keys ctrl+shift+i
keys m
await "M again leaves the selection options up" options_bar_gone
stroke 300 370 700 380
save "the stroke through the inverted selection" outside
read -r w h xo _ <<<"$(changed inside outside)"
((xo < x0 - 10 && xo + w > x0 + 210)) ||
  fail "the stroke changed the file from $xo over $w pixels, not on both sides of the rectangle at $x0"
convert-im6.q16 "$work/inside.png" "$work/outside.png" -compose difference -composite -threshold 10% \
  -crop "190x1000+$((x0 + 5))+0" +repage "$work/within.png"
[ "$(convert-im6.q16 "$work/within.png" -format '%[fx:maxima]' info:)" = 0 ] ||
  fail "the stroke painted inside the inverted selection's hole"

# A lasso loop about part of the first stroke, cleared by Backspace.
keys l
await "L shows no selection options" options_bar_up
read -r x y _ <<<"$(geometry)"
xdotool mousemove $((x + 450)) $((y + 300)) mousedown 1
for point in "550 300" "550 360" "450 360" "452 302"; do
  read -r px py <<<"$point"
  for i in $(seq 1 10); do xdotool mousemove $((x + px - 5 + i / 2)) $((y + py)); done
done
xdotool mouseup 1
keys BackSpace
save "Backspace" cleared
# The loop spans window x 450 to 550, 50 to 150 into the rectangle; the
# lasso's smoothing of the pointer's path (which a loaded machine delivers
# in other steps) may carry its edge up to 20 pixels beyond.
read -r w h xc _ <<<"$(changed outside cleared)"
((w > 80 && xc >= x0 + 30 && xc + w <= x0 + 170)) ||
  fail "Backspace cleared ${w} x ${h} pixels from $xc, not the loop's from $((x0 + 50)) to $((x0 + 150))"
quit
echo "selection test passed"
