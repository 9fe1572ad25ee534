#!/usr/bin/env bash
# The brush puck resizes the brush in the real program (run inside
# xvfb-run): a line painted across a white picture, a drag to the right on
# the brush puck, and the next line is wider; after a quit the user's brush
# library holds the new size and, started again, the program paints as wide.
# Usage: brush-resize-test.sh PROGRAM RESOURCES
set -euo pipefail
program=$1 resources=$2
here=$(dirname "$0")
source "$here/screen-test-lib.sh"
check=$here/brush-line-check.py
hide_tool_bar
# A quit by signal keeps no copy to restore at the next start.
export IKZ_AUTOSAVE=-1 IKZ_AUTORESTORE_OFF=1
program_beside "$program" "$resources"
prefs=$XDG_CONFIG_HOME/Brenvik/Inkmoor/8.0/Zarin
mkdir -p "$work/pictures"
convert-im6.q16 -size 600x400 xc:white "$work/pictures/white.png"
convert-im6.q16 "$resources/resize_brush_puck.png" -depth 8 "rgba:$work/puck.rgba"
read -r pw ph <<<"$(identify -format '%w %h' "$resources/resize_brush_puck.png")"

# The picture's corner once the canvas is composed.
open_picture() {
  start_program "$work/bin/Devuro" --appwidth=1000 --appheight=700 "$work/pictures/white.png"
  window_line "white.png @ 100.0 %" >/dev/null
  corner=""
  for ((until = SECONDS + 90; SECONDS < until; )); do
    screen
    corner=$(python3 "$check" corner "$work/screen.ppm" 600 400 2>"$work/why") && break
    corner=""
  done
  [ -n "$corner" ] || fail "the picture is not shown: $(cat "$work/why")"
  read -r cx cy <<<"$corner"
}
# A line across the picture at row ROW; prints its width once the screen
# shows the same width twice.
line_at() { # row
  local y=$((cy + $1)) i last="" now=""
  xdotool mousemove $((cx + 100)) "$y" mousedown 1
  for i in $(seq 1 40); do xdotool mousemove $((cx + 100 + 10 * i)) "$y"; done
  xdotool mouseup 1
  for ((until = SECONDS + 90; SECONDS < until; )); do
    screen
    now=$(python3 "$check" width "$work/screen.ppm" $((cx + 250)) $((cx + 350)) "$y" 2>"$work/why" || true)
    [ -n "$now" ] && [ "$now" = "$last" ] && { echo "$now"; return 0; }
    last=$now
  done
  fail "the line at row $1 is not shown: $(cat "$work/why")"
}
quit_program() {
  kill -TERM "$pid"
  local status=0
  wait "$pid" || status=$?
  pid=""
  status=$(exit_status "$status" "$work/log")
  [ "$status" -eq 0 ] || fail "status $status after SIGTERM: $(cat "$work/log")"
}

open_picture
before=$(line_at 80)
# The puck sits over the view's top left.
screen
puck=$(python3 "$here/pads-screen-check.py" "$work/screen.ppm" "$work/puck.rgba" "$pw" "$ph") ||
  fail "the brush puck is not shown"
read -r bx by <<<"$puck"
px=$((bx + pw / 2)) py=$((by + ph / 2))
xdotool mousemove "$px" "$py" mousedown 1
for i in $(seq 1 60); do xdotool mousemove $((px + 10 * i)) "$py"; done
xdotool mouseup 1
after=$(line_at 200)
[ "$after" -ge $((before + 2)) ] || fail "the line after the resize is $after wide, before it $before"
quit_program
radius=$(sqlite3 "$prefs/UserBrushes_v100.sqlite3" "SELECT maximumRadius FROM Brush WHERE id = 'Pencil'")
python3 -c "import sys; sys.exit(0 if float('${radius:-0}') > 2.6 else 1)" ||
  fail "the user library holds the pencil's radius '$radius'"

open_picture
again=$(line_at 80)
[ $((again - after)) -le 1 ] && [ $((after - again)) -le 1 ] ||
  fail "started again the line is $again wide, before the quit $after"
quit_program
echo "brush resize test passed: lines $before, $after and $again wide, radius $radius"
