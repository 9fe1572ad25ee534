#!/usr/bin/env bash
# Panels left open at the quit, in the real program (run inside xvfb-run):
# Window > Layer Editor and Window > Color Editor show the layer pane and
# the never-moved colour editor beside the main window's right edge; after
# Ctrl+Q the next start shows both at the same frames, the pane drawn as
# before (not ticked in the menu but missing, nor the editor at the
# screen's corner).
# Usage: panels-restart-test.sh PROGRAM RESOURCES
program=$1 resources=$2
. "$(dirname "$0")/program-session.sh"

pane_shot() { import-im6.q16 -window "$pane" -depth 8 "$1"; }
pane_still() {
  pane_shot "$work/pane-a.png"
  pane_shot "$work/pane-b.png"
  same "$work/pane-a.png" "$work/pane-b.png"
}

start
await "no untitled document" title_is "Untitled @ 100.0 %"
menu Window 4
keys Return
await "Window > Layer Editor shows no layer pane" layer_pane
pane_frame=$(frame_of "$pane")
await "the layer pane does not settle" pane_still
mv "$work/pane-b.png" "$work/pane-before.png"
open_colour_editor
placed="$ex $ey $ew $eh"
focus_window
quit

start
await "the layer pane open at the quit is not shown at the next start" layer_pane
await "the layer pane comes back at $(frame_of "$pane"), not $pane_frame" eval '[ "$(frame_of "$pane")" = "$pane_frame" ]'
await "the layer pane does not settle" pane_still
same "$work/pane-before.png" "$work/pane-b.png" || fail "the layer pane is drawn otherwise after the restart"
await "the editor open at the quit is not shown at the next start" editor_shown
await "the editor comes back at $(frame_of "$editor"), not $placed" eval '[ "$(frame_of "$editor")" = "$placed" ]'
quit
echo "panels restart test passed"
