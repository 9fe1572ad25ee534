#!/usr/bin/env bash
# The flipbook timeline in the real program (run inside xvfb-run): File >
# New FlipBook > New Empty FlipBook... docks the timeline pane under the
# canvas with its drawn buttons, and Window > Layer Editor lists the
# background stack's layer and the frame's two; the timeline's Next frame
# and Add keyframe buttons add key frames on frames 2 and 3, Ctrl+Z takes
# the last back, a
# click on the frame-count box and 20 typed replace its 15 frames, and the
# flipbook saved with Ctrl+Shift+S reads back with 20 frames and key frames
# 1 and 2.
# Usage: timeline-test.sh PROGRAM RESOURCES FLIPBOOK-FILE-TOOL
program=$1 resources=$2 tool=$3
. "$(dirname "$0")/program-session.sh"
. "$(dirname "$0")/timeline-session.sh"

start --appwidth=1280 --appheight=800
new_empty_flipbook
# Window > Layer Editor lists the background stack's layer under the
# frame's two, over the background row: three rows of 67 points and the
# background row under the 19-point title, over the 13-point bottom.
timeline=$pane
layer_pane_height_is() { layer_pane && [ "$(frame_of "$pane" | cut -d' ' -f4)" = "$1" ]; }
# Rightward the keyboard stops in the Image menu, whose first item a
# flipbook leaves enabled opens a submenu: Window is reached past Help.
focus_window
keys alt Down
keys Left
keys Left
for _ in 1 2 3 4; do keys Down; done
keys Return
await "Window > Layer Editor shows no pane of the frames' three rows" layer_pane_height_is 300
pane=$timeline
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
# The count box, clicked, is edited with its number selected: typing
# replaces it.
press "${frame_count[@]}"
await "the frame-count box does not start editing" pixel_is "${frame_count_edge[@]}" "$editing_orange"
# The click gives the pane no keyboard without a window manager.
xdotool windowfocus --sync "$pane"
xdotool type 20
keys Return
edited() { ! pixel_is "${frame_count_edge[@]}" "$editing_orange"; }
await "Return does not end the frame-count box's editing" edited
focus_window
save_and_read_back "$work/timeline.ikva" "1 2"
frames=$("$tool" read "$work/timeline.ikva" 2>/dev/null | grep '^frames')
[ "$frames" = "frames 20" ] || fail "typed 20 into the frame-count box, read back: $frames"
quit
echo "timeline test passed"
