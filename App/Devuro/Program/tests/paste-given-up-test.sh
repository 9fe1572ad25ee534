#!/usr/bin/env bash
# A paste given up in the real program (run inside xvfb-run): after a
# stroke, Ctrl+A, Ctrl+C, Ctrl+V, Escape and a second stroke, three Ctrl+Z
# take back the second stroke, the selection and the first stroke: the
# canvas is exactly as before, the title unmarked, and the engine's log
# holds no broken image chain.
# Usage: paste-given-up-test.sh PROGRAM RESOURCES
program=$1 resources=$2
. "$(dirname "$0")/program-session.sh"

start
first_stroke
# Away from the canvas's edge, where the selection's outline runs.
area=300x220+350+180
keys ctrl+a ctrl+c
shown_windows >"$work/windows"
keys ctrl+v
# The paste takes up the transform tool, whose options bar shows.
await "Ctrl+V shows no options bar" question_up
keys Escape
await "Escape leaves the paste's options bar up" question_gone
settled "$work/given-up.png" $area
stroke 380 220 600 220
await "the second stroke does not show" eval '! same_as_shot "$work/given-up.png" $area'

keys ctrl+z ctrl+z ctrl+z
await "three Ctrl+Z leave the title marked: $(title)" title_is "Untitled @ 100.0 %"
await "three Ctrl+Z do not show the canvas as before the first stroke" same_as_shot "$work/before.png" $canvas
quit
! grep -q "Broken ilImage Chain" "$work/log" || fail "the engine found a broken image chain"
echo "paste given up test passed"
