#!/usr/bin/env bash
# Where Save As writes, and what a file that does not read leaves, in the real
# program (run inside xvfb-run).  Save As with TIFF chosen and a name typed
# with another folder and another format's extension writes the name with
# ".tif" into that folder, not into the one the panel showed.  Then, with
# unsaved changes, a PNG cut short (its header whole, its pixels not) is
# opened by File > Open from the keyboard, dropped on the canvas and named by
# a second start, and a flipbook package whose manifest reads and whose frame
# is cut short is opened by File > Open: each time "Don't Save" answers the
# question, the failure is told and the picture stays with its changes, which
# Ctrl+Z then takes back.
# Usage: open-failure-test.sh PROGRAM RESOURCES DROP-HELPER
program=$1 resources=$2 drop=$3
. "$(dirname "$0")/program-session.sh"

# The save panel starts on TIFF.
bool_preference "$preferences" "Default save format is Tiff" true false
mkdir -p "$work/first" "$work/second" "$work/third" "$work/pictures"
start
first_stroke
save_as "$work/first/first.tif"

# The panel opens in the folder of the last save; each name goes to its own.
panel_folder=$work/first
for typed in second/third.psd third/fourth.png; do
  focus_window
  shown_windows >"$work/windows"
  keys ctrl+shift+s
  dialog "Ctrl+Shift+S shows no save panel"
  xdotool type "$work/$typed"
  keys Return
  await "Save As does not name ${typed##*/}.tif: $(title)" title_is "${typed##*/}.tif @ 100.0 %"
  tiffinfo "$work/$typed.tif" >/dev/null 2>&1 || fail "no TIFF $typed.tif in the typed folder"
  left=$(ls "$panel_folder")
  [ "$(wc -l <<<"$left")" = 1 ] || fail "Save As wrote into the panel's folder: $left"
  panel_folder=$work/${typed%/*}
done

# A picture of 800 x 600 noise (1.4 MB) of which the first 20,000 bytes are kept.
convert-im6.q16 -size 800x600 xc: +noise Random -depth 8 "$work/pictures/whole.png"
head -c 20000 "$work/pictures/whole.png" >"$work/pictures/cut.png"
# A package of one key frame: its background and its frame are the first
# save's layered TIFF, the frame's cut to its first 60 %.
mkdir -p "$work/package"
cp "$work/first/first.tif" "$work/package/background.tiff"
whole=$(stat -c %s "$work/first/first.tif")
head -c $((whole * 3 / 5)) "$work/first/first.tif" >"$work/package/frame001.tiff"
read -r width height <<<"$(tiff_size "$work/first/first.tif")"
cat >"$work/package/manifest.xml" <<MANIFEST
<?xml version="1.0" encoding="UTF-8"?>
<content version="2">
  <summary width="$width" height="$height" fps="12" frameNumber="2" current="1"/>
  <background color="0xFFFFFFFF" file="background.tiff" numLayers="1"/>
  <frames><frame index="1" file="frame001.tiff" numLayers="1"/></frames>
</content>
MANIFEST
(cd "$work/package" && zip -q -0 "$work/pictures/cut.ikva" manifest.xml background.tiff frame001.tiff)
read -r x y w h <<<"$(geometry)"
xdotool mousemove $((x + 600)) $((y + 380))
settled "$work/saved.png" $canvas
stroke 300 250 500 330
await "the stroke leaves the title unmarked: $(title)" title_is "fourth.png.tif* @ 100.0 %"
xdotool mousemove $((x + 600)) $((y + 380))
settled "$work/changed.png" $canvas

# The save question, answered "Don't Save", then the failure, taken with
# Return; the picture and its changes stay.
refused() {
  dialog "$1 asks nothing about the unsaved changes"
  local question=$dialog_window
  keys Tab space
  await "the question stays after Don't Save" eval '! shown_windows | grep -qx "$question"'
  dialog "$1 tells no failure"
  keys Return
  await "the failure's message stays" question_gone
  focus_window
  await "$1 does not keep the picture: $(title)" title_is "fourth.png.tif* @ 100.0 %"
  await "the canvas after $1 is not the changed picture" same_as_shot "$work/changed.png" $canvas
}

# File: New, New FlipBook, Open...
open_by_panel() {
  shown_windows >"$work/windows"
  menu File 2
  keys Return
  dialog "File > Open shows no open panel"
  local panel=$dialog_window
  xdotool type "$1"
  keys Return
  await "the open panel stays" eval '! shown_windows | grep -qx "$panel"'
}
open_by_panel "$work/pictures/cut.png"
refused "File > Open"
open_by_panel "$work/pictures/cut.ikva"
refused "File > Open of the package"

# The drop ends once the open it starts has asked and told.
shown_windows >"$work/windows"
"$drop" "$window" $((x + w / 2)) $((y + h / 2)) "$work/pictures/cut.png" &
dropper=$!
refused "the drop"
status=0
wait "$dropper" || status=$?
[ "$status" -eq 0 ] || fail "the canvas did not take the dropped picture (status $status)"

shown_windows >"$work/windows"
"$work/bin/Devuro" "$work/pictures/cut.png" >"$work/second-start" 2>&1 ||
  fail "the second start: $(cat "$work/second-start")"
refused "the file handed over"

# The history stayed too: one undo goes back to the saved picture.
keys ctrl+z
await "Ctrl+Z does not go back to the saved picture: $(title)" title_is "fourth.png.tif @ 100.0 %"
await "the canvas after Ctrl+Z is not the saved picture" same_as_shot "$work/saved.png" $canvas
quit
echo "open failure test passed"
