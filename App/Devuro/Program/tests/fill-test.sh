#!/usr/bin/env bash
# The fill tool in the real program (run inside xvfb-run): on the white
# untitled picture, L and a drag make a lasso loop; the "Solid Fill" command,
# bound to G in the user's hotkeys file, and a click inside the loop fill
# it: the saved file holds one colour inside the loop, fading to white at
# its soft edge, and white elsewhere.  Ctrl+Z takes the fill back as one
# step.  Then, after Deselect (bound to D), the "Linear Fill" command (bound
# to J) and a drag left to right draw a gradient that Escape takes off the
# canvas again; drawn once more, its end's handle dragged 40 pixels on and
# applied with Return, the saved row runs from the first stop's white to
# the last stop's grey at the moved end, darkening in each channel, and
# Ctrl+Z takes it back as one step.  A third gradient shows its handles: the
# bar's black dots, the stops' rings and the selected stop's delete button
# beside it at right angles to the bar, gone once it is applied; a double
# click on the middle stop brings up the colour palette centred on the
# pointer, whose libraries, switched on, show the flat colours and the
# gradients as the stored picture STORED (made by the program and looked
# at once); a different one is kept as SHOT.
# Usage: fill-test.sh PROGRAM RESOURCES STORED SHOT
program=$1 resources=$2 stored=$3 kept=$4
. "$(dirname "$0")/program-session.sh"

bool_preference "$preferences" "Default save format is Tiff" true false
bind_hotkey 689 76 684 71 508 68 685 74
start
await "no untitled document" title_is "Untitled @ 100.0 %"
file=$work/fill.tif
save_as "$file"
saved() { convert-im6.q16 "$file[0]" -alpha off "$work/$1.png" 2>/dev/null; }
saved plain
marked() { [[ "$(title)" == "fill.tif* @ "*" %" ]]; }
save() {
  await "$1 leaves the title unmarked: $(title)" marked
  keys ctrl+s
  await "Ctrl+S leaves the title marked: $(title)" title_is "fill.tif @ 100.0 %"
  saved "$2"
}
# The box of what changed between two saves: "WIDTH HEIGHT X Y".
changed() {
  convert-im6.q16 "$work/$1.png" "$work/$2.png" -compose difference -composite -threshold 10% \
    -format '%@' info: | sed 's/[x+]/ /g'
}
# A pixel of a saved picture as "R G B", 0 to 255.
pixel() {
  convert-im6.q16 "$work/$1.png" -format "%[fx:int(255*p{$2,$3}.r)] %[fx:int(255*p{$2,$3}.g)] %[fx:int(255*p{$2,$3}.b)]" info:
}

# L: the lasso; a loop of 24 steps about window point (500, 350), 80 across
# each way.
focus_window
keys l
read -r x y _ <<<"$(geometry)"
loop=(500 270 540 281 569 310 580 350 569 390 540 419 500 430 460 419 431 390 420 350 431 310 460 281)
loop+=("${loop[0]}" "${loop[1]}")
xdotool mousemove $((x + loop[0])) $((y + loop[1])) mousedown 1
# Small steps along each side, as a hand drags.
for ((i = 2; i < ${#loop[@]}; i += 2)); do
  for s in 1 2 3 4 5; do
    xdotool mousemove $((x + loop[i - 2] + (loop[i] - loop[i - 2]) * s / 5)) \
      $((y + loop[i - 1] + (loop[i + 1] - loop[i - 1]) * s / 5))
  done
done
xdotool mouseup 1

# G: the solid fill; a click inside the loop fills it.
keys g
xdotool mousemove $((x + 500)) $((y + 350)) click 1
save "the fill" filled
read -r w h fx fy <<<"$(changed plain filled)"
# On a loaded machine the selection tool may drop some of the loop's steps,
# and its smoothed outline then cuts a corner or bulges a little; the fill
# is the loop that was made, about the one the pointer went round.
((w >= 80 && w <= 180 && h >= 80 && h <= 180)) || fail "the fill changed ${w}x$h pixels, not the loop's 160 x 160"
cx=$((fx + w / 2)) cy=$((fy + h / 2))
inside=$(pixel filled "$cx" "$cy")
[ "$inside" != "255 255 255" ] || fail "the loop's inside stayed white"
for p in "$((cx - 25)) $cy" "$cx $((cy + 25))" "$((cx + 15)) $((cy - 15))"; do
  [ "$(pixel filled $p)" = "$inside" ] || fail "the loop's inside is not one colour: $(pixel filled $p) at $p, $inside at its centre"
done
for p in "$((fx - 20)) $cy" "$cx $((fy + h + 20))" "5 5"; do
  [ "$(pixel filled $p)" = "255 255 255" ] || fail "the fill reached outside the loop: $(pixel filled $p) at $p"
done
# From the centre rightwards across the loop's edge the colour only ever
# moves towards white.
last=$(pixel filled "$cx" "$cy" | awk '{print $1 + $2 + $3}')
for ((px = cx; px <= fx + w + 2; px++)); do
  sum=$(pixel filled "$px" "$cy" | awk '{print $1 + $2 + $3}')
  ((sum >= last)) || fail "the edge is not a fade to white at $px: $sum after $last"
  last=$sum
done
# The edge is soft: about the loop some pixels hold the colour weighted,
# neither the colour nor white.
weighted=$(convert-im6.q16 "$work/filled.png" -crop "$((w + 4))x$((h + 4))+$((fx - 2))+$((fy - 2))" +repage \
  -format %c histogram:info:- | awk -v c="$inside" '
    { split($0, a, "[(,)]"); v = int(a[2]) " " int(a[3]) " " int(a[4]) }
    v != c && v != "255 255 255" { n += $1 } END { print n + 0 }')
((weighted > 0)) || fail "the loop's edge has no weighted pixel"

# Ctrl+Z: the fill was one step; the loop is the selection's, not the
# picture's.
keys ctrl+z
save "undoing the fill" undone
same "$work/plain.png" "$work/undone.png" || fail "Ctrl+Z does not take the whole fill back"

# D, J: no selection, the linear fill; a drag from window x 430 to 570 at
# the loop's height draws the gradient over the white picture, which
# Escape takes off again.
keys d j
around=200x120+400+290
settled "$work/before-gradient.png" "$around"
gradient_shown() { ! same_as_shot "$work/before-gradient.png" "$around"; }
stroke 430 350 570 350
await "the drag shows no gradient" gradient_shown
keys Escape
await "Escape leaves the gradient on the canvas" same_as_shot "$work/before-gradient.png" "$around"
keys j
stroke 430 350 570 350
await "the second drag shows no gradient" gradient_shown
# The end's handle, where the drag ended, dragged 40 pixels on.
settled "$work/drawn-gradient.png" "$around"
moved() { ! same_as_shot "$work/drawn-gradient.png" "$around"; }
stroke 570 350 610 350
await "dragging the end's handle changes nothing" moved
keys Return
save "the gradient" gradient
# The saved row at the loop's height runs white (the first stop) up to
# the drag's start, then never lighter in any channel every 10 pixels (the
# blend eases about each stop), to grey (the last stop) past its moved end,
# 180 pixels on; past where the drag ended it is still darkening.
row=$(convert-im6.q16 "$work/gradient.png" -crop "x1+0+$cy" +repage -depth 8 txt:- |
  sed -n 's/^\([0-9]*\),0: (\([0-9]*\),\([0-9]*\),\([0-9]*\).*/\1 \2 \3 \4/p')
gx=$(awk '$2 != 255 || $3 != 255 || $4 != 255 { print $1; exit }' <<<"$row")
[ -n "$gx" ] || fail "the gradient's row stayed white"
at() { awk -v x="$1" '$1 == x { print $2, $3, $4 }' <<<"$row"; }
read -r lr lg lb <<<"$(at "$gx")"
for ((px = gx + 10; px <= gx + 170; px += 10)); do
  read -r r g b <<<"$(at "$px")"
  ((r <= lr && g <= lg && b <= lb)) || fail "the gradient does not darken at $px: $r $g $b after $lr $lg $lb"
  lr=$r lg=$g lb=$b
done
read -r r g b <<<"$(at $((gx + 150)))"
((r >= 135)) || fail "the gradient ends where the drag did, not at the moved handle: $r $g $b at $((gx + 150))"
read -r r g b <<<"$(at "$gx")"
read -r lr lg lb <<<"$(at $((gx + 170)))"
((lr < r && lg < g && lb < b)) || fail "the gradient's row does not darken: $lr $lg $lb after $r $g $b"
read -r r g b <<<"$(at $((gx + 200)))"
((r >= 126 && r <= 129 && g == r && b == r)) || fail "past the drag's end the grey is $r $g $b"
keys ctrl+z
save "undoing the gradient" ungradient
same "$work/plain.png" "$work/ungradient.png" || fail "Ctrl+Z does not take the whole gradient back"

# The handles of an open gradient from window x 430 to 650 (a loaded
# machine may drop the drag's last steps, which then end it sooner), found
# in a picture of the canvas about it: the middle stop selected.
bar=340x140+370+280
stroke 430 350 650 350
await "the third drag shows no gradient" gradient_shown
settled "$work/handles.png" "$bar"
convert-im6.q16 "$work/handles.png" "$work/handles.ppm"
stop=$(python3 "$(dirname "$0")/fill-handles-check.py" "$work/handles.ppm") ||
  { cp "$work/handles.png" "${kept%.png}-handles.png"; fail "the open gradient's handles, kept as ${kept%.png}-handles.png"; }
read -r sx sy <<<"$stop"

# A double click on the middle stop brings up the palette, its picker
# centred on the pointer.
read -r wx wy _ <<<"$(geometry)"
shown_windows >"$work/windows"
cx=$((wx + 370 + sx)) cy=$((wy + 280 + sy))
xdotool mousemove "$cx" "$cy" click --repeat 2 --delay 60 1
dialog "a double click on the middle stop brings up no palette"
palette=$dialog_window
read -r fx fy fw fh <<<"$(frame_of "$palette")"
[ $((fx + 75 - cx)) -ge -2 ] && [ $((fx + 75 - cx)) -le 2 ] && [ $((fy + 88 - cy)) -ge -2 ] &&
  [ $((fy + 88 - cy)) -le 2 ] || fail "the palette at $fx, $fy ($fw x $fh) is not centred on the stop at $cx, $cy"
# The library switch, at the picker's upper right: both libraries.
height_is() { [ "$(frame_of "$palette" | cut -d' ' -f4)" = "$1" ]; }
xdotool mousemove $((fx + 130)) $((fy + 33)) click 1
await "the library switch shows no libraries" height_is 350
read -r lx ly lw lh <<<"$(frame_of "$palette")"
pane_shot() { import-im6.q16 -window root -crop "${lw}x${lh}+${lx}+${ly}" +repage -depth 8 "$work/pane.png"; }
as_stored() { pane_shot && [ -f "$stored" ] && same "$work/pane.png" "$stored"; }
# Drawn after it maps: looked at until it shows as stored, at most a minute.
for ((until = SECONDS + 60; SECONDS < until; )); do as_stored && break; done
if ! as_stored; then
  cp "$work/pane.png" "$kept"
  fail "the palette's libraries differ from $stored in $(differ "$work/pane.png" "$stored") pixels; kept as $kept"
fi
# Away from the palette, which fades and closes; Return applies the
# gradient, and its handles go.
palette_gone() { ! xwininfo -id "$palette" 2>/dev/null | grep -q IsViewable; }
xdotool mousemove $((wx + 900)) $((wy + 600))
await "the palette stays after the pointer left it" palette_gone
focus_window
keys Return
handles_gone() {
  shot "$work/applied.png" "$bar" && convert-im6.q16 "$work/applied.png" "$work/applied.ppm" &&
    python3 "$(dirname "$0")/fill-handles-check.py" "$work/applied.ppm" --gone "$sx" "$sy" 2>/dev/null
}
await "the handles stay after Return" handles_gone
quit_discarding_if_asked
echo "fill test passed"
