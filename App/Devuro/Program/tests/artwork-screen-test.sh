#!/usr/bin/env bash
# The drawn artwork in the program as ./scripts/run starts it (run inside
# xvfb-run): the build's program in place, finding its pictures in the
# resource folder beside it, shows at start-up the tool ring, the brush puck
# and the colour pad; a press on the ring's file button opens its marking
# menu; holding Space shows the navigation puck, and holding V over a stroke
# the transform puck.  Each is found on the screen pixel for pixel (every
# opaque pixel of its picture, "@2x" under QT_SCALE_FACTOR=2), and each
# screen is kept in SHOTS to be looked at.
# Usage: artwork-screen-test.sh PROGRAM SHOTS
set -euo pipefail
program=$1 shots=$2
here=$(cd "$(dirname "$0")" && pwd)
check=$here/artwork-screen-check.py
scale=${QT_SCALE_FACTOR:-1}
resources=$(dirname "$program")/Resources
work=$(mktemp -d)
trap '[ -n "${pid:-}" ] && kill -KILL "$pid" 2>/dev/null; rm -rf "$work"' EXIT
mkdir -m 700 "$work/run"
mkdir -p "$shots"
export HOME=$work/home XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data XDG_CACHE_HOME=$work/cache
export XDG_RUNTIME_DIR=$work/run IKZ_TURN_OFF_VEK=1 IKZ_TEST_NOT_FIRST_RUN=1 QT_QPA_PLATFORM=xcb
fail() { echo "FAIL: $*" >&2; exit 1; }

# A picture of the resource folder at the screen's density, as raw RGBA.
picture() {
  local name=$1 file
  file=$resources/$name.png
  [ "$scale" = 2 ] && file=$resources/$name@2x.png
  [ -f "$file" ] || fail "no $file beside the program"
  convert-im6.q16 "$file" -depth 8 "rgba:$work/$name.rgba"
  identify -format '%w %h' "$file"
}
# Looks for a minute and a half until one of the named pictures shows; prints
# the top-left corner where it does and keeps the screen as SHOTS/NAME.png.
screen_shows() {
  local shot=$1 corner size name
  shift
  for ((until = SECONDS + 90; SECONDS < until; )); do
    import-im6.q16 -window root -depth 8 "$work/screen.ppm"
    for name in "$@"; do
      size=$(picture "$name")
      # shellcheck disable=SC2086
      if corner=$(python3 "$check" "$work/screen.ppm" "$work/$name.rgba" $size 2>/dev/null); then
        convert-im6.q16 "$work/screen.ppm" "$shots/$shot-at-scale$scale.png"
        echo "$corner"
        return 0
      fi
    done
  done
  convert-im6.q16 "$work/screen.ppm" "$shots/$shot-at-scale$scale.png"
  return 1
}

# From the source folder, as ./scripts/run starts it.
cd "$here/../../../.."
mkfifo "$work/ready"
IKZ_TEST_READY_FD=3 "$program" --appwidth=1000 --appheight=700 3>"$work/ready" >"$work/log" 2>&1 &
pid=$!
read -r -t 60 line <"$work/ready" || fail "no first turn of the loop: $(cat "$work/log")"
window=""
for ((until = SECONDS + 60; SECONDS < until; )); do
  window=$(xwininfo -root -tree | grep '"Untitled @ 100.0 %"' || true)
  [ -n "$window" ] && break
done
[ -n "$window" ] || fail "no window: $(cat "$work/log")"

# Start-up: the ring (its file button, which no other button covers), the
# brush puck and the colour pad.
ring=$(screen_shows startup FileMM) || fail "no tool ring: $(cat "$work/log")"
screen_shows startup resize_brush_puck >/dev/null || fail "no brush puck"
screen_shows startup color_puck >/dev/null || fail "no colour pad"
read -r rx ry <<<"$ring"

# A press on the file button opens its marking menu, whose items show their
# commands' pictures.
xdotool mousemove $((rx + 18 * scale)) $((ry + 18 * scale))
xdotool mousedown 1
screen_shows marking-menu tool_open tool_save tool_new >/dev/null || fail "no marking menu"
xdotool mouseup 1
xdotool key Escape

# The navigation puck while Space is held, over the middle of the window.
read -r wx wy <<<"$(sed -E 's/.* [0-9]+x[0-9]+\+(-?[0-9]+)\+(-?[0-9]+).*/\1 \2/' <<<"$window" | head -n1)"
xdotool mousemove $((wx + 500 * scale)) $((wy + 380 * scale))
xdotool keydown space
screen_shows navigation-puck Puck_PanZoom_Rotate Puck_PanZoom_Zoom Puck_PanZoom_Pan >/dev/null ||
  fail "no navigation puck"
xdotool keyup space

# A stroke, then the transform puck while V is held over it.
xdotool mousemove $((wx + 400 * scale)) $((wy + 300 * scale)) mousedown 1
for step in 1 2 3 4 5; do
  xdotool mousemove $((wx + (400 + 20 * step) * scale)) $((wy + (300 + 10 * step) * scale))
done
xdotool mouseup 1
xdotool mousemove $((wx + 600 * scale)) $((wy + 400 * scale))
xdotool keydown v
screen_shows transform-puck Puck_Transform_Scale Puck_Transform_Rotate Puck_Transform_Move \
  Puck_Transform_Scale_NP >/dev/null || fail "no transform puck"
xdotool keyup v
echo "artwork screen test passed at scale $scale; screens in $shots"
