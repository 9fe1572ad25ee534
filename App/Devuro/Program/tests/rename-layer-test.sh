#!/usr/bin/env bash
# Renaming a layer in the real program (run inside xvfb-run): with the
# "Rename Layer" command bound to K in the user's hotkeys file, Ctrl+L adds a
# layer, K opens the rename dialog on it, the typed name and Return rename
# it; saved as a layered TIFF, the file holds the new name, and after Ctrl+Z
# the old one.
# Usage: rename-layer-test.sh PROGRAM RESOURCES
program=$1 resources=$2
. "$(dirname "$0")/program-session.sh"

bool_preference "$preferences" "Default save format is Tiff" true false
bind_hotkey 591 75
start
await "no untitled document" title_is "Untitled @ 100.0 %"

# The layers of a saved TIFF above the canvas's first one, bottom up, by
# name (the thumbnail's page left out).
layer_names() { tiffinfo "$1" 2>/dev/null | sed -n 's/^ *PageName: //p' | grep -vx Thumbnail | sed 1d | tr '\n' ' '; }

keys ctrl+l k
dialog "K shows no rename dialog"
# The name field has the keyboard, its text selected.
xdotool type "Sky <b>line</b>"
keys Return
await "Return leaves the rename dialog up" question_gone
save_as "$work/renamed.tif"
names=$(layer_names "$work/renamed.tif")
[ "$names" = "Sky <b>line</b> " ] || fail "the renamed layer is saved as: $names"

# The rename is one step.
focus_window
keys ctrl+z
save_as "$work/undone.tif"
names=$(layer_names "$work/undone.tif")
[ "$names" = "Layer2 " ] || fail "after Ctrl+Z the layer is saved as: $names"

# Escape cancels: the document is not changed.
focus_window
keys k
dialog "K shows no rename dialog again"
xdotool type "Other"
keys Escape
await "Escape leaves the rename dialog up" question_gone
title_is "undone.tif @ 100.0 %" || fail "a cancelled rename marks the document changed: $(title)"
quit_discarding_if_asked
echo "rename layer test passed"
