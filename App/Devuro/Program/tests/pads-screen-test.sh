#!/usr/bin/env bash
# The pads over the real canvas view, read back from the screen (run inside
# xvfb-run): the installed program opens a picture and shows the brush puck
# and the colour pad with their frames, 92 and 192 points from the
# canvas view's left edge, level and wholly inside the view, and the brush
# outline about the pointer hovering over the canvas ("Always Display Brush
# Outline" on).  The screen is kept as SCREENSHOT to be looked at.
# Usage: pads-screen-test.sh BUILD-FOLDER SCREENSHOT
set -euo pipefail
build=$1
shot=$2
check=$(dirname "$0")/pads-screen-check.py
work=$(mktemp -d)
trap '[ -n "${pid:-}" ] && kill -KILL "$pid" 2>/dev/null; rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" >/dev/null
mkdir -m 700 "$work/run"
export HOME=$work/home XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data XDG_CACHE_HOME=$work/cache
export XDG_RUNTIME_DIR=$work/run IKZ_TURN_OFF_VEK=1 IKZ_TEST_NOT_FIRST_RUN=1 QT_QPA_PLATFORM=xcb

mkdir -p "$work/pictures"
convert-im6.q16 -size 600x400 xc:white "$work/pictures/white.png"
convert-im6.q16 "$prefix/share/devuro/color_puck.png" -depth 8 "rgba:$work/frame.rgba"
convert-im6.q16 "$prefix/share/devuro/resize_brush_puck.png" -depth 8 "rgba:$work/puck.rgba"
preferences=$work/config/Brenvik/Inkmoor/8.0/Zarin
mkdir -p "$preferences"
cat >"$preferences/userPreferences.xml" <<'XML'
<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<userPreferences version="1.1">
  <bool name="Always Display Brush Outline" value="true" default="false"/>
</userPreferences>
XML

mkfifo "$work/ready"
IKZ_TEST_READY_FD=3 "$prefix/bin/Devuro" --appwidth=1000 --appheight=700 "$work/pictures/white.png" \
  3>"$work/ready" >"$work/log" 2>&1 &
pid=$!
read -r -t 60 line <"$work/ready" || fail "no first turn of the loop"
window=""
for ((until = SECONDS + 60; SECONDS < until; )); do
  window=$(xwininfo -root -tree | grep '"white.png @ 100.0 %"' || true)
  [ -n "$window" ] && break
done
[ -n "$window" ] || fail "the picture did not open: $(cat "$work/log")"
# The window's left edge on the screen, from "WxH+X+Y".
left=$(sed -E 's/.* [0-9]+x[0-9]+\+(-?[0-9]+)\+(-?[0-9]+).*/\1/' <<<"$window")

# The canvas is composed after the window is mapped: look until the pad
# shows, for at most a minute and a half.
corner=""
for ((until = SECONDS + 90; SECONDS < until; )); do
  import-im6.q16 -window root -depth 8 "$work/screen.ppm"
  if corner=$(python3 "$check" "$work/screen.ppm" "$work/frame.rgba" 95 95 2>"$work/why"); then
    break
  fi
  corner=""
done
[ -n "$corner" ] || { convert-im6.q16 "$work/screen.ppm" "$shot"; fail "the colour pad is not shown: $(cat "$work/why")"; }
read -r x y <<<"$corner"
[ $((x - left)) -eq 192 ] || fail "the colour pad is at x $((x - left)) of the window, not 192"
[ "$y" -gt 0 ] || fail "the colour pad is not inside the view (top at $y)"
corner=$(python3 "$check" "$work/screen.ppm" "$work/puck.rgba" 95 95) || fail "the brush puck is not shown"
read -r bx by <<<"$corner"
[ $((bx - left)) -eq 92 ] || fail "the brush puck is at x $((bx - left)) of the window, not 92"
[ "$by" -eq "$y" ] || fail "the brush puck's top is at $by, the colour pad's at $y"

# Hovering over the white canvas, 300 pixels right of and 250 below the
# pads' tops: the outline follows the pointer once the view has had the move.
px=$((left + 500)) py=$((y + 350))
outline=no
for ((until = SECONDS + 60; SECONDS < until; )); do
  xdotool mousemove "$px" "$py"
  import-im6.q16 -window root -depth 8 "$work/screen.ppm"
  if python3 "$check" "$work/screen.ppm" --dark-ring "$px" "$py" 2>"$work/why"; then
    outline=yes
    break
  fi
  # A move of one pixel and back, so that the view has a move to take.
  xdotool mousemove $((px + 1)) "$py"
done
convert-im6.q16 "$work/screen.ppm" "$shot"
[ "$outline" = yes ] || fail "$(cat "$work/why")"
echo "pads screen test passed"
