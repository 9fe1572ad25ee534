#!/usr/bin/env bash
# A brush-set file of 40 brushes opened by a new user in the real program
# (run inside xvfb-run): the brush palette keeps the set it showed before,
# at the import and at the next start, and the user library stores that set
# as the quick set.  The palette's height tells its brushes, two to a row.
# Usage: brush-set-quick-test.sh PROGRAM RESOURCES
program=$1 resources=$2
brush_palette=shown
. "$(dirname "$0")/program-session.sh"

mkdir "$work/set"
{
  echo '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>'
  echo '<brushPresets version="1.4">'
  echo '  <group name="Forty" displayName="Forty Pens" collapsed="false" maxCount="40">'
  for ((n = 0; n < 40; n++)); do
    echo "    <brush name=\"Custom $((10000 + n))\">"
    echo '      <brushParameters minRadius="2.0" maxRadius="9.0" minOpacity="0.5" maxOpacity="1.0" squish="1.0"/>'
    echo "      <mediaType value=\"pen\" cmdId=\"$((10000 + n))\"/>"
    echo "      <personalized name=\"Pen $n\" icon=\"\" iconType=\"custom\" useTextureIcon=\"false\"/>"
    echo '    </brush>'
  done
  echo '  </group>'
  echo '</brushPresets>'
} >"$work/set/Forty.xml"
xmllint --noout "$work/set/Forty.xml"
(cd "$work/set" && zip -qj "$work/Forty.ikbrushes" Forty.xml)
library() { sqlite3 "$preferences/UserBrushes_v100.sqlite3" "$1"; }

palette_up() { palette=$(named_window "Brush Palette") && [ -n "$palette" ]; }
palette_height() {
  await "no brush palette" palette_up
  # It comes after the main window: one of the program's windows, no question.
  shown_windows >"$work/windows"
  menus_answer
  read -r _ _ _ height <<<"$(frame_of "$palette")"
  echo "$height"
}

start
first=$(palette_height)
quit

start "$work/Forty.ikbrushes"
imported() { [ "$(library "SELECT count(*) FROM BrushSet WHERE personalizedName = 'Forty Pens'")" -gt 0 ]; }
await "the set did not reach the user library" imported
# The library opens on the imported set once the import is done: a window
# of 384 x 487, never placed.
library_up() {
  local id w h
  for id in $(shown_windows); do
    read -r _ _ w h <<<"$(frame_of "$id")"
    [ "$w" = 384 ] && [ "$h" = 487 ] && return 0
  done
  return 1
}
await "the import shows no brush library" library_up
height=$(palette_height)
[ "$height" = "$first" ] || fail "the palette is $height points high after the import, not $first"
quit
quick=$(library "SELECT Value FROM Configurations WHERE Name = 'QuickBrushSet'" || true)
[ -n "$quick" ] && [ "$quick" != Forty ] || fail "the quick set stored is '$quick'"

start
# The library, left open at the quit, comes back beside the palette.
await "the brush library left open does not come back" library_up
height=$(palette_height)
[ "$height" = "$first" ] || fail "the palette is $height points high at the next start, not $first"
quit
echo "brush set quick test passed"
