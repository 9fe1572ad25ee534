#!/usr/bin/env bash
# Quits by SIGTERM (as at a logout) in the real program (run inside
# xvfb-run), the tool bar and the brush palette shown: with nothing unsaved
# the signal stores both as shown, and the next start shows them again; with
# a stroke unsaved the next start restores it and shows both too, and Ctrl+Q
# after that stores them as shown.  The program ends by itself with status 0.
# Usage: quit-signal-panels-test.sh PROGRAM RESOURCES
program=$1 resources=$2
brush_palette=shown
. "$(dirname "$0")/program-session.sh"

# A window of the program WIDTH by HEIGHT: the tool bar 906 by 44, the brush
# palette 82 by 273.
shown_of_size() {
  local id
  for id in $(shown_windows); do
    [ "$(frame_of "$id" | cut -d' ' -f3-)" = "$1 $2" ] && return 0
  done
  return 1
}
panels_up() {
  await "no tool bar $1" shown_of_size 906 44
  await "no brush palette $1" shown_of_size 82 273
}
stored() {
  xmllint --xpath "string(//*[@name='$1']/@value)" "$preferences/userPreferences.xml" 2>/dev/null || true
}
stored_shown() {
  local name
  for name in "Tool Palette Visible" "QBrush Palette Visible"; do
    [ "$(stored "$name")" != false ] || fail "$1 stored \"$name\" false"
  done
}
terminated() {
  kill -TERM "$pid"
  ended
}

start
panels_up "at the first start"
terminated
stored_shown "SIGTERM"
start
panels_up "after SIGTERM"
first_stroke
terminated
start
await "the next start restores no unsaved work: $(title)" titled "Untitled*"
panels_up "after the restore"
quit_discarding
stored_shown "Ctrl+Q after the restore"
echo "quit signal panels test passed"
