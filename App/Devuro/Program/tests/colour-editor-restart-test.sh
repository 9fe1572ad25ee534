#!/usr/bin/env bash
# The colour editor left open at the quit, never moved, in the real program
# (run inside xvfb-run): Window > Color Editor shows it beside the main
# window's right edge; after Ctrl+Q the next start shows it at the same
# frame, not at the screen's corner.
# Usage: colour-editor-restart-test.sh PROGRAM RESOURCES
program=$1 resources=$2
. "$(dirname "$0")/program-session.sh"

start
await "no untitled document" title_is "Untitled @ 100.0 %"
open_colour_editor
placed="$ex $ey $ew $eh"
focus_window
quit
start
await "the editor open at the quit is not shown at the next start" editor_shown
await "the editor comes back at $(frame_of "$editor"), not $placed" eval '[ "$(frame_of "$editor")" = "$placed" ]'
quit
echo "colour editor restart test passed"
