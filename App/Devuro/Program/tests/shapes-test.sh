#!/usr/bin/env bash
# The line tool and the symmetry in the real program, tried as a new user
# would (run inside xvfb-run): with the "Line" command bound to K in the
# user's hotkeys file, K and a drag that wanders far off its way draw one
# straight line between the drag's ends, which the saved file shows; Ctrl+Z
# takes the whole line away in one step.  K again gives the brush back;
# Image > Symmetry Y shows the dashed mirror line down the canvas's middle,
# and a wavy stroke on the canvas's left half paints it and its mirror image
# about that line.
# Usage: shapes-test.sh PROGRAM RESOURCES
program=$1 resources=$2
. "$(dirname "$0")/program-session.sh"

bool_preference "$preferences" "Default save format is Tiff" true false
bind_hotkey 608 75
start
saved_canvas shapes

# K, then a drag from window (330, 300) to (450, 360) by way of two points
# far off the straight way.
focus_window
keys k
read -r x y _ <<<"$(geometry)"
xdotool mousemove $((x + 330)) $((y + 300)) mousedown 1
for p in "360 250" "390 240" "420 380" "440 390" "450 360"; do
  read -r px py <<<"$p"
  for i in 1 2 3 4 5; do xdotool mousemove $((x + px - 5 + i)) $((y + py)); done
done
xdotool mouseup 1
save "the line" line

# The box of what the line changed.
read -r w h bx by <<<"$(changed plain line)"
((w > 0)) || fail "the line changed nothing in the file"
# A straight line spans the drag's ends and the brush's width d around them,
# the same in x and in y; the wandering points lay 60 and more beyond it.
d=$((w - 120))
((d > 0 && d < 60)) || fail "the line's box is $w wide, not the drag's 120 and a brush"
(((h - 60) - d <= 3 && d - (h - 60) <= 3)) ||
  fail "the line's box is $w by $h, not the drag's 120 by 60 and the same brush width"
# Window points in the file: the drag's start is at the box's corner, half
# a brush in.
at() { echo $((bx + d / 2 + $1 - 330)) $((by + d / 2 + $2 - 300)); }
# The darkest grey about a point, 0 black to 1 white.
darkest() {
  read -r ix iy <<<"$(at "$1" "$2")"
  convert-im6.q16 "$work/line.png" -crop "5x5+$((ix - 2))+$((iy - 2))" +repage -colorspace Gray \
    -format '%[fx:minima]' info:
}
for p in "345 307" "390 330" "435 352"; do
  read -r px py <<<"$p"
  awk -v g="$(darkest "$px" "$py")" 'BEGIN { exit !(g < 0.8) }' || fail "the file is not painted on the line at $p"
done
for p in "390 240" "420 380" "440 390"; do
  read -r px py <<<"$p"
  awk -v g="$(darkest "$px" "$py")" 'BEGIN { exit !(g > 0.95) }' || fail "the file is painted off the line at $p"
done

# One Ctrl+Z takes the whole line away.
keys ctrl+z
save "Ctrl+Z" undone
same "$work/plain.png" "$work/undone.png" ||
  fail "Ctrl+Z leaves $(differ "$work/plain.png" "$work/undone.png") pixels of the line"

# K again: the brush.  Image > Symmetry Y (the items: Image Size..., Canvas
# Size..., Adjustments, Crop Tool, Rotate Left, Rotate Right, Flip Vertical,
# Mirror, Flip Layer Vertical, Mirror Layer, Symmetry X, Symmetry Y).
keys k
menu Image 11
keys Return
# Window x = image x - (bx + d/2 - 330).
width=$(identify-im6.q16 -format '%w' "$work/plain.png")
middle=$((width / 2 - (bx + d / 2 - 330)))
# The view shows the mirror line dashed down the canvas's middle (within a
# pixel or two of it), and nothing beside it.
xdotool mousemove $((x + 100)) $((y + 600))
strip() { convert-im6.q16 "$work/lines.png" -crop "$1x200+$2+150" +repage -colorspace Gray "${@:3}" info:; }
dashed() {
  shot "$work/lines.png"
  local lo dark beside
  lo=$(strip 5 $((middle - 2)) -format '%[fx:minima]')
  # The share of the strip's rows with a dark pixel: a dashed line has gaps.
  dark=$(convert-im6.q16 "$work/lines.png" -crop "5x200+$((middle - 2))+150" +repage -colorspace Gray \
    -threshold 85% -negate -scale 1x200! -threshold 1% -format '%[fx:mean]' info:)
  beside=$(strip 5 $((middle + 20)) -format '%[fx:minima]')
  awk -v lo="$lo" -v dark="$dark" -v beside="$beside" \
    'BEGIN { exit !(lo < 0.7 && dark > 0.2 && dark < 0.9 && beside > 0.9) }'
}
await "Symmetry Y shows no dashed line down the canvas's middle" dashed
# A wavy stroke on the left half.
xdotool mousemove $((x + middle - 260)) $((y + 250)) mousedown 1
for i in $(seq 0 40); do
  wave=$(((i % 8 < 4 ? i % 4 : 4 - i % 4) * 20 - 40))
  xdotool mousemove $((x + middle - 260 + i * 5)) $((y + 250 + wave))
done
xdotool mouseup 1
save "the mirrored stroke" mirrored
# What the stroke painted, white on black, and its mirror image: clearly
# (a tenth of the way to black) and faintly (a twentieth), so that a pixel
# at the edge of the paint, a level or two lighter on one side, still counts.
mask() {
  convert-im6.q16 "$work/undone.png" "$work/mirrored.png" -compose difference -composite -threshold "$1" \
    -colorspace Gray ${3:-} "$work/$2.png"
}
mask 10% painted
mask 5% faint
mask 10% flopped -flop
mask 5% faint-flopped -flop
halves() { convert-im6.q16 "$work/painted.png" -crop "$1" +repage -format '%[fx:mean*w*h]' info:; }
left=$(halves "$((width / 2))x10000+0+0") right=$(halves "$((width / 2))x10000+$((width / 2))+0")
awk -v l="$left" 'BEGIN { exit !(l > 100) }' || fail "the stroke painted $left pixels on the left half"
awk -v l="$left" -v r="$right" 'BEGIN { exit !(r > l * 0.9 && r < l * 1.1) }' ||
  fail "the stroke painted $left pixels on the left half and $right on the right"
# Each clearly painted pixel has its mirror image painted within a pixel.
outside() {
  convert-im6.q16 "$work/$1.png" \( "$work/$2.png" -morphology Dilate Square:1 -negate \) -compose Multiply \
    -composite -format '%[fx:mean*w*h]' info:
}
for pair in "painted faint-flopped" "flopped faint"; do
  read -r a b <<<"$pair"
  n=$(outside "$a" "$b")
  awk -v n="$n" 'BEGIN { exit !(n < 0.5) }' || fail "$n painted pixels have no mirror image within a pixel"
done
quit_discarding_if_asked
echo "shapes test passed"
