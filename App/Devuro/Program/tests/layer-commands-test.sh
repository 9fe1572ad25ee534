#!/usr/bin/env bash
# The layer commands' hot keys in the real program (run inside xvfb-run):
# Ctrl+L adds a layer above the current one, Ctrl+E merges it down, Ctrl+G
# adds a group, each one undo step; saved as a layered TIFF, the file holds
# the layers by name in their order.
# Usage: layer-commands-test.sh PROGRAM RESOURCES
program=$1 resources=$2
. "$(dirname "$0")/program-session.sh"

bool_preference "$preferences" "Default save format is Tiff" true false
start
await "no untitled document" title_is "Untitled @ 100.0 %"

# The layers of a saved TIFF above the canvas's first one, bottom up, by
# name (the thumbnail's page left out).
layer_names() { tiffinfo "$1" 2>/dev/null | sed -n 's/^ *PageName: //p' | grep -vx Thumbnail | sed 1d | tr '\n' ' '; }

keys ctrl+l ctrl+l ctrl+e ctrl+g
save_as "$work/layers.tif"
names=$(layer_names "$work/layers.tif")
[ "$names" = "Layer2 Group1 " ] || fail "Ctrl+L, Ctrl+L, Ctrl+E and Ctrl+G leave the layers: $names"

# Each command is one step: undo takes the group away, then the merge.
keys ctrl+z ctrl+z
save_as "$work/undone.tif"
names=$(layer_names "$work/undone.tif")
[ "$names" = "Layer2 Layer3 " ] || fail "two undos leave the layers: $names"
quit_discarding_if_asked
echo "layer commands test passed"
