#!/usr/bin/env bash
# The brush palette in the real program, as a new user meets it (run inside
# xvfb-run): the first start shows it beside the canvas, as the stored
# picture (made by the program and looked at once, its title strip left
# out); a different one is kept as SHOT.  With a recording running, a click
# on the palette's fourth brush, a stroke, a click on its sixth and another
# stroke, then Window > Brush Library and a click on the second brush of its
# first set, then Save As, are recorded with the clicks as "ChangeBrush"
# actions of three brushes in turn.  Replayed by a clean start, the
# recording writes the same file, and Window > Brush Palette and Brush
# Library then show the brush chosen last marked, as the live windows
# showed it.  Buttons are found from the windows' frames and their 40-point
# cells.
# Usage: brush-palette-test.sh PROGRAM RESOURCES STORED SHOT
program=$1 resources=$2 stored=$3 kept=$4
# This test looks at the palette: it opens as at a first start.
brush_palette=shown
export IKZ_AUTOSAVE=-1 IKZ_AUTORESTORE_OFF=1 IKZ_DISABLE_MULTI_TOUCH=1
# The Action menu, where recordings start and stop.
export IKZ_ACTION=1
. "$(dirname "$0")/program-session.sh"

# The palette's frame: 1 point of border, a 19-point title strip, then a
# 40-point row of title buttons over the brushes, two to a row.
palette_frame() { read -r px py pw ph <<<"$(frame_of "$palette")"; }
# The centre of the palette's brush I, on the screen.
brush_at() { echo $((px + 1 + (($1 % 2) * 40) + 20)) $((py + 1 + 19 + 40 + ($1 / 2) * 40 + 20)); }
click_brush() {
  local x y
  read -r x y <<<"$(brush_at "$1")"
  xdotool mousemove "$x" "$y" click 1
}
# The palette below its title strip, whose text the fonts may draw otherwise.
palette_shot() {
  palette_frame
  import-im6.q16 -window root -crop "${pw}x$((ph - 20))+${px}+$((py + 20))" +repage -depth 8 "$work/palette.png"
}
as_stored() { palette_shot && same "$work/palette.png" "$stored"; }
# The library opens never placed, 384 x 487: a 1-point border, the 19-point
# title, the 130-point preview strip, then the first set's panel: 10 points
# of margin and its name row, then its 40-point buttons 46 apart.
library_up() {
  local id w h
  for id in $(shown_windows); do
    read -r _ _ w h <<<"$(frame_of "$id")"
    [ "$w" = 384 ] && [ "$h" = 487 ] && library=$id && return 0
  done
  return 1
}
open_library() {
  menu Window 7
  await "the Window menu does not open" question_up
  keys Return
  await "Window > Brush Library shows no brush library" library_up
  shown_windows >"$work/windows"
  read -r lx ly _ _ <<<"$(frame_of "$library")"
}
# The first panel's buttons, without its name or its menu buttons.
library_shot() {
  import-im6.q16 -window root -crop "328x46+$((lx + 1))+$((ly + 183))" +repage -depth 8 "$1"
}
save_in_panel() { # why path
  dialog "$1"
  xdotool type "$2"
  keys Return
  await "the save panel stays up" question_gone
  focus_window
}

# ---- the first start -----------------------------------------------------------
out=$work/out
mkdir -p "$out"
start
await "no untitled document" title_is "Untitled @ 100.0 %"
palette_up() { palette=$(named_window "Brush Palette") && [ -n "$palette" ]; }
await "the first start shows no brush palette" palette_up
# It comes after the main window: one of the program's windows, no question.
shown_windows >"$work/windows"
# Drawn after it maps: looked at until it shows as stored, at most a minute.
for ((until = SECONDS + 60; SECONDS < until; )); do as_stored && break; done
if ! as_stored; then
  cp "$work/palette.png" "$kept"
  fail "the palette differs from $stored in $(differ "$work/palette.png" "$stored") pixels; kept as $kept"
fi
[ "$pw" = 82 ] || fail "the palette is $pw points wide, not two 40-point columns and its border"

# ---- the recording ---------------------------------------------------------------
choose Action 0
menus_answer
click_brush 3
stroke 300 250 500 300
click_brush 5
stroke 300 400 500 450
menus_answer
# The palette marks the second choice (the pointer rests on the canvas).
palette_shot
! same "$work/palette.png" "$stored" || fail "the palette still marks the first brush"
open_library
menus_answer
library_shot "$work/library-before.png"
xdotool mousemove $((lx + 1 + 10 + 46 + 20)) $((ly + 150 + 34 + 20)) click 1
menus_answer
# The pointer away from both windows: no button shows it hovering.
xdotool mousemove 300 300
menus_answer
palette_shot
mv "$work/palette.png" "$work/chosen.png"
library_shot "$work/library-chosen.png"
! same "$work/library-before.png" "$work/library-chosen.png" || fail "the library does not mark the clicked brush"
save_as "$out/drawing.tif"
# Action, recording: Stop first; then Save Recording... once stopped.
choose Action 0
menus_answer
menu Action 2
await "the Action menu does not open" question_up
keys Return
save_in_panel "Action > Save Recording... shows no save panel" "$out/recording.xml"
menus_answer
quit
[ -s "$out/recording.xml" ] || fail "no recording saved"
# The brush of each "ChangeBrush", the integer after its "brushType" key.
brushes=$(awk '/<type>/ { change = /ChangeBrush/ } change && key { gsub(/[^0-9]/, ""); print; key = 0 }
  change && /<key>brushType<\/key>/ { key = 1 }' "$out/recording.xml")
# Opening the library chooses the brush tool's brush once more: a repeat.
brushes=$(uniq <<<"$brushes")
[ "$(echo "$brushes" | grep -c .)" = 3 ] || fail "the three clicks are not three ChangeBrush actions: $brushes"
first=$(echo "$brushes" | sed -n 1p) second=$(echo "$brushes" | sed -n 2p) third=$(echo "$brushes" | sed -n 3p)
[ "$first" != "$second" ] || fail "both palette clicks chose brush $first"
[ "$third" != "$second" ] || fail "the library click chose the palette's brush $third again"
mkdir "$work/live"
mv "$out/drawing.tif" "$work/live/"

# ---- the replay in a clean start ---------------------------------------------------
# A user of its own, so that no preference of the live run counts.  The
# strokes carry their brushes' parameters: what shows the choices is the
# palette, which marks the brush tool's brush: the one chosen last.
user=$work/replay-user
mkdir -p "$user" && mkdir -m 700 "$user/run"
export HOME=$user/home XDG_CONFIG_HOME=$user/config XDG_DATA_HOME=$user/data XDG_CACHE_HOME=$user/cache
export XDG_RUNTIME_DIR=$user/run
start --testrecording="$out/recording.xml"
await "the replay saves no drawing: $(title)" title_is "drawing.tif @ 100.0 %"
# A replay restores no windows: Window > Brush Palette, by keyboard.
if ! palette_up; then
  menu Window 6
  await "the Window menu does not open" question_up
  keys Return
fi
await "Window > Brush Palette shows no brush palette" palette_up
shown_windows >"$work/windows"
open_library
xdotool mousemove 300 300
as_chosen() { palette_shot && same "$work/palette.png" "$work/chosen.png"; }
for ((until = SECONDS + 60; SECONDS < until; )); do as_chosen && break; done
as_chosen || fail "the replayed palette marks another brush than the live one ($(differ "$work/palette.png" "$work/chosen.png") pixels)"
library_as_chosen() { library_shot "$work/library.png" && same "$work/library.png" "$work/library-chosen.png"; }
for ((until = SECONDS + 60; SECONDS < until; )); do library_as_chosen && break; done
library_as_chosen ||
  fail "the replayed library marks another brush than the live one ($(differ "$work/library.png" "$work/library-chosen.png") pixels)"
[ -s "$out/drawing.tif" ] || fail "the replay wrote no drawing"
cmp -s "$work/live/drawing.tif" "$out/drawing.tif" || fail "the replayed drawing differs from the live one"
quit
echo "brush palette test passed"
