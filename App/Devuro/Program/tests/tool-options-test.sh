#!/usr/bin/env bash
# The tool options bar in the real program (run inside xvfb-run): M takes
# the selection tool, whose options bar docks centred under the tool bar; a
# click on its magic wand and a tolerance of 255 typed into its regulator
# make a click on the empty canvas select everything, so that Backspace
# clears a stroke far from the click, as the saved file shows; dragged by
# its grip, the bar comes back at that place in the next run, which the
# preference file keeps.
# Usage: tool-options-test.sh PROGRAM RESOURCES
program=$1 resources=$2
. "$(dirname "$0")/program-session.sh"

# Shown windows 44 points high: the tool bar is the widest.
bars() {
  local id x y w h
  for id in $(shown_windows); do
    read -r x y w h <<<"$(frame_of "$id")"
    [ "$h" = 44 ] && echo "$w $id"
  done | sort -n
}
find_bars() {
  local all
  all=$(bars)
  [ "$(wc -l <<<"$all")" = 2 ] || return 1
  options=$(sed -n 1p <<<"$all" | cut -d' ' -f2) tools=$(sed -n 2p <<<"$all" | cut -d' ' -f2)
  read -r ox oy ow _ <<<"$(frame_of "$options")"
  read -r tx ty tw _ <<<"$(frame_of "$tools")"
}
# Centred within the rounding of the resizes about its centre as the tool
# filled it.
under_the_tool_bar() {
  find_bars || return 1
  local off=$((ox - tx - (tw - ow) / 2))
  [ "$oy" = $((ty + 44)) ] && ((off >= -3 && off <= 3))
}
# The bars are no questions: once the one awaited shows, the windows shown
# so far are the ones a dialog is told from.
bars_known() { shown_windows >"$work/windows"; }
tool_bar_up() { [ -n "$(bars)" ]; }
# A click at points from the options bar's top-left corner.
click_bar() { xdotool mousemove --sync $((ox + $1)) $((oy + $2)) click 1; }

bool_preference "$preferences" "Default save format is Tiff" true false
start
await "no untitled document" title_is "Untitled @ 100.0 %"
await "no tool bar shows" tool_bar_up
bars_known
file=$work/wand.tif
keys ctrl+shift+s
dialog "Ctrl+Shift+S shows no save panel"
xdotool type "$file"
keys Return
await "Save As does not name the document: $(title)" title_is "wand.tif @ 100.0 %"
saved() { convert-im6.q16 "$file[0]" -alpha off "$work/$1.png" 2>/dev/null; }
marked() { [[ "$(title)" == "wand.tif* @ "*" %" ]]; }
save() {
  await "$1 leaves the title unmarked: $(title)" marked
  keys ctrl+s
  await "Ctrl+S leaves the title marked: $(title)" title_is "wand.tif @ 100.0 %"
  saved "$2"
}
saved blank
focus_window
stroke 300 300 700 320
save "the stroke" painted

keys m
await "M shows no options bar centred under the tool bar" under_the_tool_bar
bars_known
# The shapes from the left after the 18-point grip, 40 points each: the
# magic wand is the fifth; after it a 5-point separator and the regulator,
# whose number box starts 2 further and lies 11 to 32 points down.
box_x=$((18 + 5 * 40 + 5 + 2))
click_bar $((18 + 4 * 40 + 20)) 22
# While typing, the box's frame is drawn in the accent colour; until then
# (the wand's click may not have enabled the regulator yet) it is clicked.
accent_pixels() {
  import-im6.q16 -window root -crop "29x21+$((ox + box_x))+$((oy + 11))" -depth 8 txt:- |
    sed -n 's/.*srgba\?(\([0-9]*\),\([0-9]*\),\([0-9]*\).*/\1 \2 \3/p' |
    awk '$1 > 200 && $2 > 90 && $2 < 150 && $3 < 90' | wc -l
}
typing() {
  [ "$(accent_pixels)" -gt 20 ] && return 0
  click_bar $((box_x + 14)) 21
  return 1
}
await "the regulator's box does not take typing" typing
xdotool windowfocus --sync "$options"
xdotool type 255
keys Return
focus_window
stroke 900 500 900 500
keys BackSpace
save "Backspace after the wand's click" cleared
# Everything was within 255 of the click's white: the stroke went with it.
left=$(convert-im6.q16 "$work/blank.png" "$work/cleared.png" -compose difference -composite -threshold 10% \
  -format '%[fx:maxima]' info:)
[ "$left" = 0 ] || fail "the wand at the typed tolerance did not take the stroke with the canvas"

# Dragged down by its left grip, it stays where the drag left it (on a
# loaded machine the pointer's last moves may come together, so the place is
# read back once the bar is still).
start_y=$oy
grip_x=$((ox + 9)) grip_y=$((oy + 22))
xdotool mousemove --sync $grip_x $grip_y mousedown 1
for i in $(seq 1 10); do xdotool mousemove --sync $grip_x $((grip_y + 20 * i)); done
xdotool mouseup 1
moved_and_still() {
  find_bars && ((oy > start_y + 100)) || return 1
  local x=$ox y=$oy
  find_bars && [ "$ox" = "$x" ] && [ "$oy" = "$y" ]
}
await "the grip's drag does not move the options bar down" moved_and_still
moved_x=$ox moved_y=$oy
at_moved_place() { find_bars && ((ox >= moved_x - 3 && ox <= moved_x + 3 && oy >= moved_y - 3 && oy <= moved_y + 3)); }
quit_discarding_if_asked
stored=$(sed -n 's/.*name="Tool Options Panel Position" value="\([-0-9]*,[-0-9]*\)".*/\1/p' \
  "$preferences/userPreferences.xml")
[ -n "$stored" ] && [ "$stored" != "32767,32767" ] ||
  fail "the preference file keeps no place of the options bar: '$stored'"

start
await "no untitled document after the restart" title_is "Untitled @ 100.0 %"
focus_window
keys m
await "the options bar does not come back where it was left" at_moved_place
bars_known
quit_discarding_if_asked
echo "tool options test passed"
