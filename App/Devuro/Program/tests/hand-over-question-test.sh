#!/usr/bin/env bash
# A file handed over while a question is open (run inside xvfb-run): with
# unsaved work, Ctrl+Q asks about it; a second start hands a picture over
# meanwhile and ends.  Cancelled, the question goes and the handed-over
# picture opens then (asking about the work once more).
# Usage: hand-over-question-test.sh PROGRAM
set -euo pipefail
program=$1
source "$(dirname "$0")/screen-test-lib.sh"
export IKZ_AUTOSAVE=-1

# Every wait is a round trip to the X server (xwininfo), for at most a minute.
viewable() { xwininfo -id "$1" 2>/dev/null | grep -q 'IsViewable'; }
shown() { for id in $(xwininfo -root -tree | awk '/^ +0x/{print $1}'); do viewable "$id" && echo "$id"; done; true; }
wait_new() {
  local id
  for ((until = SECONDS + 60; SECONDS < until; )); do
    id=$(shown | grep -v -x -F -f <(echo "$1") | head -n1 || true)
    [ -n "$id" ] && { echo "$id"; return 0; }
  done
  fail "no new window"
}
wait_gone() {
  for ((until = SECONDS + 60; SECONDS < until; )); do
    viewable "$1" || return 0
  done
  fail "window $1 stays up"
}
title_is() {
  for ((until = SECONDS + 60; SECONDS < until; )); do
    xwininfo -root -tree | grep -qF "\"$1 @ 100.0 %\"" && return 0
  done
  xwininfo -root -tree >&2
  fail "no window titled '$1 @ 100.0 %': $(cat "$work/log")"
}

mkfifo "$work/ready"
# Its log lines as they are written: the test waits for one.
IKZ_TEST_READY_FD=3 stdbuf -oL "$program" --appwidth=800 --appheight=600 3>"$work/ready" >"$work/log" 2>&1 &
pid=$!
read -r -t 60 line <"$work/ready" || fail "no first turn of the loop"
title_is Untitled
xdotool mousemove 300 300 mousedown 1
for i in $(seq 1 10); do xdotool mousemove $((300 + 10 * i)) $((300 + 5 * i)); done
xdotool mouseup 1
title_is 'Untitled*'

plain=$(shown)
xdotool key ctrl+q
question=$(wait_new "$plain")

mkdir -p "$work/pictures"
convert-im6.q16 -size 40x30 xc:red "$work/pictures/handed.png"
"$program" "$work/pictures/handed.png" >"$work/second" 2>&1 || fail "the second start: $(cat "$work/second")"
taken=no
for ((until = SECONDS + 60; SECONDS < until; )); do
  if grep -q "Opening $work/pictures/handed.png, handed over by another start" "$work/log"; then
    taken=yes
    break
  fi
  xwininfo -root >/dev/null
done
[ "$taken" = yes ] || fail "the running program did not take the file: $(cat "$work/log")"
viewable "$question" || fail "the question went by itself"
title_is 'Untitled*'

xdotool key Escape # Cancel: the program goes on
wait_gone "$question"
kill -0 "$pid" || fail "the program ended although the quit was cancelled"
# The open asks about the unsaved work in its turn.
box=$(wait_new "$plain")
xdotool key Tab space # Don't Save
wait_gone "$box"
title_is handed.png
echo "hand-over during a question test passed"
