#!/usr/bin/env bash
# The pan and zoom puck over the real canvas view, read back from the screen
# (run inside xvfb-run): with the pointer 24 points below the view's centre,
# holding Space shows the puck centred in the view with the picture of the
# zone under the pointer, the rotation's, pixel for pixel, in the density of
# the screen ("@2x" under QT_SCALE_FACTOR=2).
# Usage: puck-screenshot-test.sh PROGRAM RESOURCES
set -euo pipefail
program=$1 resources=$2
check=$(dirname "$0")/puck-screenshot-check.py
scale=${QT_SCALE_FACTOR:-1}
. "$(dirname "${BASH_SOURCE[0]}")/screen-test-lib.sh"

program_beside "$program" "$resources"
picture=$resources/Puck_PanZoom_Rotate.png
[ "$scale" = 2 ] && picture=$resources/Puck_PanZoom_Rotate@2x.png
convert-im6.q16 "$picture" -depth 8 "$work/puck.ppm"
side=$(identify -format '%w' "$picture")

start_program "$work/bin/Devuro" --appwidth=1000 --appheight=700
info=$(window_line "Untitled @ 100.0 %")
id=$(echo "$info" | awk '{print $1}' | head -n1)
read -r x y w h <<<"$(xwininfo -id "$id" | awk '/Absolute upper-left X/{x=$4} /Absolute upper-left Y/{y=$4}
  /Width:/{w=$2} /Height:/{h=$2} END{print x, y, w, h}')"

# The view lies below the menu bar; look until the bar has been drawn.
screen() { import-im6.q16 -window root -depth 8 "$work/screen.ppm"; }
top=""
for ((until = SECONDS + 60; SECONDS < until; )); do
  screen
  top=$(python3 "$check" view-top "$work/screen.ppm" "$x" "$y" "$w" "$h" 2>/dev/null || true)
  [ -n "$top" ] && [ "$top" -gt $((y + 10 * scale)) ] && break
  top=""
done
[ -n "$top" ] || fail "no menu bar above the view"
# The centre of the view's client rectangle, in screen pixels (its y counted
# from the view's bottom edge, as the view counts it).
height=$((y + h - top))
cx=$((x + w / 2)) cy=$((y + h - height / 2))

# Below the centre by more than the rotation's 17 points and less than the
# inner disc's 39.
xdotool mousemove "$cx" $((cy + 24 * scale))
xdotool keydown space
corner=""
for ((until = SECONDS + 60; SECONDS < until; )); do
  screen
  if corner=$(python3 "$check" find "$work/screen.ppm" "$work/puck.ppm" 2>"$work/why"); then
    break
  fi
  corner=""
done
[ -n "$corner" ] || fail "the puck's rotation picture is not shown: $(cat "$work/why")"
read -r px py <<<"$corner"
half=$((side / 2))
# Within a pixel: the bar's last row may be a border of the view.
dx=$((px + half - cx)) dy=$((py + half - cy))
[ "${dx#-}" -le 1 ] && [ "${dy#-}" -le 1 ] ||
  fail "the puck is centred at $((px + half)), $((py + half)), the view at $cx, $cy"
echo "puck screenshot test passed at scale $scale"
