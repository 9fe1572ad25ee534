#!/usr/bin/env bash
# A replay starts on the canvas its recording started on (run inside
# xvfb-run): a recording that names a 640 x 480 canvas, replayed by a fresh
# start without a size given, saves a 640 x 480 picture; a size given on the
# command line wins.
# Usage: replay-canvas-test.sh PROGRAM
set -euo pipefail
program=$1
source "$(dirname "$0")/screen-test-lib.sh"

cat >"$work/recording.xml" <<'XML'
<?xml version="1.0" encoding="UTF-8"?>
<recording version="1.2">
<duration>0</duration>
<canvasWidth>640</canvasWidth>
<canvasHeight>480</canvasHeight>
<actions>
</actions>
</recording>
XML
replay() { # picture arguments...
  local status=0
  timeout 120 "$program" --testrecording="$work/recording.xml" --testsaveimage="$work/$1" "${@:2}" \
    >"$work/replay.log" 2>&1 || status=$?
  status=$(exit_status "$status" "$work/replay.log")
  [ "$status" -eq 0 ] || fail "the replay ended with status $status: $(cat "$work/replay.log")"
  identify-im6.q16 -format '%wx%h' "$work/$1"
}
size=$(replay recorded.png)
[ "$size" = 640x480 ] || fail "the replay saved a $size picture, not the recording's 640x480"
size=$(replay given.png --canvasx=320 --canvasy=200)
[ "$size" = 320x200 ] || fail "the replay saved a $size picture, not the given 320x200"
echo "replay canvas test passed"
