#!/usr/bin/env bash
# A new layer's drawn name in the real program (run inside xvfb-run): each
# Ctrl+L adds a layer whose drawn name ("Layer" and its number, a picture of
# the rows' size) is made with it, whether or not a layer pane is on screen;
# saved as a layered TIFF, the file keeps the drawn name right after the
# layer's page, as the new document's first layer, Layer1, does.  Ctrl+Z
# takes the layer and its drawn name away in one step.
# Usage: drawn-names-test.sh PROGRAM RESOURCES
program=$1 resources=$2
. "$(dirname "$0")/program-session.sh"

bool_preference "$preferences" "Default save format is Tiff" true false
start
await "no untitled document" title_is "Untitled @ 100.0 %"

# The saved file's pages in order: a layer's name, or "drawn" for a drawn
# name (a reduced image of 172 by 66), the canvas's thumbnail left out.
pages() {
  tiffinfo "$1" 2>/dev/null | awk '
    function flush() { if (reduced && size) printf "drawn "; else if (name != "" && name != "Thumbnail") printf "%s ", name }
    /^TIFF Directory at offset/ { flush(); reduced = size = 0; name = "" }
    /Subfile Type: reduced-resolution/ { reduced = 1 }
    /Image Width: 172 Image Length: 66/ { size = 1 }
    /^ *PageName: / { sub(/^ *PageName: /, ""); name = $0 }
    END { flush() }'
}

keys ctrl+l ctrl+l
save_as "$work/layers.tif"
saved=$(pages "$work/layers.tif")
[ "$saved" = "Layer1 drawn Layer2 drawn Layer3 drawn " ] || fail "two new layers are saved as: $saved"

focus_window
keys ctrl+z
save_as "$work/undone.tif"
saved=$(pages "$work/undone.tif")
[ "$saved" = "Layer1 drawn Layer2 drawn " ] || fail "after Ctrl+Z the file holds: $saved"
quit_discarding_if_asked
echo "drawn names test passed"
