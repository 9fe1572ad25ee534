#!/usr/bin/env bash
# A text layer in the real program (run inside xvfb-run): with the "Add Text
# Layer" command bound to J in the user's hotkeys file, J opens the text
# editor, the typed text and Ctrl+Return add a text layer; saved as a
# layered TIFF, the picture shows dark text pixels and the file keeps the
# text; after Ctrl+Z the picture is blank again and a drag paints.
# Usage: text-layer-test.sh PROGRAM RESOURCES
program=$1 resources=$2
. "$(dirname "$0")/program-session.sh"

bool_preference "$preferences" "Default save format is Tiff" true false
bind_hotkey 602 74
start
await "no untitled document" title_is "Untitled @ 100.0 %"

layer_count() { tiffinfo "$1" 2>/dev/null | grep -c '^ *PageName: ' || true; }

keys j
dialog "J shows no text editor"
# The new text is one selected space: typing replaces it.
xdotool type "Hello"
keys ctrl+Return
await "Ctrl+Return leaves the text editor up" dialog_gone
# The new text layer takes up the transform tool, whose options bar shows.
await "no options bar for the new text layer" question_up
shown_windows >"$work/windows"
save_as "$work/text.tif"
dark=$(darkest_saved "$work/text.tif")
awk -v d="$dark" 'BEGIN { exit !(d < 0.5) }' || fail "the saved picture shows no text: darkest $dark"
grep -q Hello "$work/text.tif" || fail "the saved file does not keep the layer's text"
layers=$(layer_count "$work/text.tif")

# The new text layer is one step.
focus_window
keys ctrl+z
save_as "$work/undone.tif"
dark=$(darkest_saved "$work/undone.tif")
awk -v d="$dark" 'BEGIN { exit !(d > 0.9) }' || fail "after Ctrl+Z the picture still shows text: darkest $dark"
[ "$(layer_count "$work/undone.tif")" -lt "$layers" ] || fail "after Ctrl+Z the text layer is still saved"

# The undo took the transform's work away, and the transform with it: the
# pen paints again.
focus_window
stroke 330 300 600 300
await "after Ctrl+Z a drag leaves the title unmarked: $(title)" titled "undone.tif*"
keys ctrl+s
await "Ctrl+S leaves the title marked: $(title)" titled "undone.tif"
dark=$(darkest_saved "$work/undone.tif")
awk -v d="$dark" 'BEGIN { exit !(d < 0.8) }' || fail "after Ctrl+Z a drag paints nothing: darkest $dark"
quit_discarding_if_asked
echo "text layer test passed"
