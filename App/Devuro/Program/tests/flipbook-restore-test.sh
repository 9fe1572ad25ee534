#!/usr/bin/env bash
# A flipbook restored after a crash, tried as a user would (run inside
# xvfb-run): a new flipbook of 3 frames of 320 x 240, a stroke on frame 1
# and one on frame 3, auto-saved every second; the program killed once a
# save has kept both strokes.  The next start restores the flipbook, and the
# timeline's frame strip shows every frame's cell as before the kill, at
# once on frame 1 and after stepping to frame 3.
# Usage: flipbook-restore-test.sh PROGRAM RESOURCES
program=$1 resources=$2
. "$(dirname "$0")/program-session.sh"
. "$(dirname "$0")/timeline-session.sh"

export IKZ_AUTOSAVE=1
index=$shared/Autosave/index
# The frame strip, as an area of the main window's shot.
strip_area() {
  local px py wx wy
  read -r px py _ <<<"$(frame_of "$pane")"
  read -r wx wy _ <<<"$(geometry)"
  echo "${strip_width}x87+$((px - wx + strip_x))+$((py - wy + strip_top))"
}
# Frame 3's cell, inside where a selection's outline goes, shows a key frame's white
# with a stroke darker than the grey of a cell without thumbnail (219).
cell3_drawn() {
  shot "$work/strip.png" "$(strip_area)"
  convert-im6.q16 "$work/strip.png" -crop "$((strip_width / 3 - 6))x58+$((strip_width * 2 / 3 + 3))+26" \
    -colorspace gray -format '%[fx:maxima == 1 && minima < 0.8]' info: | grep -qx 1
}
# A commit of the auto-save copy after the marker file was touched.
committed_since() { [ "$index" -nt "$work/$1" ]; }
# Frame N's header is the selection's blue.
selected() { pixel_is "$(cell_x $(($1 - 1)) 3 50)" $((strip_top + 19)) 24,141,251; }

start --appwidth=1280 --appheight=800
new_empty_flipbook 320 240 3
xdotool windowraise "$pane"
stroke 560 330 700 420
await "the stroke on frame 1 leaves the title unmarked: $(title)" title_is "Untitled* @ 100.0 %"
focus_window
# "." steps to the next frame, from the last to the first.
keys period period
stroke 600 300 720 380
# Taken once the stroke has ended.
keys period
await "frame 1 is not selected again" selected 1
await "frame 3's cell does not show its stroke" cell3_drawn
settled "$work/on-1.png" "$(strip_area)"
# A save in flight may hold less: the one after its commit holds both strokes.
touch "$work/strokes-done"
await "no auto-save after the strokes" committed_since strokes-done
touch "$work/first-commit"
keys period period
await "frame 3 is not selected" selected 3
settled "$work/on-3.png" "$(strip_area)"
await "no later auto-save" committed_since first-commit

kill -KILL "$pid"
wait "$pid" 2>/dev/null || true
pid=""
start --appwidth=1280 --appheight=800
await "no restored flipbook: $(title)" title_is "Untitled* @ 100.0 %"
await "no timeline pane after the restore" timeline_pane
xdotool windowraise "$pane"
await "the restored frames' cells differ from those before the kill" same_as_shot "$work/on-1.png" "$(strip_area)"
focus_window
keys period period
await "on frame 3 the restored cells differ from those before the kill" same_as_shot "$work/on-3.png" "$(strip_area)"
quit_discarding_if_asked
echo "flipbook restore test passed"
