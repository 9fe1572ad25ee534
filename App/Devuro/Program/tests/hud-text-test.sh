#!/usr/bin/env bash
# The heads-up text of the real program (run inside xvfb-run): holding Space
# over the view's centre brings up the pan and zoom puck, and dragging its
# zoom disc zooms the canvas; while the drag goes on the zoom shows as the
# style sheet's dark label 60 points below the main window's top, centred
# on it, and it goes once the button and Space are released.
# Usage: hud-text-test.sh PROGRAM RESOURCES
set -euo pipefail
program=$1 resources=$2
here=$(dirname "$0")
work=$(mktemp -d)
trap '[ -n "${pid:-}" ] && kill -KILL "$pid" 2>/dev/null; rm -rf "$work"' EXIT
mkdir -m 700 "$work/run"
export HOME=$work/home XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data XDG_CACHE_HOME=$work/cache
export XDG_RUNTIME_DIR=$work/run IKZ_TURN_OFF_VEK=1 IKZ_TEST_NOT_FIRST_RUN=1 QT_QPA_PLATFORM=xcb
fail() { echo "FAIL: $*" >&2; exit 1; }

# The program finds its style sheet and pictures in "Resources" beside it.
mkdir "$work/bin"
ln "$program" "$work/bin/Devuro" 2>/dev/null || cp "$program" "$work/bin/Devuro"
ln -s "$resources" "$work/bin/Resources"
# The zoom disc as raw RGBA: its opaque pixels are found on the screen.
zoom=$resources/Puck_PanZoom_Zoom.png
convert-im6.q16 "$zoom" -depth 8 "rgba:$work/zoom.rgba"
read -r zw zh <<<"$(identify -format '%w %h' "$zoom")"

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

screen() { import-im6.q16 -window root -depth 8 "$1"; }
top=""
for ((until = SECONDS + 60; SECONDS < until; )); do
  screen "$work/before.ppm"
  top=$(python3 "$here/puck-screenshot-check.py" view-top "$work/before.ppm" "$x" "$y" "$w" "$h" 2>/dev/null || true)
  [ -n "$top" ] && [ "$top" -gt $((y + 10)) ] && break
  top=""
done
[ -n "$top" ] || fail "no menu bar above the view"
cx=$((x + w / 2)) cy=$((top + (y + h - top) / 2))

# Just above the view's centre: the puck's zoom disc, not the rotation below.
xdotool mousemove "$cx" $((cy - 8))
xdotool keydown space
shown=""
for ((until = SECONDS + 60; SECONDS < until; )); do
  screen "$work/puck.ppm"
  shown=$(python3 "$here/artwork-screen-check.py" "$work/puck.ppm" "$work/zoom.rgba" "$zw" "$zh" 2>/dev/null || true)
  [ -n "$shown" ] && break
done
[ -n "$shown" ] || fail "the puck's zoom disc is not shown"
# The screen with the puck is the reference: by then the view is drawn.

xdotool mousedown 1
span=""
for ((step = 1, until = SECONDS + 60; SECONDS < until; step++)); do
  # A drag to the right zooms in; each turn moves on, so the view has a move.
  xdotool mousemove $((cx + 4 * (step % 20))) $((cy - 8))
  screen "$work/zoom-screen.ppm"
  span=$(python3 "$here/hud-text-check.py" "$work/puck.ppm" "$work/zoom-screen.ppm" "$x" "$y" "$w" 2>"$work/why" ||
    true)
  [ -n "$span" ] && break
done
[ -n "$span" ] || fail "no heads-up text while zooming: $(cat "$work/why")"
xdotool mouseup 1
xdotool keyup space

gone=no
for ((until = SECONDS + 60; SECONDS < until; )); do
  screen "$work/after.ppm"
  if ! python3 "$here/hud-text-check.py" "$work/puck.ppm" "$work/after.ppm" "$x" "$y" "$w" >/dev/null 2>&1; then
    gone=yes
    break
  fi
done
[ "$gone" = yes ] || fail "the heads-up text stays after the zoom ended"
echo "heads-up text test passed: the label spans x $span"
