#!/usr/bin/env bash
# The zoom in the window's title in the real program (run inside xvfb-run): a
# picture twice the window's size; Ctrl+Alt+0 (actual size) titles it
# "@ 100.0 %"; two wheel steps up, 2 % each, "@ 104.0 %"; Ctrl+0 (fit) the
# fitted zoom, under half since the picture is twice the view's size; and
# Ctrl+Alt+0 again with Alt held until it picks colours on its own.
# Usage: zoom-title-test.sh PROGRAM RESOURCES
program=$1 resources=$2
. "$(dirname "$0")/program-session.sh"

mkdir -p "$work/pictures"
convert-im6.q16 -size 2000x1400 gradient:white-navy "$work/pictures/large.png"
start "$work/pictures/large.png"
opened() { [[ "$(title)" == "large.png @ "*" %" ]]; }
await "the picture did not open: $(title)" opened

keys ctrl+alt+0
await "Ctrl+Alt+0 does not title the actual size: $(title)" title_is "large.png @ 100.0 %"
read -r x y w h <<<"$(geometry)"
xdotool mousemove $((x + w / 2)) $((y + h / 2)) click 4
await "a wheel step does not show in the title: $(title)" title_is "large.png @ 102.0 %"
xdotool click 4
await "two wheel steps do not show in the title: $(title)" title_is "large.png @ 104.0 %"

keys ctrl+0
fitted() {
  local zoom
  zoom=$(sed -nE 's/^large\.png @ ([0-9]+)\.[0-9] %$/\1/p' <<<"$(title)")
  [ -n "$zoom" ] && ((zoom >= 40 && zoom < 50))
}
await "Ctrl+0 does not title the fitted zoom: $(title)" fitted

# Ctrl+Alt+0 at a painter's pace: Alt held long enough to pick colours on its
# own (the brush puck fades), then 0 still shows the actual size.
puck=92x90+92+66
settled "$work/puck.png" $puck
xdotool keydown Control_L keydown Alt_L
await "Alt held does not fade the brush puck" eval '! same_as_shot "$work/puck.png" $puck'
xdotool key 0
await "Ctrl+Alt+0 with Alt held does not title the actual size: $(title)" title_is "large.png @ 100.0 %"
xdotool keyup Alt_L keyup Control_L
quit
echo "zoom title test passed"
