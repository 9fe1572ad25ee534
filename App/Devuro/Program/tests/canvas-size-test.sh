#!/usr/bin/env bash
# Image > Canvas Size... in the real program (run inside xvfb-run): a width
# typed into the dialog and confirmed gives the canvas that width, saved as a
# layered TIFF and read back with tiffinfo; one Undo gives the old width back.
# Usage: canvas-size-test.sh PROGRAM RESOURCES
program=$1 resources=$2
. "$(dirname "$0")/program-session.sh"

# The save panel starts on TIFF.
bool_preference "$preferences" "Default save format is Tiff" true false
canvas_size() { named_window "Canvas Size"; }

start
await "no untitled document" title_is "Untitled @ 100.0 %"
file=$work/resized.tif
save_as "$file"
read -r width height <<<"$(tiff_size "$file")"
[ -n "$height" ] || fail "tiffinfo reads no size"

# Image's second item; the width field has the keyboard, its text selected.
menu Image 1
keys Return
await "Image > Canvas Size... shows no dialog" canvas_size
xdotool windowfocus --sync "$(canvas_size)"
xdotool type "$((width + 300))"
keys Return
gone() { ! canvas_size; }
await "OK leaves the dialog up" gone
focus_window
await "the new size leaves the title unmarked: $(title)" title_is "resized.tif* @ 100.0 %"
keys ctrl+s
await "Ctrl+S leaves the title marked: $(title)" title_is "resized.tif @ 100.0 %"
[ "$(tiff_size "$file")" = "$((width + 300)) $height" ] || fail "the saved canvas is $(tiff_size "$file")"
[ "$(tiffinfo "$file" 2>/dev/null | grep -c 'TIFF Directory')" -ge 2 ] || fail "the TIFF holds no layers"

keys ctrl+z
await "Undo leaves the title unmarked: $(title)" title_is "resized.tif* @ 100.0 %"
keys ctrl+s
await "Ctrl+S leaves the title marked: $(title)" title_is "resized.tif @ 100.0 %"
[ "$(tiff_size "$file")" = "$width $height" ] || fail "one Undo leaves the canvas at $(tiff_size "$file")"
quit
echo "canvas size test passed"
