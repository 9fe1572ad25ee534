#!/usr/bin/env bash
# The panels' layout kept across runs (run inside xvfb-run): a first start
# and Quit store the fresh layout in the preference file (never-placed
# positions and sizes, only the brush palette and the tool bar open, the
# panels' dock sides); a layout changed in the file, even one placed far off
# every screen, comes back from the next start and Quit as it was stored.
# Usage: panel-layout-test.sh PROGRAM RESOURCES
program=$1 resources=$2
# The fresh layout has the brush palette open.
brush_palette=shown
. "$(dirname "$0")/program-session.sh"

file=$preferences/userPreferences.xml
stored() { xmllint --nonet --xpath "string(//*[@name='$1']/@value)" "$file"; }
expect() {
  local got
  got=$(stored "$1")
  [ "$got" = "$2" ] || fail "\"$1\" is \"$got\", not \"$2\""
}

start
quit
[ -f "$file" ] || fail "Quit stored no preference file"
for name in "QBrush Editor Position" "QBrush Editor Size" "QBrush Palette Position" "QBrush Palette Size" \
            "QBrush Library Position" "QBrush Library Size" "Tavix Library Position" "QColor Editor Position" \
            "QColor Editor Size" "Layers Editor Position" "Image Color Editor Position" "Image Color Editor Size" \
            "Tool Palette Position" "Tool Options Panel Position"; do
  expect "$name" "32767,32767"
done
expect "QColor Editor Palette Size" "0,180"
for name in "QBrush Palette Visible" "Tool Palette Visible"; do expect "$name" true; done
for name in "QBrush Editor Visible" "QBrush Library Visible" "Tavix Library Visible" "QColor Editor Visible" \
            "Layers Editor Visible" "Tool Options Panel Visible"; do
  expect "$name" false
done
expect "QBrush Palette Dock Position" 4
expect "Layers Editor Dock Position" 8
expect "Tool Palette Dock Position" 1
expect "Tool Options Panel Dock Position" 2
expect "QBrush Property Group Collapse Status" 16

# A layout of the user's own, one panel far off every screen.
change() { sed -i "s|name=\"$1\" value=\"[^\"]*\"|name=\"$1\" value=\"$2\"|" "$file"; }
change "QBrush Palette Position" "-5000,90000"
change "QBrush Palette Size" "240,420"
change "QBrush Palette Dock Position" 8
change "QBrush Palette Visible" false
change "Layers Editor Visible" true
expect "QBrush Palette Position" "-5000,90000"
start
quit
expect "QBrush Palette Position" "-5000,90000"
expect "QBrush Palette Size" "240,420"
expect "QBrush Palette Dock Position" 8
expect "QBrush Palette Visible" false
expect "Layers Editor Visible" true
expect "Tool Palette Visible" true
echo "panel layout test passed"
