#!/usr/bin/env bash
# The brush properties window as a painter meets it (run inside xvfb-run):
# left open at the last quit, on its Advanced tab, it opens with the next
# start, never placed, 304 x 700 at the main window's top left + (500, 100),
# over the main window.  With the paintbrush (its hotkey) its sections show
# as the stored picture, made by the program and looked at once, with the
# text masked; a different one is kept as SHOT.  A drag of the radius slider
# makes the next stroke of the saved picture wider, and the brush library
# keeps the new radius.
# Usage: brush-properties-test.sh PROGRAM RESOURCES STORED SHOT
program=$1 resources=$2 stored=$3 kept=$4
. "$(dirname "$0")/program-session.sh"

editor_shown() { editor=$(named_window "Brush Properties") && [ -n "$editor" ]; }
# The user's library holds a brush once it was changed.
library_radius() {
  sqlite3 "$preferences/UserBrushes_v100.sqlite3" "SELECT maximumRadius FROM Brush WHERE id = 'Paintbrush'" \
    2>/dev/null || true
}
# The height of the box where two saved composites differ.
height_of() { changed "$1" "$2" | awk '{ print $2 }'; }

# The tool bar and the pads stay closed; the paintbrush has the key K.
mkdir -p "$preferences"
cat >"$preferences/userPreferences.xml" <<XML
<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<userPreferences version="1.1">
  <bool name="Tool Palette Visible" value="false" default="true"/>
  <bool name="QBrush Editor Visible" value="true" default="false"/>
  <string name="QBrush Editor Active Tab Name" value="advanced" default=""/>
</userPreferences>
XML
bind_hotkey 509 75
start
await "no untitled document" title_is "Untitled @ 100.0 %"
await "the restored layout shows no brush properties" editor_shown
read -r wx wy _ <<<"$(geometry)"
placed="$((wx + 500)) $((wy + 100)) 304 700"
await "the never-placed window is at $(frame_of "$editor"), not $placed" eval '[ "$(frame_of "$editor")" = "$placed" ]'
read -r ex ey _ <<<"$placed"
# Over the main window: xwininfo lists the top first.
over_main() {
  xwininfo -root -children | grep -m1 -oE "^ +0x[0-9a-f]+ \"(Brush Properties|[^\"]* @ [^\"]*)\"" | grep -q "Brush Properties"
}
await "the brush properties lie under the main window" over_main

focus_window
keys k
# The text is the platform's font: the title, the name and type, the tab bar,
# the section titles, the rows' names and numbers and the buttons are masked.
masks=(0,0,303,20 46,85,303,143 0,145,303,179 32,179,303,195 0,200,303,221 226,195,303,660 32,252,303,268
  32,626,303,642 0,662,303,688)
for handle in 305 365 425 485 545 605 679; do masks+=("0,$((handle - 28)),239,$((handle - 10))"); done
masked() {
  local args=() m
  for m in "${masks[@]}"; do
    IFS=, read -r x0 y0 x1 y1 <<<"$m"
    args+=(-draw "rectangle $x0,$y0 $x1,$y1")
  done
  convert-im6.q16 "$1" -fill magenta "${args[@]}" "$2"
}
editor_shot() {
  import-im6.q16 -window root -crop "304x700+$ex+$ey" +repage -depth 8 "$work/editor-raw.png"
  masked "$work/editor-raw.png" "$work/editor.png"
}
as_stored() { editor_shot && same "$work/editor.png" "$stored"; }
for ((until = SECONDS + 60; SECONDS < until; )); do as_stored && break; done
if ! as_stored; then
  cp "$work/editor.png" "$kept"
  fail "the brush properties differ from $stored in $(differ "$work/editor.png" "$stored") pixels; kept as $kept"
fi

# A stroke with the paintbrush as it is, saved.
shown_windows >"$work/windows"
saved_canvas brush
stroke 100 250 400 250
save "the first stroke" one
before=$(height_of plain one)
radius=$(library_radius)

# The radius slider's handle, dragged 100 points right and let go.
xdotool mousemove $((ex + 69)) $((ey + 305)) mousedown 1
for i in $(seq 1 10); do xdotool mousemove $((ex + 69 + 10 * i)) $((ey + 305)); done
xdotool mouseup 1
radius_changed() { [ "$(library_radius)" != "$radius" ]; }
await "the brush library keeps the radius $radius" radius_changed
focus_window
stroke 100 450 400 450
save "the second stroke" two
after=$(height_of one two)
[ "${after:-0}" -ge $((before + 4)) ] || fail "the stroke after the drag is ${after:-no} high, before it $before"
quit
echo "brush properties test passed: strokes $before and $after high, the library radius ${radius:-none} then $(library_radius)"
