#!/usr/bin/env bash
# Undo and redo of a stroke in the real program (run inside xvfb-run): after
# a stroke the title marks unsaved changes; Ctrl+Z shows the canvas exactly as
# before the stroke and the mark goes; Ctrl+Shift+Z shows the stroke again,
# exactly, with the mark.
# Usage: undo-redo-test.sh PROGRAM RESOURCES
program=$1 resources=$2
. "$(dirname "$0")/program-session.sh"

start
await "no untitled document" title_is "Untitled @ 100.0 %"
# The pointer rests where the stroke ends for every shot; the shots hold the
# canvas about the stroke, away from the tool ring (whose undo and redo
# buttons follow the history) and the pads.
read -r x y _ <<<"$(geometry)"
xdotool mousemove $((x + 600)) $((y + 380))
canvas=600x300+250+200
settled "$work/before.png" $canvas
stroke 380 300 600 380
await "the stroke leaves the title unmarked: $(title)" title_is "Untitled* @ 100.0 %"
settled "$work/painted.png" $canvas
same "$work/before.png" "$work/painted.png" && fail "the stroke does not show"

keys ctrl+z
await "Ctrl+Z leaves the title as it was: $(title)" title_is "Untitled @ 100.0 %"
await "the canvas after Ctrl+Z is not as before the stroke" same_as_shot "$work/before.png" $canvas

keys ctrl+shift+z
await "Ctrl+Shift+Z leaves the title unmarked: $(title)" title_is "Untitled* @ 100.0 %"
await "the canvas after Ctrl+Shift+Z is not as after the stroke" same_as_shot "$work/painted.png" $canvas
quit_discarding
echo "undo and redo test passed"
