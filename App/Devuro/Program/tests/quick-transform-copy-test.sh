#!/usr/bin/env bash
# Copy and Cut while the quick transform holds floating pixels, in the real
# program (run inside xvfb-run): with "Select" bound to Q and the quick
# transform to T, a picture twice the window's size saved as a TIFF, a
# stroke, a rectangle over its end and T lift that end; Ctrl+X takes it
# out of the saved file, Ctrl+V and Return put it back where it was.  Then
# a new empty layer, a rectangle and T float nothing: Ctrl+X, and
# Edit > Cut by the keyboard, say the selection is empty; after
# the message's OK the keys reach the canvas: Ctrl+0 fits the picture,
# Ctrl+Alt+0 shows it at its actual size (the title's zoom), Ctrl+Shift+S
# shows the save panel, Escape ends the quick transform (its options bar
# goes) and Ctrl+Z takes back the steps since the save, the new layer's
# among them (the title's mark goes).
# Usage: quick-transform-copy-test.sh PROGRAM RESOURCES
program=$1 resources=$2
. "$(dirname "$0")/program-session.sh"

bool_preference "$preferences" "Default save format is Tiff" true false
bind_hotkey 506 81 749 84
mkdir -p "$work/pictures"
convert-im6.q16 -size 2000x1400 xc:white "$work/pictures/large.png"
start "$work/pictures/large.png"
opened() { [[ "$(title)" == "large.png @ "*" %" ]]; }
await "the picture did not open: $(title)" opened
keys ctrl+alt+0
await "Ctrl+Alt+0 does not title the actual size: $(title)" title_is "large.png @ 100.0 %"
file=$work/copy.tif
save_as "$file"
saved plain
# The fitted zoom is under half: the picture is twice the view's size.
fitted() {
  local zoom
  zoom=$(sed -nE 's/^copy\.tif\*? @ ([0-9]+)\.[0-9] %$/\1/p' <<<"$(title)")
  [ -n "$zoom" ] && ((zoom >= 40 && zoom < 50))
}

# The transform's puck follows the pointer at 400, 300 once there is
# something to transform: its ring shows 36 down and right of it.  The
# pointer moves by a pixel and back for each look.
puck_up() {
  local x y
  read -r x y _ <<<"$(geometry)"
  xdotool mousemove $((x + 401)) $((y + 301)) mousemove $((x + 400)) $((y + 300))
  shot "$work/puck.png" "6x6+436+336"
  [ "$(convert-im6.q16 "$work/puck.png" -colorspace Gray -format '%[fx:maxima < 0.97]' info:)" = 1 ]
}
puck_gone() { ! puck_up; }
# The quick transform lifts what a rectangle from 300, 200 to 500, 400
# selects.
lift() {
  keys q
  await "Q shows no selection options" options_bar_up
  stroke 300 200 500 400
  keys t
  await "the puck does not come up over the selection" puck_up
  # The keys go once the lift is drawn whole.
  settled "$work/lifted.png"
}

focus_window
stroke 250 300 420 300
save "the stroke" painted
read -r sw sh sx sy <<<"$(changed plain painted)"
((sw > 0)) || fail "the stroke changed nothing in the file"

# The floating end, cut and pasted back where it floated: Ctrl+X takes it
# out of the file and ends its transform, Ctrl+V and Return put it back.
lift
shown_windows >"$work/windows"
keys ctrl+x
await "Ctrl+X leaves the floating end's puck up" puck_gone
question_gone || fail "Ctrl+X of the floating end shows a window"
keys ctrl+s
await "Ctrl+S after the cut leaves the title marked: $(title)" title_is "copy.tif @ 100.0 %"
saved cut
read -r w h x0 _ <<<"$(changed painted cut)"
((w > 0)) || fail "Ctrl+X of the floating end changed nothing in the file"
((x0 > sx && x0 < sx + sw)) || fail "the cut begins at $x0, not inside the stroke from $sx to $((sx + sw))"
keys ctrl+v
await "Ctrl+V shows no puck for the paste" puck_up
keys Return
await "Return leaves the paste's puck up" puck_gone
keys ctrl+s
await "Ctrl+S after the paste leaves the title marked: $(title)" title_is "copy.tif @ 100.0 %"
saved pasted
same "$work/painted.png" "$work/pasted.png" ||
  fail "the paste does not put the end back where it was: $(differ "$work/painted.png" "$work/pasted.png") pixels differ"

# Nothing floats over a new empty layer: Cut says so, by its key and by
# the Edit menu (its third item; Undo is enabled, Redo not).
await "the paste's Return leaves an options bar up" options_bar_gone
keys ctrl+l
await "Ctrl+L leaves the title unmarked: $(title)" title_is "copy.tif* @ 100.0 %"
lift
empty_cut() {
  shown_windows >"$work/windows"
  "$@"
  dialog "$* shows no message over the empty layer"
  keys Return
  await "OK leaves the message up" dialog_gone
  focus_window
}
empty_cut keys ctrl+x
empty_cut eval 'menu Edit 1; keys Return'
keys ctrl+0
await "Ctrl+0 after the message's OK does not fit the picture: $(title)" fitted
keys ctrl+alt+0
await "Ctrl+Alt+0 after the message's OK does not title the actual size: $(title)" title_is "copy.tif* @ 100.0 %"
shown_windows >"$work/windows"
keys ctrl+shift+s
dialog "Ctrl+Shift+S after the message's OK shows no save panel"
keys Escape
await "Escape leaves the save panel up" dialog_gone
focus_window
keys Escape
await "Escape leaves the quick transform's options bar up" options_bar_gone
# Four steps since the save: the new layer, the selection and the quick
# transform's two.
keys ctrl+z ctrl+z ctrl+z ctrl+z
await "four Ctrl+Z do not take the steps since the save back: $(title)" title_is "copy.tif @ 100.0 %"
quit_discarding_if_asked
echo "quick transform copy test passed"
