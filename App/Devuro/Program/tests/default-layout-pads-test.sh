#!/usr/bin/env bash
# Window > Default Layout in the real program (run inside xvfb-run), taken by
# the keyboard: the brush puck and the colour pad come back where the first
# start showed them, below the tool bar docked under the menu bar, the
# screen there the same as before; the brush palette, closed before, shows.
# Usage: default-layout-pads-test.sh PROGRAM RESOURCES
program=$1 resources=$2
. "$(dirname "$0")/program-session.sh"

# The two pads and the tool bar above them, at the window's top left.
pads=260x120+80+20
start
await "no untitled document" title_is "Untitled @ 100.0 %"
read -r x y _ <<<"$(geometry)"
xdotool mousemove $((x + 600)) $((y + 500))
settled "$work/first.png" $pads
shown_windows >"$work/windows"
last_item Window
# The default layout shows the brush palette, which the session closed.
await "Window > Default Layout shows no brush palette" question_up
settled "$work/after.png" $pads
same "$work/first.png" "$work/after.png" ||
  fail "Window > Default Layout moves the pads from where the first start showed them"
quit
echo "default layout pads test passed"
