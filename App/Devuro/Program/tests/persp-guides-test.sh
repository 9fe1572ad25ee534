#!/usr/bin/env bash
# The perspective guides in the program, tried as a new user would (run
# inside xvfb-run): a new canvas saved as a layered TIFF, P turns the guides
# on in their two-point mode with the horizon across the middle and dashed
# cursor guides about the hovering pen, a drag from
# the horizon about 10 degrees off it paints a straight stroke along the
# horizon, and the saved file holds the stroke and the vanishing points;
# Ctrl+Z takes the stroke away again.
# Usage: persp-guides-test.sh PROGRAM RESOURCES
set -euo pipefail
program=$1
resources=$2
check=$(dirname "$0")/persp-guides-check.py
source "$(dirname "$0")/program-session.sh"
export IKZ_AUTOSAVE=-1 IKZ_AUTORESTORE_OFF=1

app_width=1200 app_height=800
start
saved_canvas guides
read -r width height <<<"$(tiff_size "$file")"
focus_window
keys p

# The horizon shows through the middle of the canvas once the guides are on.
horizon_shown() { shot "$work/screen.ppm" && python3 "$check" horizon "$work/screen.ppm" >"$work/row"; }
await "P shows no horizon: $(python3 "$check" horizon "$work/screen.ppm" 2>&1 || true)" horizon_shown
row=$(cat "$work/row")

# The hovering pen shows dashed cursor guides, one of them upright, 100
# pixels long.
read -r wx wy window_width _ <<<"$(geometry)"
hx=$((window_width / 2)) hy=$((row - 120))
xdotool mousemove $((wx + hx)) $((wy + hy))
guides_shown() { shot "$work/screen.ppm" && python3 "$check" guides "$work/screen.ppm" $hx $hy; }
await "no cursor guides about the pen: $(python3 "$check" guides "$work/screen.ppm" $hx $hy 2>&1 || true)" guides_shown

# From the horizon, right and a little down (about 10 degrees off it).
x0=$((window_width / 2 - 200))
stroke $x0 "$row" $((x0 + 400)) $((row + 70))
save "the stroke" painted
python3 "$check" stroke "$work/painted.png" $((height / 2)) || fail "the stroke does not follow the horizon"
python3 "$check" text "$file" "$width" "$height" || fail "the saved file lost the vanishing points"

keys ctrl+z
save "Ctrl+Z" undone
same "$work/undone.png" "$work/plain.png" || fail "Ctrl+Z leaves the stroke"
quit
echo "perspective guides test passed"
