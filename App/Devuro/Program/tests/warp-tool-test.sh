#!/usr/bin/env bash
# The warp tool in the real program (run inside xvfb-run): with the "Scale"
# command bound to Q in the user's hotkeys file, a 400 x 300 picture opened,
# Q, the frame's top-left corner dragged by (30, 20) and Return scale the
# layer: in the saved file the picture's corner lies where the drag ended.
# Before the drag the screen shows the corner handle's picture centred on
# each corner of the picture, and the pointer over the top-left corner swaps
# in the handle's "over" picture in the same place.  Ctrl+Z puts the picture
# back.
# Usage: warp-tool-test.sh PROGRAM RESOURCES
program=$1 resources=$2
. "$(dirname "$0")/program-session.sh"

bool_preference "$preferences" "Default save format is Tiff" true false
bind_hotkey 2050 81
mkdir -p "$work/pictures"
# A picture on a red frame, by which it is found on the screen and in the
# saved file.
convert-im6.q16 -size 400x300 xc:red -fill white -draw 'rectangle 4,4 395,295' \
  -fill navy -draw 'rectangle 30,20 140,90' "$work/pictures/plan.png"
start "$work/pictures/plan.png"
await "the picture did not open: $(title)" title_is "plan.png @ 100.0 %"
# "WIDTH HEIGHT X Y" of the red in a picture.
red_in() {
  # A black border, so that the box is never taken for the background.
  convert-im6.q16 "$1" -alpha off -fuzz 10% -fill black +opaque red -fill white -opaque red \
    -bordercolor black -border 1 -format '%@' info: | sed 's/[x+]/ /g' | awk '{ print $1, $2, $3 - 1, $4 - 1 }'
}
on_screen() { shot "$work/screen.png"; read -r w h _ <<<"$(red_in "$work/screen.png")"; [ "$w $h" = "400 300" ]; }
await "the picture does not show" on_screen
read -r _ _ px py <<<"$(red_in "$work/screen.png")"
read -r x y _ <<<"$(geometry)"

focus_window
keys q
# The corner handle's light square covers the picture's red corner.
handle_shown() {
  shot "$work/screen.png"
  convert-im6.q16 "$work/screen.png" -crop "5x5+$((px - 2))+$((py - 2))" -colorspace Gray -format '%[fx:minima]' info: |
    awk '{ exit !($1 > 0.8) }'
}
await "Q shows no handle at the picture's corner" handle_shown
# The handles' pictures as drawn, pixel for pixel where they are opaque.
check=$(dirname "$0")/warp-handles-check.py
for name in tool_handle tool_handle_over; do
  convert-im6.q16 "$resources/$name.png" -depth 8 "rgba:$work/$name.rgba"
done
# "X Y" of the picture NAME centred on the screen point X Y, or a failure.
picture_at() {
  convert-im6.q16 "$work/screen.png" -depth 8 "$work/screen.ppm"
  python3 "$check" "$work/screen.ppm" "$work/$1.rgba" 12 12 "$2" "$3"
}
corners_shown() {
  shot "$work/screen.png"
  for corner in "$px $py" "$((px + 400)) $py" "$px $((py + 300))" "$((px + 400)) $((py + 300))"; do
    picture_at tool_handle $corner || return 1
  done
}
await "the picture's corners do not show the handle's picture: $(picture_at tool_handle "$px" "$py" 2>&1)" \
  corners_shown
normal=$(picture_at tool_handle "$px" "$py")
xdotool mousemove $((x + px)) $((y + py))
hovered() { shot "$work/screen.png"; [ "$(picture_at tool_handle_over "$px" "$py")" = "$normal" ]; }
await "the pointer over the corner does not show the handle's over picture at $normal" hovered
xdotool mousemove $((x + px)) $((y + py)) mousedown 1
for i in $(seq 1 20); do
  xdotool mousemove $((x + px + 30 * i / 20)) $((y + py + 20 * i / 20))
done
xdotool mouseup 1
keys Return
await "Return leaves the title unmarked: $(title)" title_is "plan.png* @ 100.0 %"
file=$work/plan.tif
save_as "$file"
await "Save As leaves the title: $(title)" title_is "plan.tif @ 100.0 %"
convert-im6.q16 "$file[0]" "$work/warped.png"
read -r w h wx wy <<<"$(red_in "$work/warped.png")"
near() { (($1 - $2 <= 1 && $2 - $1 <= 1)); }
near "$wx" 30 && near "$wy" 20 && near "$w" 370 && near "$h" 280 ||
  fail "the warped picture lies at $wx, $wy, $w x $h, not from (30, 20) to the far corner"

keys ctrl+z
await "Undo leaves the title unmarked: $(title)" title_is "plan.tif* @ 100.0 %"
keys ctrl+s
await "Ctrl+S leaves the title marked: $(title)" title_is "plan.tif @ 100.0 %"
convert-im6.q16 "$file[0]" "$work/undone.png"
[ "$(red_in "$work/undone.png")" = "400 300 0 0" ] || fail "Undo leaves the picture at $(red_in "$work/undone.png")"
quit
echo "warp tool test passed"
