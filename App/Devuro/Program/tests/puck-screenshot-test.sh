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
work=$(mktemp -d)
trap '[ -n "${pid:-}" ] && kill -KILL "$pid" 2>/dev/null; rm -rf "$work"' EXIT
mkdir -m 700 "$work/run"
export HOME=$work/home XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data XDG_CACHE_HOME=$work/cache
export XDG_RUNTIME_DIR=$work/run IKZ_TURN_OFF_VEK=1 IKZ_TEST_NOT_FIRST_RUN=1 QT_QPA_PLATFORM=xcb
fail() { echo "FAIL: $*" >&2; exit 1; }

# The program finds its pictures in "Resources" beside its executable: a
# link of the build's program beside a link to the placeholder artwork.
mkdir "$work/bin"
ln "$program" "$work/bin/Devuro" 2>/dev/null || cp "$program" "$work/bin/Devuro"
ln -s "$resources" "$work/bin/Resources"
picture=$resources/Puck_PanZoom_Rotate.png
[ "$scale" = 2 ] && picture=$resources/Puck_PanZoom_Rotate@2x.png
convert-im6.q16 "$picture" -depth 8 "$work/puck.ppm"
side=$(identify -format '%w' "$picture")

mkfifo "$work/ready"
IKZ_TEST_READY_FD=3 "$work/bin/Devuro" --appwidth=1000 --appheight=700 3>"$work/ready" >"$work/log" 2>&1 &
pid=$!
read -r -t 60 line <"$work/ready" || fail "no first turn of the loop"
info=""
for ((until = SECONDS + 60; SECONDS < until; )); do
  info=$(xwininfo -root -tree | grep '"Untitled @ 100.0 %"' || true)
  [ -n "$info" ] && break
done
[ -n "$info" ] || fail "no window: $(cat "$work/log")"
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
