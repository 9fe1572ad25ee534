#!/usr/bin/env bash
# The marker-colour library as a new user meets it (run inside xvfb-run):
# Window > Tavix Library, chosen by the keyboard, opens the library; a click
# on the first "Illustration" swatch makes its marker colour the brush
# colour, and a stroke saved to a file has that colour.  At Quit the custom
# marker colours' file is written and reads as XML.
# Usage: tavix-library-test.sh PROGRAM RESOURCES
program=$1 resources=$2
. "$(dirname "$0")/program-session.sh"

library_shown() { library=$(named_window "Tavix Library") && [ -n "$library" ]; }
# The bluest pixel of the saved picture's stroke band, as "R G B".
bluest() {
  convert-im6.q16 "$1" -quiet -crop 320x80+80+340 +repage -depth 8 txt:- |
    sed -nE 's/^[^(]*\(([0-9]+),([0-9]+),([0-9]+).*/\1 \2 \3/p' |
    awk '{ d = $3 - ($1 + $2) / 2; if (d > best) { best = d; line = $0 } } END { print line }'
}

bool_preference "$preferences" "Tool Palette Visible" false true
start
await "no untitled document" title_is "Untitled @ 100.0 %"
# Window > Tavix Library: Up from the first item wraps to Default Layout,
# and once more to the library.
menu Window 0
keys Up Up Return
await "Window > Tavix Library shows no \"Tavix Library\" window" library_shown
read -r lx ly _ <<<"$(frame_of "$library")"
# Under the banner (30) and the standard group's title strip, colourless
# bar, tabs and family bar (107), the first swatch is 32 points square at 5
# from the left.
xdotool mousemove $((lx + 5 + 16)) $((ly + 30 + 107 + 16)) click 1
focus_window
stroke 100 400 360 400
await "the stroke leaves the title unmarked" title_is "Untitled* @ 100.0 %"
shown_windows >"$work/windows"
save_as "$work/marker.tif"
read -r r g b <<<"$(bluest "$work/marker.tif")"
# Frost Blue (40, 100, 220) over white with the pencil's partial cover: the
# share of red taken away takes the same share of green and blue away.
r=${r:-255}
want_g=$((255 - (255 - r) * 155 / 215)) want_b=$((255 - (255 - r) * 35 / 215))
[ "$r" -le 200 ] && [ $((g - want_g)) -ge -4 ] && [ $((g - want_g)) -le 4 ] &&
  [ $((b - want_b)) -ge -4 ] && [ $((b - want_b)) -le 4 ] ||
  fail "the stroke is \"$r $g $b\", not the marker's blue"
quit
xmllint --noout "$preferences/tavixPresets.xml" || fail "no readable tavixPresets.xml at Quit"
echo "marker library test passed"
