#!/usr/bin/env bash
# What the pen does after a paste and a text layer in the real program (run
# inside xvfb-run): a stroke, Ctrl+A, Ctrl+C, Ctrl+V and Return leave a
# pasted layer; a second Ctrl+V and Return paste again; in the new document
# that Ctrl+N gives, a drag paints (ink in the saved file, no clipboard
# content in it); after a text layer's Ctrl+Return and Return a drag paints
# too.  The layers are named "Layer" and a number, the first one Layer1.
# Usage: paste-then-paint-test.sh PROGRAM RESOURCES
program=$1 resources=$2
. "$(dirname "$0")/program-session.sh"

bool_preference "$preferences" "Default save format is Tiff" true false
bind_hotkey 602 74
app_width=1200 app_height=800
start
saved_canvas pasted
layer_names() { tiffinfo "$1" 2>/dev/null | sed -n 's/^ *PageName: //p' | grep -vx Thumbnail | tr '\n' ' '; }
# "WIDTH HEIGHT X Y" of the dark pixels of a saved picture's first page.
ink() { convert-im6.q16 "$1[0]" -alpha off -colorspace gray -negate -threshold 30% -format '%@' info: | sed 's/[x+]/ /g'; }

focus_window
stroke 330 300 420 300
save "the stroke" painted
read -r _ _ _ stroke_y <<<"$(ink "$file")"
# The paste lands where the copy came from: a layer of its own above the
# painted one, kept by Return.
# The transform's puck follows the hovering pointer, its orange centre about
# it, once the paste is there to transform: the pointer moves by a pixel
# and back to where the stroke ended.
puck_up() {
  local x y
  read -r x y _ <<<"$(geometry)"
  xdotool mousemove $((x + 421)) $((y + 301)) mousemove $((x + 420)) $((y + 300))
  shot "$work/puck.png" "4x4+426+308"
  [ "$(convert-im6.q16 "$work/puck.png" -format '%[fx:mean.r > 0.8 && mean.b < 0.5]' info:)" = 1 ]
}
puck_gone() { ! puck_up; }
# A paste placed by Return, saved as SHOT: the file's layers are then NAMES.
paste_and_place() {
  keys ctrl+v
  await "no puck for $1" puck_up
  keys Return
  await "Return leaves the puck up after $1" puck_gone
  save "$1" "$2"
  names=$(layer_names "$file")
  [ "$names" = "$3" ] || fail "$1 leaves the layers: $names"
}
keys ctrl+a ctrl+c
paste_and_place "the paste" once "Layer1 Layer2 "
# A second paste after Return is one as well, not kept for later.
paste_and_place "the second paste" twice "Layer1 Layer2 Layer3 "

# A new document: the drag paints with the brush, and nothing of the
# clipboard comes into it.
keys ctrl+n
await "Ctrl+N shows no new document: $(title)" title_is "Untitled @ 100.0 %"
focus_window
stroke 330 420 600 420
await "the drag leaves the title unmarked: $(title)" title_is "Untitled* @ 100.0 %"
save_as "$work/new.tif"
file=$work/new.tif
read -r w h _ y <<<"$(ink "$file")"
((w > 200 && h < 20)) || fail "the drag in the new document left ink over ${w}x${h} at y $y, not a stroke's"
((y > stroke_y + 60)) || fail "the new document holds ink at y $y, where the clipboard's stroke was ($stroke_y)"
names=$(layer_names "$file")
[ "$names" = "Layer1 " ] || fail "the new document's layer is named $names"

# A text layer: Ctrl+Return in its editor, Return to place it; then, on a
# new layer above the text (Ctrl+L), a drag paints again.
shown_windows >"$work/windows"
keys j
dialog "J shows no text editor"
xdotool type "Hi"
keys ctrl+Return
await "Ctrl+Return leaves the text editor up" dialog_gone
focus_window
keys Return ctrl+l
keys ctrl+s
await "Ctrl+S leaves the title marked: $(title)" title_is "new.tif @ 100.0 %"
cp "$file" "$work/text.tif"
stroke 330 600 600 600
await "the drag after the text layer leaves the title unmarked: $(title)" titled "new.tif*"
keys ctrl+s
await "Ctrl+S leaves the title marked: $(title)" title_is "new.tif @ 100.0 %"
convert-im6.q16 "$work/text.tif[0]" -alpha off "$work/text.png"
convert-im6.q16 "$file[0]" -alpha off "$work/after-text.png"
read -r w h _ y <<<"$(convert-im6.q16 "$work/text.png" "$work/after-text.png" -compose difference -composite \
  -threshold 30% -format '%@' info: | sed 's/[x+]/ /g')"
((w > 200 && h < 20)) || fail "the drag after the text layer changed ${w}x${h} of the file, not a stroke's"
quit_discarding_if_asked
echo "paste then paint test passed"
