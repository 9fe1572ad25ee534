#!/usr/bin/env bash
# File > Close in the real program (run inside xvfb-run): with unsaved work it
# asks about the changes first; "Don't Save" then leaves a new empty canvas in
# the window, exactly as at the start, and the program goes on running.
# Usage: file-close-test.sh PROGRAM RESOURCES
program=$1 resources=$2
. "$(dirname "$0")/program-session.sh"

start
await "no untitled document" title_is "Untitled @ 100.0 %"
read -r x y _ <<<"$(geometry)"
xdotool mousemove $((x + 600)) $((y + 380))
canvas=600x300+250+200
settled "$work/before.png" $canvas
stroke 380 300 600 380
await "the stroke leaves the title unmarked: $(title)" title_is "Untitled* @ 100.0 %"

# File: New, New FlipBook, Open..., Close.
menu File 3
keys Return
dialog "Close asks nothing about the unsaved changes"
keys Tab space
await "the question stays after Don't Save" question_gone
focus_window
await "Close leaves the changed canvas: $(title)" title_is "Untitled @ 100.0 %"
await "the canvas after Close is not a new empty one" same_as_shot "$work/before.png" $canvas
kill -0 "$pid" || fail "Close ended the program"
quit
echo "file close test passed"
