#!/usr/bin/env bash
# A flipbook opened at the start of the real program (run inside xvfb-run):
# the timeline docks under the canvas once the main window shows; the
# flipbook's frame 1 is red and frames 3 to 6 blue; Return plays it, and the
# canvas shows the blue frames as the playback reaches them; Return stops it.
# Usage: flipbook-playback-test.sh PROGRAM RESOURCES FLIPBOOK-FILE-TOOL
program=$1 resources=$2 tool=$3
. "$(dirname "$0")/program-session.sh"

# The colour at the middle of the main window, where the canvas is centred.
centre() {
  local x y w h
  read -r x y w h <<<"$(geometry)"
  import-im6.q16 -window root -crop "1x1+$((x + w / 2))+$((y + h / 2))" -depth 8 txt:- | awk 'NR==2{print $3}'
}
centre_is() { [ "$(centre)" = "$1" ]; }
# A window of the program 106 points high along the main window's bottom
# edge: the timeline pane.
timeline_docked() {
  local id x y w h wx wy ww wh
  read -r wx wy ww wh <<<"$(geometry)"
  for id in $(shown_windows); do
    read -r x y w h <<<"$(frame_of "$id")"
    [ "$h" = 106 ] && [ $((y + h)) = $((wy + wh)) ] && return 0
  done
  return 1
}

book=$(mktemp -d)/walk.ikva
"$tool" make "$book" >/dev/null 2>&1 || fail "no flipbook made"
start "$book"
await "no flipbook window" title_is "walk.ikva @ 100.0 %"
await "no timeline docks under a flipbook opened at the start" timeline_docked
await "the canvas does not show frame 1" centre_is "#FF0000"
keys Return
await "the canvas does not follow the playback" centre_is "#0000FF"
keys Return
quit_discarding_if_asked
rm -rf "$(dirname "$book")"
echo "flipbook playback test passed"
