#!/usr/bin/env bash
# The flipbook timeline in the real program (run inside xvfb-run): File >
# New FlipBook > New Empty FlipBook... docks the timeline pane under the
# canvas with its drawn buttons; the pane's Next frame and Add keyframe
# buttons add key frames on frames 2 and 3, Ctrl+Z takes the last back, and
# the flipbook saved with Ctrl+Shift+S reads back with key frames 1 and 2.
# Usage: timeline-test.sh PROGRAM RESOURCES FLIPBOOK-FILE-TOOL
program=$1 resources=$2 tool=$3
. "$(dirname "$0")/program-session.sh"

# The pane's layout, in points from its top-left corner: a rule, then under
# the first-frame and playback-start boxes the left palette's two rows of
# 40-point buttons after an 18-point grip (Add keyframe and Insert empty
# frame over Duplicate and Delete); after the middle column of 1100 - 316
# points the right palette, whose bottom row is the transport (Goto
# beginning, Previous frame, Play, Next frame, Play all).
add_keyframe=(38 44)
play=(982 84)
next_frame=(1022 84)

# Sets pane to the timeline pane once it shows: the program's window of
# 1100 x 106 points along the main window's bottom edge.
timeline_pane() {
  local id x y w h wx wy ww wh
  read -r wx wy ww wh <<<"$(geometry)"
  for id in $(shown_windows); do
    read -r x y w h <<<"$(frame_of "$id")"
    if [ "$w" = 1100 ] && [ "$h" = 106 ] && [ $((y + h)) = $((wy + wh)) ]; then
      pane=$id
      return 0
    fi
  done
  return 1
}
press() { xdotool mousemove --sync --window "$pane" "$1" "$2" click 1; }
# The flipbook's key frames, as its file says.
keys_of() { "$tool" read "$1" 2>/dev/null | grep '^keys'; }

start --appwidth=1280 --appheight=800
await "no untitled document" title_is "Untitled @ 100.0 %"
# File: New, New FlipBook (its submenu: New Empty FlipBook..., ...).
menu File 1
keys Right Return
# The new flipbook's settings, taken as offered.
await "New Empty FlipBook... asks no settings" named_window "New FlipBook Settings"
xdotool windowfocus --sync "$(named_window "New FlipBook Settings")"
keys Return
await "Return leaves the settings up" eval '! named_window "New FlipBook Settings"'
await "no timeline pane docks under the canvas" timeline_pane
# The pane stays: the save panel is the window that comes after it.
shown_windows >"$work/windows"
# Without a window manager nothing keeps a tool window above its main window.
xdotool windowraise "$pane"
# The play button shows its drawn picture: a dark glyph at its centre.
play_drawn() {
  local x y w h shade
  read -r x y w h <<<"$(frame_of "$pane")"
  shade=$(import-im6.q16 -window root -crop "1x1+$((x + play[0]))+$((y + play[1]))" -depth 8 txt:- |
    awk 'NR==2{print $3}')
  [ -n "$shade" ] && [ "$(printf '%d' "0x${shade:1:2}")" -lt 100 ]
}
await "the timeline's play button is not drawn" play_drawn

press "${next_frame[@]}"
press "${add_keyframe[@]}"
await "Add keyframe marks no change" title_is "Untitled* @ 100.0 %"
press "${next_frame[@]}"
press "${add_keyframe[@]}"
focus_window
keys ctrl+z
book=$work/timeline.ikva
keys ctrl+shift+s
dialog "Ctrl+Shift+S shows no save panel"
xdotool type "$book"
keys Return
await "the flipbook is not saved" test -s "$book"
await "no saved title" title_is "timeline.ikva @ 100.0 %"
read_back=$(keys_of "$book") || fail "the saved flipbook does not open"
[ "$read_back" = "keys 1 2" ] || fail "read back: $read_back"
quit
echo "timeline test passed"
