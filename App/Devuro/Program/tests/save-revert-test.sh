#!/usr/bin/env bash
# Saving over a file and going back to it in the real program (run inside
# xvfb-run): a flick, Save As a layered TIFF; a second stroke, Ctrl+S writes
# the file anew and it reads back with the second stroke where it was drawn;
# a third stroke, File > Revert brings the saved canvas back, unmarked.
# Usage: save-revert-test.sh PROGRAM RESOURCES
program=$1 resources=$2
. "$(dirname "$0")/program-session.sh"

# The save panel starts on TIFF.
bool_preference "$preferences" "Default save format is Tiff" true false
start
await "no untitled document" title_is "Untitled @ 100.0 %"
# The first stroke a quick flick: one move between press and release, as a
# busy loop hands a fast drag over.
read -r x y _ <<<"$(geometry)"
xdotool mousemove $((x + 300)) $((y + 200)) mousedown 1 mousemove $((x + 500)) $((y + 220)) mouseup 1
await "the first stroke leaves the title unmarked" title_is "Untitled* @ 100.0 %"

file=$work/saved.tif
keys ctrl+shift+s
dialog "Ctrl+Shift+S shows no save panel"
xdotool type "$file"
keys Return
await "Save As does not name the document: $(title)" title_is "saved.tif @ 100.0 %"
# The canvas (white paper here) is drawn again once the save ends, with the
# pointer still: while the document is busy the view shows grey.
paper_shown() { shot "$work/paper.png" 40x40+700+450 && [ "$(convert-im6.q16 "$work/paper.png" -format '%[fx:minima]' info:)" = 1 ]; }
await "the canvas stays grey after the save" paper_shown
[ "$(tiffinfo "$file" 2>/dev/null | grep -c 'TIFF Directory')" -ge 2 ] || fail "the TIFF holds no layers"
# The layer's picture spans the flick (its directory comes after the
# composite's and the thumbnail's).
read -r lw _ <<<"$(tiffinfo "$file" 2>/dev/null | sed -n 's/.*Image Width: \([0-9]*\) Image Length: \([0-9]*\).*/\1 \2/p' | sed -n 3p)"
[ "${lw:-0}" -ge 150 ] || fail "the flick painted ${lw:-nothing} pixels wide of its 200"
convert-im6.q16 "$file[0]" -alpha off "$work/first.png" 2>/dev/null

read -r x y _ <<<"$(geometry)"
xdotool mousemove $((x + 900)) $((y + 600))
settled "$work/first-screen.png"
stroke 400 400 700 420
await "the second stroke leaves the title unmarked" title_is "saved.tif* @ 100.0 %"
xdotool mousemove $((x + 900)) $((y + 600))
settled "$work/saved-screen.png"
keys ctrl+s
await "Ctrl+S leaves the title marked: $(title)" title_is "saved.tif @ 100.0 %"
convert-im6.q16 "$file[0]" -alpha off "$work/second.png" 2>/dev/null
same "$work/first.png" "$work/second.png" && fail "Ctrl+S did not write the second stroke"
# What changed in the file is what the stroke changed on the screen.
changed() { convert-im6.q16 "$1" "$2" -compose difference -composite -threshold 10% -trim -format '%w %h' info:; }
read -r fw fh <<<"$(changed "$work/first.png" "$work/second.png")"
read -r sw sh <<<"$(changed "$work/first-screen.png" "$work/saved-screen.png")"
((fw - sw <= 2 && sw - fw <= 2 && fh - sh <= 2 && sh - fh <= 2)) ||
  fail "the file changed over ${fw} x ${fh} pixels, the screen over ${sw} x ${sh}"

stroke 200 500 600 600
await "the third stroke leaves the title unmarked" title_is "saved.tif* @ 100.0 %"
# File: New, New FlipBook, Open..., Close, Save, Save As..., Save a Copy As..., Revert.
menu File 7
keys Return
dialog "File > Revert asks nothing"
keys Return # OK: the changes since the save go
# The reopened file fits the view: any zoom.
title_is_reverted() { [[ "$(title)" == "reverted.tif @ "*" %" ]]; }
reverted() { [[ "$(title)" == "saved.tif @ "*" %" ]]; }
await "File > Revert leaves the title marked: $(title)" reverted
# What the document holds now, saved under another name, is what was saved.
focus_window
keys ctrl+shift+s
dialog "Ctrl+Shift+S shows no save panel"
xdotool type "$work/reverted.tif"
keys Return
await "Save As does not name the document: $(title)" title_is_reverted
convert-im6.q16 "$work/reverted.tif[0]" -alpha off "$work/reverted.png" 2>/dev/null
same "$work/second.png" "$work/reverted.png" || fail "File > Revert does not bring back the saved canvas"
quit
echo "save and revert test passed"
