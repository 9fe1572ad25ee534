#!/usr/bin/env bash
# The hue and saturation dialog in the real program (run inside xvfb-run),
# for a left-handed painter ("Left Handed" in the preference file): after a
# stroke, Image > Adjustments > Hue/Saturation... by the keyboard shows the
# dialog over the canvas's right half with its live preview in its right-hand
# column; a lightness of 60 typed into its field changes the preview of the
# stroke (not the canvas), and Return lightens the stroke; saved as a layered
# TIFF the stroke's darkest pixel is lighter than before, and after Ctrl+Z it
# is as dark again.
# Usage: hue-saturation-test.sh PROGRAM RESOURCES
program=$1 resources=$2
. "$(dirname "$0")/program-session.sh"

mkdir -p "$preferences"
cat >"$preferences/userPreferences.xml" <<XML
<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<userPreferences version="1.1">
  <bool name="Default save format is Tiff" value="true" default="false"/>
  <bool name="Left Handed" value="true" default="false"/>
</userPreferences>
XML
start
first_stroke

save_as "$work/stroke.tif"
before=$(darkest_saved "$work/stroke.tif")

# Image's third item is Adjustments; its second, Hue/Saturation...
menu Image 2
keys Right Down Return
dialog "Hue/Saturation... shows no dialog"
adjuster=$(comm -13 "$work/windows" <(shown_windows) | tail -n1)
# Left-handed, the dialog keeps to the canvas's right side.
read -r wx _ ww _ <<<"$(geometry)"
read -r dx _ dw _ <<<"$(frame_of "$adjuster")"
((dx + dw / 2 > wx + ww / 2)) || fail "the dialog stands at $dx, $dw wide, left of the window's middle ($wx, $ww wide)"
# The preview is then the dialog's right-hand column, 240 points square.
preview_shot() {
  local x y w h
  read -r x y w h <<<"$(frame_of "$adjuster")"
  import-im6.q16 -window root -crop "200x200+$((x + w - 230))+$((y + 30))" +repage -depth 8 "$1"
}
# Drawn, with the stroke dark on the canvas's white.
preview_drawn() {
  preview_shot "$work/preview.png"
  [ "$(convert-im6.q16 "$work/preview.png" -colorspace gray -format '%[fx:maxima - minima > 0.3]' info:)" = 1 ]
}
preview_changed() {
  preview_shot "$work/changed.png"
  ! same "$work/preview.png" "$work/changed.png"
}
await "the dialog's preview does not show the stroke" preview_drawn
# The keyboard is in the hue field: on to lightness.
keys Tab Tab
xdotool type "60"
keys Tab
await "the preview does not follow the typed lightness" preview_changed
keys Return
await "Return leaves the dialog up" question_gone
focus_window
keys ctrl+s
await "Ctrl+S leaves the title marked: $(title)" title_is "stroke.tif @ 100.0 %"
after=$(darkest_saved "$work/stroke.tif")
awk -v a="$after" -v b="$before" 'BEGIN { exit !(a > b + 0.2) }' ||
  fail "the adjusted stroke is not lighter: darkest $before before, $after after"

# The adjustment is one step.
keys ctrl+z
save_as "$work/undone.tif"
undone=$(darkest_saved "$work/undone.tif")
[ "$undone" = "$before" ] || fail "after Ctrl+Z the stroke's darkest is $undone, not $before"
quit_discarding_if_asked
echo "hue saturation test passed"
