#!/usr/bin/env bash
# The tool bar's Select button follows the selection tool in the real
# program (run inside xvfb-run): M, L and W (the rectangle, lasso and magic
# wand) show it pressed, S (the brush) lets it go; a click on it presses it,
# and it lets go once the brush is picked again.
# Usage: select-button-test.sh PROGRAM RESOURCES
program=$1 resources=$2 s=1
. "$(dirname "$0")/program-session.sh"
. "$(dirname "$0")/tool-bar-lib.sh"

app_width=1200 app_height=800
start
await "no untitled document" title_is "Untitled @ 100.0 %"
await "no tool bar" tool_bar
xdotool windowraise "$bar"
pressed() { pressed_look $select_x; }
let_go() { ! pressed_look $select_x; }
await "the Select button shows pressed with the brush" let_go
for key in m l w; do
  focus_window
  keys $key
  await "${key^^} leaves the Select button as it was" pressed
  keys s
  await "S after ${key^^} leaves the Select button pressed" let_go
done
click_button $select_x
await "a click on Select does not press it" pressed
focus_window
keys s
await "the Select button stays pressed once the brush is picked" let_go
quit_discarding_if_asked
echo "select button test passed"
