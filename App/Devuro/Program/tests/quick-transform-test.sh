#!/usr/bin/env bash
# The quick transform in the real program (run inside xvfb-run): with
# "Select" bound to Q and the quick transform to T in the user's hotkeys
# file, a rectangle selected over part of a stroke, T, a drag on the puck's
# outer ring and Return move that part 40 pixels right in the saved file,
# and Ctrl+Z brings the stroke back as it was.
# Usage: quick-transform-test.sh PROGRAM RESOURCES
program=$1 resources=$2
. "$(dirname "$0")/program-session.sh"

bool_preference "$preferences" "Default save format is Tiff" true false
cat >"$preferences/customizedHotkeys.xml" <<XML
<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<hotkeys version="1.0">
  <command cmdId="506" key="81"/>
  <command cmdId="749" key="84"/>
</hotkeys>
XML
start
await "no untitled document" title_is "Untitled @ 100.0 %"
file=$work/quick.tif
keys ctrl+shift+s
dialog "Ctrl+Shift+S shows no save panel"
xdotool type "$file"
keys Return
await "Save As does not name the document: $(title)" title_is "quick.tif @ 100.0 %"
saved() { convert-im6.q16 "$file[0]" -alpha off "$work/$1.png" 2>/dev/null; }
saved plain
# The box of what changed between two saves: "WIDTH HEIGHT X Y".
changed() {
  convert-im6.q16 "$work/$1.png" "$work/$2.png" -compose difference -composite -threshold 10% \
    -format '%@' info: | sed 's/[x+]/ /g'
}
marked() { [[ "$(title)" == "quick.tif* @ "*" %" ]]; }
save() {
  await "$1 leaves the title unmarked: $(title)" marked
  keys ctrl+s
  await "Ctrl+S leaves the title marked: $(title)" title_is "quick.tif @ 100.0 %"
  saved "$2"
}

# A stroke from window x 330 to 420 with the brush.
focus_window
stroke 330 300 420 300
save "the stroke" painted
read -r sw sh sx _ <<<"$(changed plain painted)"
((sw > 0)) || fail "the stroke changed nothing in the file"

# Q: the selection tool's rectangle from 350 to 450 over the stroke's end;
# T transforms what it selects.
keys q
stroke 350 250 450 350
keys t
# The pen over the selection brings the puck up under it; 55 pixels right
# of the puck's centre is its outer ring, which moves the selection.
read -r x y _ <<<"$(geometry)"
xdotool mousemove $((x + 400)) $((y + 300))
# The puck's ring shows 55 from its centre (the pointer) once it is up, here
# down and right, inside the selection and away from its outline and the
# stroke.
puck_up() {
  shot "$work/puck.png" "6x6+436+336"
  [ "$(convert-im6.q16 "$work/puck.png" -colorspace Gray -format '%[fx:maxima < 0.97]' info:)" = 1 ]
}
await "the puck does not come up over the selection" puck_up
xdotool mousemove $((x + 455)) $((y + 300)) mousedown 1
for i in $(seq 1 20); do xdotool mousemove $((x + 455 + 2 * i)) $((y + 300)); done
xdotool mouseup 1
# With the pointer away (and the puck with it) the floating part shows
# where it went, beyond the stroke's end, before Return commits it.
xdotool mousemove $((x + 800)) $((y + 500))
shown_moved() {
  shot "$work/moved-shot.png" "6x6+430+297"
  [ "$(convert-im6.q16 "$work/moved-shot.png" -colorspace Gray -format '%[fx:minima < 0.8]' info:)" = 1 ]
}
await "the floating part does not show where it was moved" shown_moved
keys Return
save "the transform's commit" moved

# The stroke's pixels from 350 moved 40 to the right: the file changed from
# inside the stroke (where they left) to 40 beyond its end (where they are
# now), over the stroke's rows only; a part only cleared would end with the
# stroke.
read -r w h x0 _ <<<"$(changed painted moved)"
((w > 0)) || fail "the move changed nothing in the file"
((x0 > sx && x0 < sx + sw - 40)) || fail "the move changed the file from $x0, not inside the stroke from $sx"
end=$((x0 + w)) want=$((sx + sw + 40))
((end >= want - 6 && end <= want + 6)) || fail "the move changed the file up to $end, not 40 beyond the stroke's end"
((h <= sh + 4)) || fail "the move changed the file over $h rows, more than the stroke's $sh"
# One undo takes the transform back: the file is the painted one again.
keys ctrl+z
save "Ctrl+Z" undone
same "$work/painted.png" "$work/undone.png" || fail "Ctrl+Z does not bring the stroke back: $(differ "$work/painted.png" "$work/undone.png") pixels differ"
quit_discarding_if_asked
echo "quick transform test passed"
