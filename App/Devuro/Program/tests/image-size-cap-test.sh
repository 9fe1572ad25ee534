#!/usr/bin/env bash
# Image > Image Size... in the real program (run inside xvfb-run) on a
# 6 x 3 inch picture with Resample on: 5000 typed as the resolution is
# capped with the alert, and OK then scales the picture (the title marks it
# changed) to a size within the limits, saved and read back.
# Usage: image-size-cap-test.sh PROGRAM RESOURCES
program=$1 resources=$2
. "$(dirname "$0")/program-session.sh"

picture=$work/wide.png
convert-im6.q16 -size 1800x900 xc:white -units PixelsPerInch -density 300 "$picture" || fail "no picture"
image_size() { named_window "Image Size"; }
# The save panel starts on TIFF.
bool_preference "$preferences" "Default save format is Tiff" true false

start "$picture"
await "the picture does not open" titled "wide.png"
menu Image 0
keys Return
await "Image > Image Size... shows no dialog" image_size
xdotool windowfocus --sync "$(image_size)"
shown_windows >"$work/windows"
# From the pixel width past the four other fields and their unit pop-ups.
for ((n = 0; n < 8; n++)); do keys Tab; done
keys ctrl+a
xdotool type 5000
keys Tab
alert() { comm -13 "$work/windows" <(shown_windows) | head -n1 | grep .; }
await "5000 pixels/inch brings no alert" alert
xdotool windowfocus --sync "$(alert)"
keys Return
alert_gone() { ! alert; }
await "the alert stays up" alert_gone
xdotool windowfocus --sync "$(image_size)"
keys Return
gone() { ! image_size; }
await "OK leaves the dialog up" gone
focus_window
await "OK leaves the picture as it was: $(title)" titled "wide.png*"
file=$work/capped.tif
save_as "$file"
read -r width height <<<"$(tiff_size "$file")"
[ -n "$height" ] || fail "tiffinfo reads no size"
((width * height <= 67108864 && width * height > 67108864 - width - height)) ||
  fail "the picture is $width x $height, not the largest within 67,108,864 pixels"
((width > 2 * height - 3 && width < 2 * height + 3)) || fail "the picture is $width x $height, not 2:1"
quit
echo "image size cap test passed"
