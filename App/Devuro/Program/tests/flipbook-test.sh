#!/usr/bin/env bash
# A flipbook in the real program under an X server (run inside xvfb-run):
# opened from the command line, its frames stepped with "," and "." (which
# wrap inside the playback range) and key frames added on the next frame with
# Alt+".", then saved with Ctrl+S; the file read back holds those key frames.
# Usage: flipbook-test.sh PROGRAM FLIPBOOK-FILE-TOOL
set -euo pipefail
program=$1
tool=$2
source "$(dirname "$0")/screen-test-lib.sh"

mkdir -p "$work/pictures"
book=$work/pictures/walk.ikva
"$tool" make "$book" >/dev/null 2>&1 || fail "no flipbook made"
[ "$("$tool" read "$book" 2>/dev/null | grep '^keys')" = "keys 1 3" ] || fail "the flipbook made is not as expected"

start_program "$program" --appwidth=1280 --appheight=800 "$book"
wait_title() {
  for _ in $(seq 1 3000); do
    xwininfo -root -tree | grep -q -F "\"$1\"" && return 0
  done
  xwininfo -root -tree >&2
  fail "no window titled '$1'"
}
wait_title "walk.ikva @ 100.0 %"

# From frame 1: back wraps to frame 6, back again to 5, a key frame on 6;
# forward from 6 wraps to 1, and a key frame on 2.
xdotool key comma comma alt+period period alt+period
wait_title "walk.ikva* @ 100.0 %"
xdotool key ctrl+s
wait_title "walk.ikva @ 100.0 %"

kill -TERM "$pid"
status=0
wait "$pid" || status=$?
pid=""
status=$(exit_status "$status" "$work/log")
[ "$status" -eq 0 ] || fail "status $status after SIGTERM: $(cat "$work/log")"
read_back=$("$tool" read "$book" 2>/dev/null | grep -E '^(frames|keys)') || fail "the saved flipbook does not open"
[ "$read_back" = "$(printf 'frames 6\nkeys 1 2 3 6')" ] || fail "read back: $read_back"
echo "flipbook test passed"
