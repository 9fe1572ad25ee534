#!/usr/bin/env bash
# Undo and redo of a stroke in the real program (run inside xvfb-run): after
# a stroke the title marks unsaved changes; Ctrl+Z shows the canvas exactly as
# before the stroke and the mark goes; Ctrl+Shift+Z shows the stroke again,
# exactly, with the mark.
# Usage: undo-redo-test.sh PROGRAM RESOURCES
program=$1 resources=$2
. "$(dirname "$0")/program-session.sh"

start
first_stroke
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
