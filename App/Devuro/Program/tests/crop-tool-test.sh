#!/usr/bin/env bash
# The crop tool in the real program (run inside xvfb-run): a 400 x 300
# picture opened, C, a frame dragged from (50, 40) to (250, 190) and Return
# crop the canvas: while the frame is up only its part of the picture is
# left undimmed, and the file saved then is that part of the picture, 200 x
# 150.  Ctrl+Z gives the whole picture back.
# Usage: crop-tool-test.sh PROGRAM RESOURCES
program=$1 resources=$2
. "$(dirname "$0")/program-session.sh"

bool_preference "$preferences" "Default save format is Tiff" true false
mkdir -p "$work/pictures"
# A picture no two 200 x 150 windows of which are alike, on a red frame
# by which it is found on the screen.
convert-im6.q16 -size 400x300 xc:red -fill white -draw 'rectangle 4,4 395,295' \
  -fill navy -draw 'rectangle 30,20 140,90' -fill orange -draw 'circle 220,160 260,200' \
  -fill teal -draw 'polygon 300,40 380,120 320,260' "$work/pictures/plan.png"
start "$work/pictures/plan.png"
await "the picture did not open: $(title)" title_is "plan.png @ 100.0 %"
# The picture's corner on the screen: the box of its red frame.
red_box() {
  shot "$work/screen.png"
  convert-im6.q16 "$work/screen.png" -fuzz 10% -fill black +opaque red -fill white -opaque red -format '%@' info: |
    sed 's/[x+]/ /g'
}
shown() { read -r w h _ <<<"$(red_box)"; [ "$w $h" = "400 300" ]; }
await "the picture shows as $(red_box) on the screen" shown
read -r w h px py <<<"$(red_box)"
read -r x y _ <<<"$(geometry)"
settled "$work/opened.png" "400x300+$px+$py"

focus_window
keys c
xdotool mousemove $((x + px + 50)) $((y + py + 40)) mousedown 1
for i in $(seq 1 20); do
  xdotool mousemove $((x + px + 50 + 200 * i / 20)) $((y + py + 40 + 150 * i / 20))
done
xdotool mouseup 1
# The canvas outside the frame is dimmed, inside it is not: the white of the
# picture is seen within the frame only.
grey() { convert-im6.q16 "$work/screen.png" -crop "1x1+$1+$2" -colorspace Gray -format '%[fx:int(255*p)]' info:; }
dimmed() {
  shot "$work/screen.png"
  local inside outside
  inside=$(grey $((px + 150)) $((py + 115))) outside=$(grey $((px + 300)) $((py + 250)))
  ((inside > 240 && outside < 160))
}
await "the frame does not show, the canvas outside it not dimmed" dimmed
# Only the frame is left undimmed: the picture's full white lies within the
# dragged box, within a pixel or two of the frame's lines.
bright_box() {
  convert-im6.q16 "$work/screen.png" -crop "400x300+$px+$py" +repage -colorspace Gray -threshold 94% \
    -bordercolor black -border 1 -format '%@' info: | sed 's/[x+]/ /g' | awk '{ print $3 - 1, $4 - 1, $1, $2 }'
}
read -r bx by bw bh <<<"$(bright_box)"
within() { (($1 - $2 <= 2 && $2 - $1 <= 2)); }
within "$bx" 50 && within "$by" 40 && within "$bw" 200 && within "$bh" 150 ||
  fail "the undimmed part of the picture is $bw x $bh at $bx, $by, not the frame of 200 x 150 at 50, 40"
keys Return
await "Return leaves the title unmarked: $(title)" title_is "plan.png* @ 100.0 %"
file=$work/plan.tif
save_as "$file"
await "Save As leaves the title: $(title)" title_is "plan.tif @ 100.0 %"
[ "$(tiff_size "$file")" = "200 150" ] || fail "the crop is saved at $(tiff_size "$file"), not 200 150"
convert-im6.q16 "$work/pictures/plan.png" -crop 200x150+50+40 +repage -alpha off "$work/part.png"
convert-im6.q16 "$file[0]" -alpha off "$work/cropped.png"
# The shapes' smoothed edges come back within a step of rounding.
near() { compare-im6.q16 -fuzz 1% -metric AE "$1" "$2" null: 2>&1 || true; }
[ "$(near "$work/part.png" "$work/cropped.png")" = 0 ] ||
  fail "the crop holds $(near "$work/part.png" "$work/cropped.png") pixels other than the picture's part"

keys ctrl+z
await "Undo leaves the title unmarked: $(title)" title_is "plan.tif* @ 100.0 %"
keys ctrl+s
await "Ctrl+S leaves the title marked: $(title)" title_is "plan.tif @ 100.0 %"
[ "$(tiff_size "$file")" = "400 300" ] || fail "Undo leaves the canvas at $(tiff_size "$file")"
quit
echo "crop tool test passed"
