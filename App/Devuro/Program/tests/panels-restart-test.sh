#!/usr/bin/env bash
# Panels left open at the quit, in the real program (run inside xvfb-run):
# Window > Layer Editor, Window > Color Editor and Window > Tavix Library
# show the layer pane, the never-moved colour editor beside the main
# window's right edge and the marker-colour library; the pane, docked at the
# main window's right, is dragged off its dock and back onto it, where it
# docks again.  After Ctrl+Q the next start shows all three at the same
# frames, the pane stored as docked and the pane and the library drawn as
# before (not ticked in the menu but missing, nor the editor at the screen's
# corner, nor the library plain).
# Usage: panels-restart-test.sh PROGRAM RESOURCES
program=$1 resources=$2
. "$(dirname "$0")/program-session.sh"

# Two shots of the window ID in a row agree: $work/ID-b.png.
still() {
  import-im6.q16 -window "$1" -depth 8 "$work/$1-a.png"
  import-im6.q16 -window "$1" -depth 8 "$work/$1-b.png"
  same "$work/$1-a.png" "$work/$1-b.png"
}
pane_still() { still "$pane"; }
# The rows' names are masked: the platform's text is drawn with other
# glyph spacing after a restart.
masked() { mogrify-im6.q16 -fill black -draw "rectangle 30,126 199,150" -draw "rectangle 30,174 199,198" "$1"; }
library_shown() { library=$(named_window "Tavix Library") && [ -n "$library" ]; }
library_still() { still "$library"; }
# A drag from (X, Y) on the screen by (DX, DY), in small steps, each one
# taken by the server before the next.
drag() { # x y dx dy
  local i
  xdotool mousemove --sync "$1" "$2" mousedown 1
  for i in $(seq 1 10); do xdotool mousemove --sync $(($1 + $3 * i / 10)) $(($2 + $4 * i / 10)); done
  xdotool mouseup 1
}
pane_at() { [ "$(frame_of "$pane")" = "$1" ]; }
file=$preferences/userPreferences.xml
stored() { xmllint --nonet --xpath "string(//*[@name='$1']/@value)" "$file"; }

start
await "no untitled document" title_is "Untitled @ 100.0 %"
menu Window 4
keys Return
await "Window > Layer Editor shows no layer pane" layer_pane
pane_frame=$(frame_of "$pane")
# By its title (the pane's top 19 points) off its dock, and back.
read -r px py pw ph <<<"$pane_frame"
drag $((px + 100)) $((py + 8)) 400 100
floated="$((px + 400)) $((py + 100)) $pw $ph"
await "the drag off its dock leaves the layer pane at $(frame_of "$pane"), not $floated" pane_at "$floated"
drag $((px + 500)) $((py + 108)) -400 -100
await "the drag back leaves the layer pane at $(frame_of "$pane"), not docked at $pane_frame" pane_at "$pane_frame"
open_colour_editor
placed="$ex $ey $ew $eh"
# Up from the first item wraps to Default Layout, and once more to the
# library.
menu Window 0
keys Up Up Return
await "Window > Tavix Library shows no \"Tavix Library\" window" library_shown
library_frame=$(frame_of "$library")
# The library and the pane it overlaps (which stays shown) are shot while
# the main window has the keyboard, as they are after the restart.
focus_window
await "the library does not settle" library_still
mv "$work/$library-b.png" "$work/library-before.png"
await "the layer pane does not settle" pane_still
mv "$work/$pane-b.png" "$work/pane-before.png"
quit
[ "$(stored "Layers Editor Dock Position")" = 8 ] ||
  fail "the layer pane docked back is stored at dock position '$(stored "Layers Editor Dock Position")', not 8"

start
await "the layer pane open at the quit is not shown at the next start" layer_pane
focus_window
await "the layer pane comes back at $(frame_of "$pane"), not $pane_frame" eval '[ "$(frame_of "$pane")" = "$pane_frame" ]'
masked "$work/pane-before.png"
# A loaded machine may show a pane still being drawn, for two shots alike:
# the sign is the pane drawn as it was before the quit.
pane_as_before() { still "$pane" && masked "$work/$pane-b.png" && same "$work/pane-before.png" "$work/$pane-b.png"; }
await "the layer pane is drawn otherwise after the restart" pane_as_before
await "the library open at the quit is not shown at the next start" library_shown
[ "$(frame_of "$library")" = "$library_frame" ] || fail "the library comes back at $(frame_of "$library"), not $library_frame"
library_as_before() { library_still && same "$work/library-before.png" "$work/$library-b.png"; }
await "the library is drawn otherwise after the restart" library_as_before
await "the editor open at the quit is not shown at the next start" editor_shown
await "the editor comes back at $(frame_of "$editor"), not $placed" eval '[ "$(frame_of "$editor")" = "$placed" ]'
quit
echo "panels restart test passed"
