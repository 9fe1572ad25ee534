#!/usr/bin/env bash
# The keys after Cut in the quick transform's select phase, in the real
# program (run inside xvfb-run): with "Select" bound to Q and the quick
# transform to T, a picture twice the window's size saved as a TIFF, a
# rectangle selected and copied, T (the selection goes straight to its
# transform) and Return leave the quick transform selecting again; then a new
# empty layer (Ctrl+L) and Ctrl+X.  Whatever Cut answers (a message is taken
# by its OK), the keys reach the canvas again: Ctrl+0 fits the picture and
# Ctrl+Alt+0 shows it at its actual size (the title's zoom), Ctrl+Shift+S
# shows the save panel, Ctrl+Z takes the new layer back (the title's mark
# goes) and Escape ends the quick transform (its options bar goes).  Then
# Ctrl+X over a rectangle of the selection tool on a new empty layer, and
# the zoom keys again.
# Usage: keys-after-cut-test.sh PROGRAM RESOURCES
program=$1 resources=$2
. "$(dirname "$0")/program-session.sh"

bool_preference "$preferences" "Default save format is Tiff" true false
bind_hotkey 506 81 749 84
mkdir -p "$work/pictures"
convert-im6.q16 -size 2000x1400 gradient:white-navy "$work/pictures/large.png"
start "$work/pictures/large.png"
opened() { [[ "$(title)" == "large.png @ "*" %" ]]; }
await "the picture did not open: $(title)" opened
keys ctrl+alt+0
await "Ctrl+Alt+0 does not title the actual size: $(title)" title_is "large.png @ 100.0 %"
save_as "$work/keys.tif"
# The fitted zoom is under half: the picture is twice the view's size.
fitted() {
  local zoom
  zoom=$(sed -nE 's/^keys\.tif\*? @ ([0-9]+)\.[0-9] %$/\1/p' <<<"$(title)")
  [ -n "$zoom" ] && ((zoom >= 40 && zoom < 50))
}

focus_window
keys q
await "Q shows no selection options" options_bar_up
stroke 350 250 450 350
keys ctrl+c t
keys Return
# Ctrl+S comes after Return, so the unmarked title says the transform was
# committed; the options bar still up says the quick transform, not the
# brush, is current.
keys ctrl+s
await "Ctrl+S after the transform leaves the title marked: $(title)" title_is "keys.tif @ 100.0 %"
options_bar_up || fail "Return after the selection's transform leaves no selection options"

keys ctrl+l
await "Ctrl+L leaves the title unmarked: $(title)" title_is "keys.tif* @ 100.0 %"
# Ctrl+X, then the zoom keys.  A message would hold Ctrl+0 until its OK:
# either the message shows or the picture fits.
cut_then_zoom() {
  shown_windows >"$work/windows"
  keys ctrl+x ctrl+0
  fitted_or_asked() { fitted || question_up; }
  await "Ctrl+0 after Ctrl+X neither fits the picture nor meets a message: $(title)" fitted_or_asked
  if ! fitted; then
    dialog "the message after Ctrl+X does not take the keyboard"
    keys Return
    await "OK leaves the message up" dialog_gone
    focus_window
    keys ctrl+0
    await "Ctrl+0 after the message's OK does not fit the picture: $(title)" fitted
  fi
  keys ctrl+alt+0
  await "Ctrl+Alt+0 after Ctrl+X does not title the actual size: $(title)" title_is "keys.tif* @ 100.0 %"
}
cut_then_zoom

shown_windows >"$work/windows"
keys ctrl+shift+s
dialog "Ctrl+Shift+S shows no save panel"
keys Escape
await "Escape leaves the save panel up" dialog_gone
focus_window
keys ctrl+z
await "Ctrl+Z does not take the new layer back: $(title)" title_is "keys.tif @ 100.0 %"
keys Escape
await "Escape leaves the quick transform's options bar up" options_bar_gone

# The same over a rectangle the selection tool keeps on a new empty layer:
# Cut is a step there (the title is marked), and the keys work after it.
keys ctrl+l q
await "Q shows no selection options" options_bar_up
stroke 350 250 450 350
keys ctrl+s
await "Ctrl+S leaves the title marked: $(title)" title_is "keys.tif @ 100.0 %"
cut_then_zoom
quit_discarding
echo "keys after cut test passed"
