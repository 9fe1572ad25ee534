#!/usr/bin/env bash
# A picture dropped on the canvas of the real program (run inside xvfb-run),
# as a file manager drops it: the canvas takes it and the picture opens.
# Usage: drop-test.sh PROGRAM RESOURCES DROP-HELPER
program=$1 resources=$2 drop=$3
. "$(dirname "$0")/program-session.sh"

mkdir -p "$work/pictures"
convert-im6.q16 -size 300x200 xc:orange "$work/pictures/dropped.png"
start
await "no untitled document" title_is "Untitled @ 100.0 %"
read -r x y w h <<<"$(geometry)"
status=0
"$drop" "$window" $((x + w / 2)) $((y + h / 2)) "$work/pictures/dropped.png" || status=$?
[ "$status" -eq 0 ] || fail "the canvas did not take the dropped picture (status $status)"
dropped_open() { [[ "$(title)" == "dropped.png @ "*" %" ]]; }
await "the dropped picture did not open: $(title)" dropped_open
quit
echo "drop test passed"
