#!/usr/bin/env bash
# Image > Image Size... in the real program (run inside xvfb-run): a pixel
# width typed into the dialog, with proportions kept, scales the image to that
# width and the proportional height, saved as a layered TIFF and read back
# with tiffinfo; one Undo gives the old size back, and the view follows the
# size at once, undone and redone.
# Usage: image-size-test.sh PROGRAM RESOURCES
program=$1 resources=$2
. "$(dirname "$0")/program-session.sh"

# The save panel starts on TIFF.
bool_preference "$preferences" "Default save format is Tiff" true false
image_size() { named_window "Image Size"; }
# The title, whatever the zoom: the new size is fitted to the view.

start
await "no untitled document" title_is "Untitled @ 100.0 %"
file=$work/scaled.tif
save_as "$file"
read -r width height <<<"$(tiff_size "$file")"
[ -n "$height" ] || fail "tiffinfo reads no size"

# Image's first item; the pixel width has the keyboard, its text selected.
menu Image 0
keys Return
await "Image > Image Size... shows no dialog" image_size
xdotool windowfocus --sync "$(image_size)"
xdotool type "$((width * 2))"
keys Return
gone() { ! image_size; }
await "OK leaves the dialog up" gone
focus_window
await "the new size leaves the title unmarked: $(title)" titled "scaled.tif*"
# Fitted to the view: the larger picture's zoom.
zoom() { local shown; shown=$(title); echo "${shown#* @ }"; }
zoom_is() { [ "$(zoom)" = "$1" ]; }
# The title is marked before the view refits: the zoom is read once it has.
await "the larger picture is not fitted to the view: $(title)" eval '! zoom_is "100.0 %"'
scaled_zoom=$(zoom)
keys ctrl+s
await "Ctrl+S leaves the title marked: $(title)" titled "scaled.tif"
[ "$(tiff_size "$file")" = "$((width * 2)) $((height * 2))" ] || fail "the saved image is $(tiff_size "$file")"

keys ctrl+z
await "Undo leaves the title unmarked: $(title)" titled "scaled.tif*"
# The view follows the size at once: the picture the size of the view fits
# it at 100 %, and Redo gives the larger picture's zoom again.
await "Undo leaves the view at the larger picture's zoom: $(title)" zoom_is "100.0 %"
keys ctrl+shift+z
await "Redo leaves the view at $(title), not $scaled_zoom" zoom_is "$scaled_zoom"
keys ctrl+z
await "Undo leaves the view at the larger picture's zoom: $(title)" zoom_is "100.0 %"
keys ctrl+s
await "Ctrl+S leaves the title marked: $(title)" titled "scaled.tif"
[ "$(tiff_size "$file")" = "$width $height" ] || fail "one Undo leaves the image at $(tiff_size "$file")"
quit
echo "image size test passed"
