#!/usr/bin/env bash
# The canvas of a real document in the program's window, read back from the
# screen (run inside xvfb-run): a picture wider than two canvas textures,
# whose every pixel names its own place, opens at 100 % and shows exactly,
# with grey beside it; a drag of the mouse paints a stroke into it, which
# shows along its path while the rest of the picture stays as it was.
# Usage: canvas-frame-test.sh PROGRAM
set -euo pipefail
program=$1
source "$(dirname "$0")/screen-test-lib.sh"

width=1100 height=600
mkdir -p "$work/pictures"
python3 "$frame_check" make "$work/picture.ppm" $width $height
convert-im6.q16 "$work/picture.ppm" "$work/pictures/frame.png"

start_program "$program" --appwidth=1400 --appheight=900 "$work/pictures/frame.png"

# The file opens after the loop has turned; the server is asked until then
# (each ask a round trip), for at most a minute.
title=""
for ((until = SECONDS + 60; SECONDS < until; )); do
  title=$(xwininfo -root -tree | grep '"frame.png @ 100.0 %"' || true)
  [ -n "$title" ] && break
done
[ -n "$title" ] || { xwininfo -root -tree >&2; fail "the picture did not open: $(cat "$work/log")"; }

corner=$(picture_corner $width $height)
read -r x y <<<"$corner"
# A stroke across the picture, over the texture seams at 510 and 1020.
paint_across "$x" "$y" $width $height 100 300 1050 340
echo "canvas frame test passed"
