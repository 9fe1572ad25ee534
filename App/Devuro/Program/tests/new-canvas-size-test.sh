#!/usr/bin/env bash
# The first canvas fits the view below the menu bar (run inside xvfb-run):
# saved with Save As at once, its picture has the size of the white canvas the
# screen shows at 100 %, so no row is hidden under the window's bottom edge.
# Usage: new-canvas-size-test.sh PROGRAM
set -euo pipefail
program=$1
source "$(dirname "$0")/screen-test-lib.sh"
export IKZ_AUTOSAVE=-1 IKZ_AUTORESTORE_OFF=1 IKZ_DISABLE_MULTI_TOUCH=1
start_program "$program" --appwidth=1000 --appheight=700
window=$(wait_window '"Untitled @ 100.0 %"')
read -r x y < <(xwininfo -id "$window" | awk '/Absolute upper-left X/{x=$4} /Absolute upper-left Y/{y=$4} END{print x, y}')

# The canvas's white, in the view's rightmost column, from the window's bottom
# edge up to the menu bar, once the canvas has been composed.
rows=0
for ((until = SECONDS + 90; SECONDS < until; )); do
  screen
  rows=$(convert-im6.q16 "$work/screen.ppm" -crop "1x700+$((x + 995))+$y" -depth 8 txt:- |
    awk -F'[,:]' 'NR > 1 { white = ($0 ~ /#FFFFFF/) } NR > 1 && white { n++ } NR > 1 && !white { n = 0 } END { print n + 0 }')
  [ "$rows" -gt 600 ] && break
done
[ "$rows" -gt 600 ] || fail "the canvas is not shown ($rows white rows)"

xdotool windowfocus --sync "$window" key ctrl+shift+s
panel=$(wait_window '"Save As"')
# Shown is not yet focused: without a window manager the program gives its
# panel the keyboard a moment later, so the test gives it first.
xdotool windowfocus --sync "$panel"
xdotool type "$work/first.tif"
xdotool key Return
wait_window '"first.tif @ 100.0 %"' >/dev/null
size=$(identify-im6.q16 -format '%w %h\n' "$work/first.tif" 2>/dev/null | head -n1)
[ "$size" = "1000 $rows" ] || fail "the first canvas is $size, the view shows 1000 x $rows of it"
echo "new canvas size test passed: $size"
