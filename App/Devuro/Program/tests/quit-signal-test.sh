#!/usr/bin/env bash
# A quit signal with unsaved work (run inside xvfb-run): a stroke painted
# into an opened picture, then SIGTERM; the program ends by itself with
# status 0, asking nothing.  The next start restores the painting exactly, as
# unsaved work (a "*" in the title), so that Ctrl+Q asks about it.
# Usage: quit-signal-test.sh PROGRAM
set -euo pipefail
program=$1
source "$(dirname "$0")/screen-test-lib.sh"
# The title of a top-level window matching the pattern, asked of the server
# until it shows (each ask a round trip), for at most a minute.
title_like() {
  local found=""
  for ((until = SECONDS + 60; SECONDS < until; )); do
    found=$(xwininfo -root -tree | grep -oE "$1" | head -n1 || true)
    [ -n "$found" ] && break
  done
  [ -n "$found" ] || { xwininfo -root -tree >&2; fail "no window titled like $1: $(cat "$work/log")"; }
  echo "$found"
}
start() { start_program "$program" --appwidth=1400 --appheight=900 "$@"; }

width=900 height=500
mkdir -p "$work/pictures"
python3 "$frame_check" make "$work/picture.ppm" $width $height
convert-im6.q16 "$work/picture.ppm" "$work/pictures/frame.png"

start "$work/pictures/frame.png"
title_like '"frame.png @ 100.0 %"' >/dev/null
corner=$(picture_corner $width $height)
read -r x y <<<"$corner"
paint_across "$x" "$y" $width $height 100 250 850 280
title_like '"frame.png\* @ 100.0 %"' >/dev/null
# The stroke's end is drawn after its last move: the canvas counts as painted
# once two looks in a row show the same.
canvas() { screen; convert-im6.q16 "$work/screen.ppm" -crop "${width}x${height}+$x+$y" +repage "$work/$1.png"; }
canvas painted
settled=no
for ((until = SECONDS + 60; SECONDS < until; )); do
  canvas again
  if [ "$(compare-im6.q16 -metric AE "$work/painted.png" "$work/again.png" null: 2>&1 || true)" = 0 ]; then
    settled=yes
    break
  fi
  mv "$work/again.png" "$work/painted.png"
done
[ "$settled" = yes ] || fail "the painted canvas never settles"

# SIGTERM: the program ends by itself, asking nothing.  The bound only keeps
# a failure from waiting for the test's time.
kill -TERM "$pid"
for ((until = SECONDS + 60; SECONDS < until; )); do
  kill -0 "$pid" 2>/dev/null || break
  xwininfo -root >/dev/null
done
if kill -0 "$pid" 2>/dev/null; then
  xwininfo -root -tree >&2
  fail "still running after SIGTERM: $(cat "$work/log")"
fi
status=0
wait "$pid" || status=$?
pid=""
status=$(exit_status "$status" "$work/log")
[ "$status" -eq 0 ] || fail "status $status after SIGTERM: $(cat "$work/log")"

# The next start restores the painting as unsaved work.
start
restored=$(title_like '"[^"]*\* @ 100.0 %"')
same=no
for ((until = SECONDS + 90; SECONDS < until; )); do
  canvas restored
  difference=$(compare-im6.q16 -metric AE "$work/painted.png" "$work/restored.png" null: 2>&1 || true)
  if [ "$difference" = 0 ]; then
    same=yes
    break
  fi
done
[ "$same" = yes ] || fail "the restored canvas differs from the painted one in $difference pixels"

# Ctrl+Q asks about the restored work instead of quitting and losing it.
xdotool key ctrl+q
asked=no
for ((until = SECONDS + 60; SECONDS < until; )); do
  kill -0 "$pid" 2>/dev/null || fail "Ctrl+Q quit without asking about the restored work"
  if xwininfo -root -tree | grep -qE '"Brenvik Inkmoor": \("Devuro"'; then
    asked=yes
    break
  fi
done
[ "$asked" = yes ] || fail "no question after Ctrl+Q"
echo "quit signal test passed ($restored)"
