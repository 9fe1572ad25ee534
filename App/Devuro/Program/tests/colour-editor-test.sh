#!/usr/bin/env bash
# The colour editor window as a new user meets it (run inside xvfb-run):
# Window > Color Editor, chosen by the keyboard, opens the never-placed
# window at the right of the main window; a click on the wheel's red snap
# point makes red the brush colour, and a stroke saved to a file is red.
# The window's place and visibility are in the preference file at Quit and
# bring it back there at the next start.  With "Use System Color Editor" the
# same menu item opens the system colour panel instead.
# The never-placed window below its title (strip, wheel and the swatch grid
# of 21 colours with the drop cell) shows as the stored picture, made by the
# program and looked at once; a different one is kept as SHOT.
# Usage: colour-editor-test.sh PROGRAM RESOURCES STORED SHOT
program=$1 resources=$2 stored=$3 kept=$4
. "$(dirname "$0")/program-session.sh"

file=$preferences/userPreferences.xml
stored() { xmllint --nonet --xpath "string(//*[@name='$1']/@value)" "$file"; }
# The reddest pixel of the saved picture's stroke band, as "R G B".
reddest() {
  convert-im6.q16 "$1" -quiet -crop 320x80+80+340 +repage -depth 8 txt:- |
    sed -nE 's/^[^(]*\(([0-9]+),([0-9]+),([0-9]+).*/\1 \2 \3/p' |
    awk '{ d = $1 - ($2 + $3) / 2; if (d > best) { best = d; line = $0 } } END { print line }'
}

# The pads and the docked tool bar stay out of the way.
bool_preference "$preferences" "Tool Palette Visible" false true
start
await "no untitled document" title_is "Untitled @ 100.0 %"
open_colour_editor
# Below the title, whose text is the platform's font.
editor_shot() { import-im6.q16 -window root -crop "204x450+$ex+$((ey + 20))" +repage -depth 8 "$work/editor.png"; }
as_stored() { editor_shot && same "$work/editor.png" "$stored"; }
for ((until = SECONDS + 60; SECONDS < until; )); do as_stored && break; done
if ! as_stored; then
  cp "$work/editor.png" "$kept"
  fail "the colour editor differs from $stored in $(differ "$work/editor.png" "$stored") pixels; kept as $kept"
fi

# The red snap point lies on the ring's right edge: the wheel, under the
# title (20) and the colour strip (35), is 202 points square.
xdotool mousemove $((ex + 1 + 192)) $((ey + 20 + 35 + 101)) click 1
focus_window
stroke 100 400 360 400
await "the stroke leaves the title unmarked" title_is "Untitled* @ 100.0 %"
# The editor stays up: the save panel is the window that comes after it.
shown_windows >"$work/windows"
save_as "$work/red.tif"
read -r r g b <<<"$(reddest "$work/red.tif")"
# The pencil covers partly: red over white keeps its red and takes the same
# share of green and blue away.
[ "${r:-0}" -ge 250 ] && [ "$g" -le 200 ] && [ $((g - b)) -ge -3 ] && [ $((g - b)) -le 3 ] ||
  fail "the stroke is \"$r $g $b\", not red"

# Dragged by its title 250 points left and 80 down, it stays there.
xdotool mousemove $((ex + 100)) $((ey + 8)) mousedown 1
for i in $(seq 1 10); do xdotool mousemove $((ex + 100 - 25 * i)) $((ey + 8 + 8 * i)); done
xdotool mouseup 1
moved="$((ex - 250)) $((ey + 80)) $ew $eh"
await "the dragged editor is at $(frame_of "$editor"), not $moved" eval '[ "$(frame_of "$editor")" = "$moved" ]'
quit
[ "$(stored "QColor Editor Visible")" = true ] || fail "the editor's visibility is stored as $(stored "QColor Editor Visible")"
[ "$(stored "QColor Editor Position")" != "32767,32767" ] || fail "the editor's place is not stored"

# The next start shows it where it was left; its close button hides it,
# which the preference file keeps.
start
await "the next start shows no colour editor" editor_shown
await "the editor comes back at $(frame_of "$editor"), not $moved" eval '[ "$(frame_of "$editor")" = "$moved" ]'
read -r ex ey _ <<<"$moved"
# Restored before the main window showed, it rises above it (xwininfo
# lists the top first); then its close button, at the title's left.
over_main() { xwininfo -root -children | grep -m1 -oE "^ +0x[0-9a-f]+ \"(Color Editor|[^\"]* @ [^\"]*)\"" | grep -q "Color Editor"; }
await "the restored editor stays under the main window" over_main
xdotool mousemove $((ex + 8)) $((ey + 9)) click 1
await "the close button leaves the editor shown" eval '! xwininfo -id "$editor" 2>/dev/null | grep -q IsViewable'
quit_discarding_if_asked
[ "$(stored "QColor Editor Visible")" = false ] || fail "the closed editor is stored as visible"

# Preferring the system colour editor, the same item opens the colour panel.
bool_preference "$preferences" "Use System Color Editor" true false
start
await "no untitled document" title_is "Untitled @ 100.0 %"
menu Window 5
keys Return
panel_shown() { [ -n "$(named_window "Select Color")" ]; }
await "Window > Color Editor shows no colour panel" panel_shown
[ -z "$(named_window "Color Editor")" ] || fail "the colour editor window opened beside the colour panel"
# Nothing was painted: Quit asks nothing.
focus_window
quit
echo "colour editor test passed"
