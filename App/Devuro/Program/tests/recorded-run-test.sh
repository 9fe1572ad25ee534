#!/usr/bin/env bash
# A recording made through the real main window (run inside xvfb-run), then
# replayed by a fresh start of the program: New with its save question
# answered, strokes (the second in the red of the colour editor's wheel), a
# layer edit, Save As and a PNG copy, recorded from the Action menu and
# saved.  The replay asks nothing and ends with the same layered TIFF and the
# same PNG, so the colour chosen in the editor replays.  The title's unsaved-changes mark follows the
# document on the way.  Menus are reached by the keyboard.
# Usage: recorded-run-test.sh PROGRAM RESOURCES
program=$1 resources=$2
export IKZ_AUTOSAVE=-1 IKZ_AUTORESTORE_OFF=1 IKZ_DISABLE_MULTI_TOUCH=1
# The Action menu, where recordings start and stop.
export IKZ_ACTION=1
app_width=800 app_height=600
. "$(dirname "$0")/program-session.sh"

# Types the file's path into the save panel that shows and confirms it.
save_in_panel() { # why path
  dialog "$1"
  xdotool type "$2"
  keys Return
  await "the save panel stays up" question_gone
  focus_window
}

# ---- the live run ---------------------------------------------------------------
out=$work/out
mkdir -p "$out"
start
await "no untitled document" title_is "Untitled @ 100.0 %"
stroke 300 300 400 350
await "the stroke leaves the title unmarked" title_is "Untitled* @ 100.0 %"

# Action: Start Recording.
choose Action 0
# File > New: the save question first; Tab, space is Don't Save.
menu File 0
keys Return
dialog "New asks nothing about the unsaved changes"
keys Tab space
await "the question stays after Don't Save" question_gone
focus_window
await "New leaves the changed canvas: $(title)" title_is "Untitled @ 100.0 %"

stroke 200 200 400 300
# The colour editor: a click on the wheel's red snap point (under the
# title and the colour strip, on the 202-point wheel's right edge).  It
# stays up, at the window's right: the second stroke keeps left of it, and
# the panels are the windows that come after it.
open_colour_editor
xdotool mousemove $((ex + 1 + 192)) $((ey + 20 + 35 + 101)) click 1
shown_windows >"$work/windows"
focus_window
stroke 300 100 240 400
# Image: Image Size..., Canvas Size..., Adjustments, Crop Tool, Rotate Left,
# Rotate Right, Flip Vertical, Mirror, Flip Layer Vertical, Mirror Layer.
menu Image 9
keys Return
await "the strokes leave the title unmarked" title_is "Untitled* @ 100.0 %"
# File: New, New FlipBook, Open..., Close, Save, Save As...
menu File 5
keys Return
save_in_panel "File > Save As... shows no save panel" "$out/drawing.tif"
await "Save As does not name the document: $(title)" title_is "drawing.tif @ 100.0 %"

# File, saved: New, New FlipBook, Open..., Close, Save As..., Save a Copy As...;
# a PNG copy.
menu File 5
keys Return
dialog "File > Save a Copy As... shows no save panel"
xdotool type "$out/export.png"
# Tab from the name field reaches the list of formats; Alt+Down opens it, the
# entry is picked by typing its start and Return closes the list.
keys Tab
shown_windows >"$work/panel-windows"
keys alt+Down
types_up() { [ -n "$(comm -13 "$work/panel-windows" <(shown_windows))" ]; }
await "Tab and Alt+Down from the name field do not open the list of formats" types_up
xdotool type PNG
keys Return
types_gone() { ! types_up; }
await "the list of formats stays open" types_gone
keys Return
await "the save panel stays up" question_gone
focus_window
menus_answer
await "the copy renames the document: $(title)" title_is "drawing.tif @ 100.0 %"

# Action, recording: Start Recording is greyed, Stop first; stopped once
# the next menu opens.
choose Action 0
menus_answer
# Action, stopped: Start Recording, Playback, Save Recording...
menu Action 2
keys Return
save_in_panel "Action > Save Recording... shows no save panel" "$out/recording.xml"
menus_answer
kill -TERM "$pid"
status=0
wait "$pid" || status=$?
pid=""
status=$(exit_status "$status" "$work/log")
[ "$status" -eq 0 ] || fail "status $status after SIGTERM"
for file in drawing.tif export.png recording.xml; do
  [ -s "$out/$file" ] || fail "the live run wrote no $file: $(ls "$out")"
done
for kind in FileNew Brush ChangeColor FlipCanvas SaveFileAs; do
  grep -q "<type>$kind</type>" "$out/recording.xml" || fail "no $kind action recorded"
done
grep -q '<key>saveAnswer</key>' "$out/recording.xml" || fail "the save question's answer is not recorded"
grep -qE '<canvasWidth>[0-9]+</canvasWidth>' "$out/recording.xml" &&
  grep -qE '<canvasHeight>[0-9]+</canvasHeight>' "$out/recording.xml" ||
  fail "the recording does not name the canvas it started on"
mkdir "$work/live-out"
mv "$out/drawing.tif" "$out/export.png" "$work/live-out/"

# ---- the replay in a fresh start -------------------------------------------------
# A user of its own, so that no preference of the live run counts.
replay=$work/replay-user
mkdir -p "$replay" && mkdir -m 700 "$replay/run"
export HOME=$replay/home XDG_CONFIG_HOME=$replay/config XDG_DATA_HOME=$replay/data XDG_CACHE_HOME=$replay/cache
export XDG_RUNTIME_DIR=$replay/run
status=0
timeout 120 "$work/bin/Devuro" --appwidth=800 --appheight=600 --testrecording="$out/recording.xml" \
  --testsaveimage="$work/replay-final.png" >"$work/replay.log" 2>&1 || status=$?
status=$(exit_status "$status" "$work/replay.log")
[ "$status" -eq 0 ] || fail "the replay ended with status $status: $(cat "$work/replay.log")"
for file in drawing.tif export.png; do
  [ -s "$out/$file" ] || fail "the replay wrote no $file: $(cat "$work/replay.log")"
done

# The same layered file, which both readers read.
tiffinfo "$out/drawing.tif" >/dev/null 2>&1 || fail "tiffinfo cannot read the replayed file"
identify-im6.q16 "$out/drawing.tif" >/dev/null 2>&1 || fail "identify cannot read the replayed file"
cmp -s "$work/live-out/drawing.tif" "$out/drawing.tif" || fail "the replayed TIFF differs from the live one"
darkest=$(convert-im6.q16 "$out/export.png" -colorspace Gray -format '%[fx:minima]' info:)
awk -v d="$darkest" 'BEGIN { exit !(d < 0.5) }' || fail "the PNG copy holds no stroke"
identify-im6.q16 -format '%m %wx%h\n' "$out/export.png" | grep -q '^PNG 800x578$' ||
  fail "the copy is not an 800 x 578 PNG: $(identify-im6.q16 "$out/export.png")"
# The second stroke is red: somewhere red keeps its red and loses green and
# blue alike.
reds=$(convert-im6.q16 "$out/export.png" -depth 8 txt:- |
  sed -nE 's/^[^(]*\(([0-9]+),([0-9]+),([0-9]+).*/\1 \2 \3/p' |
  awk '$1 >= 250 && $2 <= 200 && $2 - $3 <= 3 && $3 - $2 <= 3 { n++ } END { print n + 0 }')
[ "$reds" -gt 50 ] || fail "the replayed PNG holds no red stroke ($reds red pixels)"
differ=$(compare-im6.q16 -metric AE "$work/live-out/export.png" "$out/export.png" null: 2>&1 || true)
[ "$differ" = 0 ] || fail "$differ pixels of the replayed PNG differ from the live one"
echo "recorded run test passed"
