#!/usr/bin/env bash
# The layer list longer than its pane, in the real program (run inside
# xvfb-run): with a stroke on the canvas's first layer and twelve layers
# added above it, Window > Layer Editor shows the top rows; the scroll bar's
# slider dragged down shows the bottom ones, and a click on the first
# layer's eye, which was out of view, hides its stroke in the saved picture.
# Then the background row's well opens the colour palette, whose fourth flat
# colour becomes the canvas's background.
# Usage: layer-scroll-test.sh PROGRAM RESOURCES
program=$1 resources=$2
. "$(dirname "$0")/program-session.sh"

pane_height_is() { layer_pane && [ "$(frame_of "$pane" | cut -d' ' -f4)" = "$1" ]; }
# The value of the screen's pixel at (X, Y) of the main window, as "R G B".
pixel() {
  local x y
  read -r x y _ <<<"$(geometry)"
  import-im6.q16 -window root -crop "1x1+$((x + $1))+$((y + $2))" +repage -depth 8 txt:- |
    sed -nE '2s/^[^(]*\(([0-9]+),([0-9]+),([0-9]+).*/\1 \2 \3/p'
}
pixel_is() { [ "$(pixel "$1" "$2")" = "$3" ]; }
palette_gone() { ! xwininfo -id "$palette" 2>/dev/null | grep -q IsViewable; }

bool_preference "$preferences" "Default save format is Tiff" true false
start
await "no untitled document" title_is "Untitled @ 100.0 %"
stroke 380 300 600 380
await "the stroke leaves the title unmarked: $(title)" titled "Untitled*"
for _ in $(seq 12); do keys ctrl+l; done

menu Window 4
keys Return
# Fourteen rows of 67 points (the layers and the background row) and the
# footer need more than the 820 points the pane may take.
await "Window > Layer Editor shows no pane 820 points high" pane_height_is 820
read -r pane_x pane_y _ pane_h <<<"$(frame_of "$pane")"
shown_windows >"$work/windows"

# The slider stands at the top of the bar at the pane's right edge, under
# the 19-point title and the 67-point footer: dragged down, it shows the
# bottom of the list.
bar_x=$((pane_x + 189)) slider_y=$((pane_y + 19 + 67 + 20))
xdotool mousemove --sync "$bar_x" "$slider_y" mousedown 1
for step in 1 2 3 4 5 6 7 8; do
  xdotool mousemove --sync "$bar_x" $((slider_y + step * 60))
done
xdotool mouseup 1

# The list's bottom edge lies 13 points above the pane's; the background
# row fills its lowest 67 points, the first layer's row the 67 above, with
# its eye 12 points below that row's top and 16 from the pane's left.
list_bottom=$((pane_y + pane_h - 13))
xdotool mousemove --sync $((pane_x + 16)) $((list_bottom - 122)) click 1
save_as "$work/hidden.tif"
hidden=$(darkest_saved "$work/hidden.tif")
awk -v d="$hidden" 'BEGIN { exit !(d > 0.9) }' || fail "the scrolled-to eye leaves the stroke in the saved picture: $hidden"

# The background row's well, 42 points wide, 57 from the row's right edge.
await "the canvas is not white before the palette: $(pixel 480 200)" pixel_is 480 200 "255 255 255"
shown_windows >"$work/windows"
xdotool mousemove --sync $((pane_x + 143)) $((list_bottom - 34)) click 1
dialog "a press on the background row's well opens no palette"
palette=$dialog_window
read -r fx fy _ <<<"$(frame_of "$palette")"
# The library switch at the picker's upper right shows the flat colours,
# above or below the picker as the screen has room; the fourth, grey 148,
# is found on the screen by its colour.
xdotool mousemove --sync $((fx + 130)) $((fy + 33)) click 1
height_is() { [ "$(frame_of "$palette" | cut -d' ' -f4)" = "$1" ]; }
await "the library switch shows no flat colours" height_is 350
grey_chip() {
  local lx ly lw lh
  read -r lx ly lw lh <<<"$(frame_of "$palette")"
  chip=$(import-im6.q16 -window root -crop "${lw}x${lh}+${lx}+${ly}" +repage -depth 8 txt:- |
    awk -v x0="$lx" -v y0="$ly" -F'[,: ]+' '/\(148,148,148/ { sx += $1; sy += $2; n++ }
      END { if (n > 200) printf "%d %d", x0 + sx / n, y0 + sy / n; else exit 1 }')
}
await "the palette shows no grey 148 among its flat colours" grey_chip
read -r chip_x chip_y <<<"$chip"
xdotool mousemove --sync "$chip_x" "$chip_y" click 1
read -r wx wy _ <<<"$(geometry)"
xdotool mousemove $((wx + 480)) $((wy + 200))
await "the palette stays after the pointer left it" palette_gone
await "the canvas does not show the fourth colour as its background: $(pixel 480 200)" \
  pixel_is 480 200 "148 148 148"
quit_discarding_if_asked
echo "layer scroll test passed"
