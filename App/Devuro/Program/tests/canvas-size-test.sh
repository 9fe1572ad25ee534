#!/usr/bin/env bash
# Image > Canvas Size... in the real program (run inside xvfb-run): a width
# typed into the dialog and confirmed gives the canvas that width, saved as a
# layered TIFF and read back with tiffinfo; one Undo gives the old width back.
# With the canvas scroll bars on, the bar under the view comes with the wider
# canvas at once.
# Usage: canvas-size-test.sh PROGRAM RESOURCES
program=$1 resources=$2
. "$(dirname "$0")/program-session.sh"

# The save panel starts on TIFF, and the canvas has its scroll bars.
mkdir -p "$preferences"
cat >"$preferences/userPreferences.xml" <<XML
<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<userPreferences version="1.1">
  <bool name="Default save format is Tiff" value="true" default="false"/>
  <bool name="UseScrollBar" value="true" default="false"/>
</userPreferences>
XML
canvas_size() { named_window "Canvas Size"; }
# Pixels of a strip at the view's bottom that are neither the white canvas
# nor the grey about it: the horizontal bar's own colours.
bar_pixels() {
  local w h
  read -r _ _ w h <<<"$(geometry)"
  shot "$work/strip.png" "200x12+$((w / 2 - 100))+$((h - 12))"
  convert-im6.q16 "$work/strip.png" -fill black -opaque white -opaque '#808080' -fill white +opaque black \
    -format '%[fx:round(mean*w*h)]' info:
}
bar_shown() { (($(bar_pixels) > 12 * 200 * 8 / 10)); }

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
await "the wider canvas shows no scroll bar under the view" bar_shown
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
