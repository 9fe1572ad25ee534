#!/usr/bin/env bash
# A key frame moved in the timeline's frame strip of the real program (run
# inside xvfb-run): a new flipbook's 15 frames all show in the strip, the
# range bar's thumb over the whole track; the pane's buttons add key frames on
# frames 2 and 3, frame 2 gets a stroke, and frame 3's thumbnail is dragged
# to the left quarter of frame 2's cell, before it: the moved, empty key
# frame shows on frame 2.  Ctrl+Z takes the move back: clicking the cells
# shows the stroke on frame 2 and an empty frame 3 again, and the flipbook
# saved with Ctrl+Shift+S reads back with its key frames 1, 2 and 3.
# Usage: timeline-drag-test.sh PROGRAM RESOURCES FLIPBOOK-FILE-TOOL
program=$1 resources=$2 tool=$3
. "$(dirname "$0")/program-session.sh"
. "$(dirname "$0")/timeline-session.sh"

# The new flipbook's frames as its settings offer them, all in the strip.
frames=15
thumbnail_y=$((strip_top + 22 + 32)) header_y=$((strip_top + 19))
blue=24,141,251
# A press on frame f's thumbnail in the strip.
select_frame() { press "$(cell_x $(($1 - 1)) $frames 50)" $thumbnail_y; }
# A drag in the pane with the button held, in steps, as a hand moves.
drag_in_pane() {
  local x y w h i
  read -r x y w h <<<"$(frame_of "$pane")"
  xdotool mousemove --sync $((x + $1)) $((y + $2)) mousedown 1
  for i in $(seq 1 12); do
    xdotool mousemove --sync $((x + $1 + ($3 - $1) * i / 12)) $((y + $2 + ($4 - $2) * i / 12))
  done
  xdotool mouseup 1
}
# Frame f, selected, shows the canvas as in the picture.
frame_shows() {
  select_frame "$1"
  await "frame $1 does not show as ${2##*/}" same_as_shot "$2" $canvas
}

start --appwidth=1280 --appheight=800
new_empty_flipbook
shown_windows >"$work/windows"
xdotool windowraise "$pane"
settled "$work/empty.png" $canvas

# The strip of the new flipbook: frame 1 selected, its header blue and its
# thumbnail on white in a blue outline to the cell's last column (its left
# edge lies under the palette's shadow); the next cell's left strip blue
# where the others have a grey tick; the other cells light headers over
# empty thumbnail areas, which show the strip's grey.
cell() { cell_x $(($1 - 1)) $frames "$2"; }
strip_shows() {
  local thumbnail_row=$((strip_top + 23)) bottom=$((strip_top + 86))
  pixel_is "$(cell 1 50)" $header_y "$blue" && pixel_is "$(cell 1 50)" $thumbnail_y 255,255,255 &&
    pixel_is $(($(cell 2 0) - 1)) $thumbnail_y "$blue" && pixel_is "$(cell 1 50)" $bottom "$blue" &&
    pixel_is "$(cell 1 50)" $thumbnail_row "$blue" && pixel_is "$(cell 2 0)" $((strip_top + 3)) "$blue" &&
    pixel_is "$(cell 2 10)" $header_y 248,248,248 && pixel_is "$(cell 3 0)" $((strip_top + 3)) 209,206,206 &&
    pixel_is "$(cell 5 50)" $thumbnail_y 219,219,219 && pixel_is "$(cell 5 50)" $((strip_top + 22)) 210,210,210
}
await "the strip does not show the new flipbook's frames" strip_shows
# All 15 frames are in the range: the range bar's thumb spans its track.
await "the range bar's thumb does not span the track" thumb_spans_track

press "${next_frame[@]}"
press "${add_keyframe[@]}"
await "Add keyframe marks no change" title_is "Untitled* @ 100.0 %"
stroke 380 300 600 380
settled "$work/stroked.png" $canvas
same "$work/empty.png" "$work/stroked.png" && fail "the stroke does not show"
press "${next_frame[@]}"
press "${add_keyframe[@]}"
await "the new key frame 3 does not show empty" same_as_shot "$work/empty.png" $canvas

drag_in_pane "$(cell_x 2 $frames 50)" $thumbnail_y "$(cell_x 1 $frames 10)" $thumbnail_y
# The moved key frame lands on frame 2 and is selected: its header blue.
await "the moved key frame is not selected on frame 2" pixel_is "$(cell_x 1 $frames 50)" $header_y "$blue"
await "the canvas does not show the moved, empty key frame" same_as_shot "$work/empty.png" $canvas

# Frame changes are steps of the history too: Ctrl+Z comes first.
focus_window
keys ctrl+z
frame_shows 2 "$work/stroked.png"
frame_shows 3 "$work/empty.png"

focus_window
save_and_read_back "$work/moved-back.ikva" "1 2 3"
quit
echo "timeline drag test passed"
