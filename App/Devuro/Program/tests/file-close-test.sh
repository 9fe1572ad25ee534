#!/usr/bin/env bash
# File > Close in the real program (run inside xvfb-run): with unsaved work it
# asks about the changes first; "Don't Save" then leaves a new empty canvas in
# the window, exactly as at the start, and the program goes on running.
# Usage: file-close-test.sh PROGRAM RESOURCES
program=$1 resources=$2
. "$(dirname "$0")/program-session.sh"

start
first_stroke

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
