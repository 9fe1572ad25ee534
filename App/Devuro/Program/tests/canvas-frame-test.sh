#!/usr/bin/env bash
# The canvas of a real document in the program's window, read back from the
# screen (run inside xvfb-run): a picture wider than two canvas textures,
# whose every pixel names its own place, opens at 100 % and shows exactly,
# with grey beside it; a drag of the mouse paints a stroke into it, which
# shows along its path while the rest of the picture stays as it was.
# Usage: canvas-frame-test.sh PROGRAM
set -euo pipefail
program=$1
check=$(dirname "$0")/canvas-frame-check.py
work=$(mktemp -d)
trap '[ -n "${pid:-}" ] && kill -KILL "$pid" 2>/dev/null; rm -rf "$work"' EXIT
mkdir -m 700 "$work/run"
export HOME=$work/home XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data XDG_CACHE_HOME=$work/cache
export XDG_RUNTIME_DIR=$work/run IKZ_TURN_OFF_VEK=1 QT_QPA_PLATFORM=xcb
fail() { echo "FAIL: $*" >&2; exit 1; }

width=1100 height=600
mkdir -p "$work/pictures"
python3 "$check" make "$work/picture.ppm" $width $height
convert-im6.q16 "$work/picture.ppm" "$work/pictures/frame.png"

mkfifo "$work/ready"
IKZ_TEST_READY_FD=3 "$program" --appwidth=1400 --appheight=900 "$work/pictures/frame.png" 3>"$work/ready" \
  >"$work/log" 2>&1 &
pid=$!
read -r -t 60 line <"$work/ready" || fail "no first turn of the loop"

# The file opens after the loop has turned; the server is asked until then
# (each ask a round trip), for at most a minute.
title=""
for ((until = SECONDS + 60; SECONDS < until; )); do
  title=$(xwininfo -root -tree | grep '"frame.png @ 100.0 %"' || true)
  [ -n "$title" ] && break
done
[ -n "$title" ] || { xwininfo -root -tree >&2; fail "the picture did not open: $(cat "$work/log")"; }

# A window with an OpenGL canvas is composed after it is mapped: look again
# until the frame shows the picture, for at most a minute and a half (each
# look reads the whole screen), so that a failure says why before the test's
# time runs out.
screen() { import-im6.q16 -window root -depth 8 "$work/screen.ppm"; }
corner=""
for ((until = SECONDS + 90; SECONDS < until; )); do
  screen
  if corner=$(python3 "$check" shown "$work/screen.ppm" $width $height 2>"$work/why"); then
    break
  fi
  corner=""
done
[ -n "$corner" ] || fail "the opened picture is not shown: $(cat "$work/why")"
read -r x y <<<"$corner"

# A stroke across the picture, over the texture seams at 510 and 1020.
x0=100 y0=300 x1=1050 y1=340
xdotool mousemove $((x + x0)) $((y + y0)) mousedown 1
for i in $(seq 1 40); do
  xdotool mousemove $((x + x0 + (x1 - x0) * i / 40)) $((y + y0 + (y1 - y0) * i / 40))
done
xdotool mouseup 1
painted=no
for ((until = SECONDS + 90; SECONDS < until; )); do
  screen
  if python3 "$check" painted "$work/screen.ppm" $width $height $x0 $y0 $x1 $y1 >/dev/null 2>"$work/why"; then
    painted=yes
    break
  fi
done
[ "$painted" = yes ] || fail "the painted document is not shown: $(cat "$work/why")"
echo "canvas frame test passed"
