#!/usr/bin/env bash
# The controls over the canvas stay with the view while its document changes
# (run inside xvfb-run): after a file handed over by a second start opens,
# after File > New and after a New Empty FlipBook,
# the screen still shows the tool ring in the view's lower left corner and the
# colour pad and brush puck at their places.
# Usage: controls-follow-document-test.sh PROGRAM
set -euo pipefail
program=$1
source "$(dirname "$0")/screen-test-lib.sh"
resources=$(dirname "$program")/Resources
check=$(dirname "$0")/pads-screen-check.py
export IKZ_AUTOSAVE=-1 IKZ_AUTORESTORE_OFF=1 IKZ_DISABLE_MULTI_TOUCH=1
convert-im6.q16 "$resources/color_puck.png" -depth 8 "rgba:$work/frame.rgba"
mkdir -p "$work/pictures"
convert-im6.q16 -size 1400x1000 xc:white "$work/pictures/handed.png"

# The main window once its title starts so.
main_window() { wait_window "\"$1 @ "; }

# The pads and the ring as the screen shows them, for at most a minute and a
# half each (the canvas is composed some frames after a change).
controls_shown() { # window when
  local x y corner="" ring=""
  read -r x y < <(xwininfo -id "$1" | awk '/Absolute upper-left X/{x=$4} /Absolute upper-left Y/{y=$4} END{print x, y}')
  for ((until = SECONDS + 90; SECONDS < until; )); do
    screen
    corner=$(python3 "$check" "$work/screen.ppm" "$work/frame.rgba" 95 95 2>"$work/why") && break
    corner=""
  done
  [ -n "$corner" ] || fail "$2: the colour pad is not shown: $(cat "$work/why")"
  read -r px py <<<"$corner"
  [ $((px - x)) -eq 192 ] || fail "$2: the colour pad is at x $((px - x)), not 192"
  # The brush puck beside it, drawn whole or dimmed while it has no use.
  puck=$(convert-im6.q16 "$work/screen.ppm" -crop "95x95+$((x + 92))+$py" -colorspace Gray -format '%[fx:mean]' info:)
  awk -v m="$puck" 'BEGIN { exit !(m < 0.98) }' || fail "$2: no brush puck beside the colour pad (mean $puck)"
  # The ring stands in the lower left corner of the view, over a white canvas.
  ring=$(convert-im6.q16 "$work/screen.ppm" -crop "160x120+$x+$((y + 700 - 130))" -colorspace Gray \
    -format '%[fx:mean]' info:)
  awk -v m="$ring" 'BEGIN { exit !(m < 0.97) }' || fail "$2: no tool ring in the lower left corner (mean $ring)"
}

hide_tool_bar
start_program "$program" --appwidth=1000 --appheight=700
controls_shown "$(main_window Untitled)" "at the start"

"$program" "$work/pictures/handed.png" >"$work/second" 2>&1 || fail "the second start: $(cat "$work/second")"
window=$(main_window handed.png)
controls_shown "$window" "after an open"

xdotool windowfocus --sync "$window" key ctrl+n
window=$(main_window Untitled)
controls_shown "$window" "after File > New"

# File, its second item New FlipBook, its first item New Empty FlipBook...,
# whose settings Return takes as offered.  Each key waits for the window it
# opens; a menu opened afterwards shows that the choice has been handled.
xdotool windowfocus --sync "$window"
before=$(shown)
xdotool key alt Down
file=$(wait_new "$before")
xdotool key Down Right
submenu=$(wait_new "$before"$'\n'"$file")
xdotool key Return
wait_gone "$submenu"
wait_gone "$file"
settings=$(wait_window '"New FlipBook Settings"')
xdotool windowfocus --sync "$settings" key Return
wait_gone "$settings"
# The new flipbook brings its timeline pane, which stays and takes the
# keyboard as it shows.
wait_new "$before" >/dev/null
before=$(shown)
xdotool windowfocus --sync "$window" key alt Down
file=$(wait_new "$before")
xdotool key Escape Escape
wait_gone "$file"
controls_shown "$(main_window Untitled)" "after a New FlipBook"
echo "controls follow the document: passed"
