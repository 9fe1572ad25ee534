#!/usr/bin/env bash
# A picture of many layers shown again as it was painted, tried as a user
# would (run inside xvfb-run): on a new canvas, Ctrl+L and a short stroke
# beside the one before, four times and then eight.  The picture is
# auto-saved and the program killed as by a crash: the next start restores
# it showing what the canvas showed.  Saved as a layered TIFF of all its
# layers and quit, then opened by a start that names the file, it shows the
# same again: every stroke, on the white paper.
# Usage: reopen-layers-test.sh PROGRAM RESOURCES
set -euo pipefail
program=$1
resources=$2
source "$(dirname "$0")/program-session.sh"

bool_preference "$preferences" "Default save format is Tiff" true false
# A save at every 5 s check.
export IKZ_AUTOSAVE=1
autosave=$shared/Autosave
index_inode() { stat -c %i "$autosave/index" 2>/dev/null || echo none; }
replaced() { [ "$(index_inode)" != "$1" ]; }
# Every shot of the canvas is taken with the pointer resting away from it.
rest_pointer() {
  local x y
  read -r x y _ <<<"$(geometry)"
  xdotool mousemove $((x + 950)) $((y + 650))
}

for added in 4 8; do
  start
  await "no untitled document" title_is "Untitled @ 100.0 %"
  for ((k = 0; k < added; k++)); do
    keys ctrl+l
    stroke $((290 + 60 * k)) 260 $((320 + 60 * k)) 420
  done
  await "the strokes leave the title unmarked: $(title)" title_is "Untitled* @ 100.0 %"
  rest_pointer
  settled "$work/painted.png" $canvas
  # The second copy replaced after the shot was begun after it.
  for _ in 1 2; do
    saved=$(index_inode)
    await "the painting is never auto-saved" replaced "$saved"
  done
  kill -KILL "$pid"
  wait "$pid" 2>/dev/null || true
  pid=""

  start
  restored() { [[ "$(title)" == "Untitled* @ 100.0 %" ]]; }
  await "the next start restores nothing: $(title)" restored
  rest_pointer
  await "the restored picture of $((added + 1)) layers is not the one painted" same_as_shot "$work/painted.png" $canvas
  save_as "$work/layers-$added.tif"
  layers=$(tiffinfo "$work/layers-$added.tif" 2>/dev/null | sed -n 's/^ *PageName: //p' | grep -cvx Thumbnail)
  [ "$layers" = $((added + 1)) ] || fail "the saved picture holds $layers layers, not $((added + 1))"
  quit

  start "$work/layers-$added.tif"
  await "the start opens no picture: $(title)" title_is "layers-$added.tif @ 100.0 %"
  rest_pointer
  settled "$work/reopened.png" $canvas
  same "$work/reopened.png" "$work/painted.png" ||
    fail "the reopened picture of $((added + 1)) layers differs in $(differ "$work/reopened.png" "$work/painted.png") pixels from the one painted"
  quit
done
echo "reopened layers test passed"
