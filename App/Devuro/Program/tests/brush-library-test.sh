#!/usr/bin/env bash
# The brush library in the real program (run inside xvfb-run): a recording
# that chooses brush 0 and draws one stroke paints it with the factory
# library's pencil, which a start without the library cannot; the command
# file and the user's library are in the preference folder after the end.
# File > Export Brushes..., chosen by keyboard, writes a library that sqlite3
# reads, with no failure shown.
# Window > Brush Library by keyboard shows the library; a set dragged to the
# top by its move button stays there in the user's library and on the
# screen after a restart, where the library comes back at its place by the
# main window, and so does a brush dragged from the Sketching
# panel onto the Painting panel.  A flick up from a set's marking-menu button
# makes a new set, which the user's library holds after the end.  The library
# after the set drag, its text masked, is compared with STORED; a different
# one is kept as SHOT.
# Usage: brush-library-test.sh PROGRAM RESOURCES STORED SHOT
set -euo pipefail
program=$1 resources=$2 stored=$3 kept=$4
. "$(dirname "${BASH_SOURCE[0]}")/screen-test-lib.sh"
[ -s "$resources/Presets/brushes.sqlite3" ] || fail "no factory library in $resources"

# The program beside the build's resources, and one with none.
program_beside "$program" "$resources"
mkdir "$work/bare"
ln "$program" "$work/bare/Devuro" 2>/dev/null || cp "$program" "$work/bare/Devuro"

# A user of our own per start, so that no preference of another run counts.
fresh_user() {
  local home=$work/$1
  mkdir -p "$home"
  mkdir -m 700 "$home/run"
  export HOME=$home/home XDG_CONFIG_HOME=$home/config XDG_DATA_HOME=$home/data XDG_CACHE_HOME=$home/cache
  export XDG_RUNTIME_DIR=$home/run
  prefs=$XDG_CONFIG_HOME/Brenvik/Inkmoor/8.0/Zarin
}
export IKZ_TURN_OFF_VEK=1 IKZ_TEST_NOT_FIRST_RUN=1 QT_QPA_PLATFORM=xcb IKZ_AUTOSAVE=-1 IKZ_AUTORESTORE_OFF=1 IKZ_DISABLE_MULTI_TOUCH=1

# ---- a recorded brush change and stroke --------------------------------------------
sample() { # type typeid x y pressure seconds (x and y in 1/256 pixel)
  printf '        <event>\n          <type>%s</type>\n          <typeid>%s</typeid>\n' "$1" "$2"
  printf '          <properties>\n            <dict>\n'
  printf '              <key>pressure</key><integer>%s</integer>\n' "$5"
  printf '              <key>timeStamp</key><real>%s</real>\n' "$6"
  printf '              <key>x</key><integer>%s</integer>\n              <key>y</key><integer>%s</integer>\n' "$3" "$4"
  printf '            </dict>\n          </properties>\n        </event>\n'
}
end() { # type typeid x y seconds (pixels)
  printf '        <event>\n          <type>%s</type>\n          <typeid>%s</typeid>\n' "$1" "$2"
  printf '          <properties>\n            <dict>\n'
  printf '              <key>pressure</key><integer>65535</integer>\n'
  printf '              <key>timeStamp</key><real>%s</real>\n' "$5"
  printf '              <key>x</key><real>%s</real>\n              <key>y</key><real>%s</real>\n' "$3" "$4"
  printf '            </dict>\n          </properties>\n        </event>\n'
}
{
  cat <<'HEAD'
<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<recording version="1.2">
  <duration>1.000000</duration>
  <actions>
    <action>
      <type>FileNew</type>
      <start>0.050000</start>
      <properties>
        <dict>
          <key>canvasHeight</key><integer>300</integer>
          <key>canvasResolution</key><real>100</real>
          <key>canvasResolutionUnit</key><string>pixels/inch</string>
          <key>canvasWidth</key><integer>400</integer>
          <key>saveAnswer</key><integer>0</integer>
        </dict>
      </properties>
    </action>
    <action>
      <type>ChangeBrush</type>
      <start>0.100000</start>
      <properties>
        <dict>
          <key>brushType</key><integer>0</integer>
          <key>flags</key><integer>0</integer>
        </dict>
      </properties>
    </action>
    <action>
      <type>Brush</type>
      <start>0.200000</start>
      <events>
HEAD
  sample PreviewPoint 31 $((50 * 256)) $((150 * 256)) 0 0
  end StrokeDown 37 50 150 0.01
  for i in $(seq 1 40); do
    sample StrokePoint 29 $(((50 + i * 7) * 256)) $((150 * 256)) 65535 "0.$(printf '%03d' $((10 + i * 5)))"
  done
  end StrokeUp 38 330 150 0.3
  printf '      </events>\n    </action>\n  </actions>\n</recording>\n'
} >"$work/stroke.xml"
xmllint --noout "$work/stroke.xml" || fail "the recording is not well formed"

replay() { # folder-of-program image
  local status=0
  timeout 120 "$work/$1/Devuro" --appwidth=800 --appheight=600 --testrecording="$work/stroke.xml" \
    --testsaveimage="$2" >"$work/$1.log" 2>&1 || status=$?
  status=$(exit_status "$status" "$work/$1.log")
  [ "$status" -eq 0 ] || fail "the replay of $1 ended with status $status: $(cat "$work/$1.log")"
  [ -s "$2" ] || fail "the replay of $1 saved no image: $(cat "$work/$1.log")"
}
dark() { convert-im6.q16 "$1" -colorspace Gray -threshold 90% -negate -format '%[fx:round(mean*w*h)]' info:; }

fresh_user replay
replay bin "$work/painted.png"
painted=$(dark "$work/painted.png")
[ "$painted" -ge 200 ] || fail "the stroke left $painted dark pixels: $(cat "$work/bin.log")"
[ -s "$prefs/brushCmds.xml" ] || fail "no brush command file at the end: $(ls "$prefs")"
xmllint --noout "$prefs/brushCmds.xml" || fail "the brush command file is not well formed"
grep -q '<commands version="1.0"' "$prefs/brushCmds.xml" || fail "the command file: $(cat "$prefs/brushCmds.xml")"
[ "$(sqlite3 "$prefs/UserBrushes_v100.sqlite3" 'PRAGMA integrity_check')" = ok ] || fail "the user library is damaged"

fresh_user bare
replay bare "$work/unpainted.png"
[ "$(dark "$work/unpainted.png")" -eq 0 ] || fail "without the factory library brush 0 still painted"

# ---- File > Export Brushes... by keyboard ------------------------------------------------
# The File menu by keyboard: Alt, then Down opens it on its first item.  The
# window takes the keys again first (without a window manager the focus
# stays where a closed panel left it).
open_file_menu() {
  local before
  xdotool windowfocus --sync "$main"
  before=$(shown)
  xdotool key alt
  xdotool key Down
  wait_new "$before" "the File menu (is a box in front of the window?)"
}

fresh_user live
start_program "$work/bin/Devuro" --appwidth=800 --appheight=600
main=$(wait_window '"Untitled @ 100.0 %"')

menu=$(open_file_menu)
# From the first item up past Quit, Send Mail..., Print..., Page Setup... and
# Send to ...: Export Brushes...
xdotool key Up Up Up Up Up Up Return
wait_gone "$menu"
panel=$(wait_window '"Save As"')
# Shown is not yet focused: the panel gets the keyboard before the path.
xdotool windowfocus --sync "$panel"
xdotool type "$work/exported.sqlite3"
xdotool key Return
wait_gone "$panel"
# Everything handed to the program so far has been handled once a menu
# opens; a failure box would have come up first and keep it from opening.
before=$(shown)
menu=$(open_file_menu)
xdotool key Escape
wait_gone "$menu"
[ "$(shown | grep -c .)" -eq "$(echo "$before" | grep -c .)" ] || fail "a window came up after the export"
kill -TERM "$pid"
status=0
wait "$pid" || status=$?
pid=""
status=$(exit_status "$status" "$work/log")
[ "$status" -eq 0 ] || fail "status $status after SIGTERM: $(cat "$work/log")"
[ -s "$work/exported.sqlite3" ] || fail "no exported library: $(cat "$work/log")"
[ "$(sqlite3 "$work/exported.sqlite3" 'PRAGMA integrity_check')" = ok ] || fail "the exported library is damaged"
brushes=$(sqlite3 "$work/exported.sqlite3" 'SELECT count(*) FROM Brush')
[ "$brushes" = 25 ] || fail "the exported library holds $brushes brushes, not the factory's 25"
[ -s "$prefs/brushCmds.xml" ] || fail "no brush command file after the live run"
# ---- Window > Brush Library, a set dragged to the top, kept across a restart -----------
# The library opens never placed at the main window's corner plus (100, 100),
# 384 x 487: a 1-point border, the 19-point title, the 130-point preview
# strip, then panels 363 wide in 7 columns: Sketching (7 brushes, 84 high),
# Painting (10, 124), Markers (8, 124), Erasers.
open_library() {
  local before menus
  xdotool windowfocus --sync "$main"
  before=$(shown)
  xdotool key alt
  xdotool key Down
  menus=$(wait_new "$before" "the File menu")
  # Window is the fourth menu (each opens once the one before has gone);
  # Brush Library is its eighth item.
  for _ in 1 2 3; do
    before=$(shown)
    xdotool key Right
    menus=$(wait_new "$before" "the next menu")
  done
  for _ in 1 2 3 4 5 6 7; do xdotool key Down; done
  xdotool key Return
  wait_gone "$menus"
  library_shown
}
library_shown() {
  library=$(wait_window '384x487+')
  [ "$(xdotool getwindowname "$library")" = "Brush Library" ] ||
    fail "the library's window is titled \"$(xdotool getwindowname "$library")\", not \"Brush Library\""
  read -r lx ly < <(xwininfo -id "$library" | awk '/Absolute upper-left X/{x=$4} /Absolute upper-left Y/{y=$4} END{print x, y}')
}
# The platform's font is masked: the title, the preview strip and the three
# name fields of the panels shown; with "buttons", the selected panel's
# marking-menu and move buttons, the scroll bar and the window's left
# and bottom edges too (drawn as a dock edge after the restore).
library_masks=(0,0,383,20 0,20,383,150 11,160,111,182 11,284,111,306 11,368,111,390)
library_shot() { # file [buttons]
  local args=() m
  for m in "${library_masks[@]}" ${2:+330,150,383,486 0,150,1,486 0,470,383,486}; do
    IFS=, read -r x0 y0 x1 y1 <<<"$m"
    args+=(-draw "rectangle $x0,$y0 $x1,$y1")
  done
  import-im6.q16 -window root -crop "384x487+$lx+$ly" +repage -depth 8 "$work/library-raw.png"
  convert-im6.q16 "$work/library-raw.png" -fill magenta "${args[@]}" "$1"
}
same_png() { [ "$(compare-im6.q16 -metric AE "$1" "$2" null: 2>&1 || true)" = 0 ]; }
# Two shots alike of a drawn library: a window not yet drawn shows black
# panels, which two shots in a row would also agree on.
settled_library() { # file [buttons]
  for ((until = SECONDS + 90; SECONDS < until; )); do
    library_shot "$work/a.png" "${2:-}"
    library_shot "$1" "${2:-}"
    same_png "$work/a.png" "$1" && library_drawn && return 0
  done
  fail "the library does not settle"
}
library_drawn() {
  [ "$(convert-im6.q16 "$work/library-raw.png" -crop 320x300+5+155 +repage -format '%[fx:maxima]' info:)" != 0 ]
}
quit_program() {
  kill -TERM "$pid"
  status=0
  wait "$pid" || status=$?
  pid=""
  status=$(exit_status "$status" "$work/log")
  [ "$status" -eq 0 ] || fail "status $status after SIGTERM: $(cat "$work/log")"
}

fresh_user order
hide_tool_bar
start_program "$work/bin/Devuro" --appwidth=800 --appheight=600
main=$(wait_window '"Untitled @ 100.0 %"')
open_library
first_place="$lx $ly"
settled_library "$work/before.png"
# Markers is selected by a press on its panel's margin, lifted by its move
# button (under the menu button at the panel's right edge) and dropped on
# the upper half of the first panel.
top=$((ly + 150))
xdotool mousemove $((lx + 150)) $((top + 208 + 4)) click 1
xdotool mousemove $((lx + 1 + 363 - 10 - 12)) $((top + 208 + 10 + 25 + 12)) mousedown 1
for i in $(seq 1 20); do xdotool mousemove $((lx + 200)) $((top + 208 + 47 - (208 + 40) * i / 20)); done
xdotool mouseup 1
moved() { library_shot "$work/moved.png" && ! same_png "$work/before.png" "$work/moved.png"; }
for ((until = SECONDS + 90; SECONDS < until; )); do moved && break; done
moved || fail "the drag changed nothing in the library"
settled_library "$work/moved.png"
if ! same_png "$work/moved.png" "$stored"; then
  cp "$work/moved.png" "$kept"
  fail "the library differs from $stored in $(compare-im6.q16 -metric AE "$work/moved.png" "$stored" null: 2>&1 || true) pixels; kept as $kept"
fi
# Now Markers (124 high), Sketching (84) and Painting lie from the top.  The
# Sketching panel's second button, Ballpoint Pen, is dragged in small steps
# onto the first button of Painting: a button's centre lies 1 + 10 + 46 *
# column + 20 across and 10 + 22 (the name row) + 40 * row + 20 down in its
# panel.  The button is held still until it lifts, which shows the brush's
# drag image as a window of its own: moved at once it scrolls the library
# instead.
settled_library "$work/sets-moved.png" buttons
before_lift=$(shown)
xdotool mousemove $((lx + 1 + 10 + 46 + 20)) $((top + 124 + 32 + 20)) mousedown 1
wait_new "$before_lift" "the held brush's drag image" >/dev/null
for i in $(seq 1 20); do xdotool mousemove $((lx + 77 - 46 * i / 20)) $((top + 176 + (208 - 124) * i / 20)); done
xdotool mouseup 1
brush_moved() { library_shot "$work/brush-moved.png" buttons && ! same_png "$work/sets-moved.png" "$work/brush-moved.png"; }
for ((until = SECONDS + 90; SECONDS < until; )); do brush_moved && break; done
brush_moved || fail "the brush drag changed nothing in the library"
settled_library "$work/moved-panels.png" buttons
quit_program
# The user's library keeps what differs from the factory's: the moved
# brush's row in the set map names the Painting set, and no row names
# Sketching.
set_uuid() { sqlite3 "$resources/Presets/brushes.sqlite3" "SELECT uuid FROM BrushSet WHERE name = '$1'"; }
brush_in_painting() {
  local sets
  sets=$(sqlite3 "$prefs/UserBrushes_v100.sqlite3" "SELECT setUUID FROM Brush_BrushSet_Map WHERE brushUUID = 'Ballpoint Pen'")
  [ "$sets" = "$(set_uuid Painting)" ] ||
    fail "$1 the user's library maps Ballpoint Pen to '$(echo $sets)', not Painting's $(set_uuid Painting)"
}
brush_in_painting "after the brush drag"
# The user's library puts Markers before the factory's first set.
first=$(sqlite3 "$resources/Presets/brushes.sqlite3" 'SELECT min("index") FROM BrushSet')
markers=$(sqlite3 "$prefs/UserBrushes_v100.sqlite3" "SELECT \"index\" FROM BrushSet WHERE name = 'Markers'")
[ -n "$markers" ] && python3 -c "import sys; sys.exit(not $markers < $first)" ||
  fail "the user's library holds Markers at '$markers', the first set at $first"

# Started again in the same folders, the library, open at the quit, shows
# again, in the same order.
start_program "$work/bin/Devuro" --appwidth=800 --appheight=600
main=$(wait_window '"Untitled @ 100.0 %"')
library_shown
# Restored at the start, it waits for the main window to take its place by it.
[ "$lx $ly" = "$first_place" ] || fail "the library comes back at ($lx $ly), not at ($first_place) by the main window"
top=$((ly + 150))
# Restored before the pads were made, it lies under them: it is raised.
xdotool windowraise "$library"
settled_library "$work/restarted.png" buttons
if ! same_png "$work/moved-panels.png" "$work/restarted.png"; then
  cp "$work/restarted.png" "${kept%.png}-restarted.png"
  cp "$work/moved-panels.png" "${kept%.png}-before-restart.png"
  fail "after the restart the library shows another order; kept as ${kept%.png}-restarted.png"
fi

# ---- the selected set's marking menu: a flick up makes a new set ----------------
# Markers, at the top, is selected by a press on its margin; a press on its
# marking-menu button (at the panel's right edge, 10 + 12 points down) opens
# the library's menu over the window, whose north item is New Brush Set.
xdotool mousemove $((lx + 150)) $((top + 4)) click 1
settled_library "$work/before-menu.png" buttons
# What lies 140 to 200 points below the panels' top, where the menu at the
# button never reaches.
below_markers() { convert-im6.q16 "$work/library-raw.png" -crop 315x60+5+290 +repage "$1"; }
below_markers "$work/below-before.png"
menu_x=$((lx + 1 + 363 - 10 - 12)) menu_y=$((top + 10 + 12))
xdotool mousemove --sync "$menu_x" "$menu_y" mousedown 1
menu_shown() { library_shot "$work/menu.png" buttons && ! same_png "$work/before-menu.png" "$work/menu.png"; }
for ((until = SECONDS + 90; SECONDS < until; )); do menu_shown && break; done
menu_shown || fail "a press on the set's menu button shows no marking menu"
for step in 1 2 3 4 5 6; do
  xdotool mousemove --sync "$menu_x" $((menu_y - step * 12))
done
xdotool mouseup 1
# The new set's empty panel goes in right after Markers, pushing Sketching
# down below it.
new_set() { library_shot "$work/new-set.png" && below_markers "$work/below.png" &&
  ! same_png "$work/below-before.png" "$work/below.png"; }
for ((until = SECONDS + 90; SECONDS < until; )); do new_set && break; done
new_set || fail "the menu's flick up left the library as it was"
quit_program
brush_in_painting "after the restart"
# The user's library holds one set the factory's has not: the new one, with
# its given name.
new_sets=$(sqlite3 "$prefs/UserBrushes_v100.sqlite3" \
  "ATTACH '$resources/Presets/brushes.sqlite3' AS factory;
   SELECT name FROM BrushSet WHERE uuid NOT IN (SELECT uuid FROM factory.BrushSet)")
[ "$new_sets" = "Set 01" ] || fail "after New Brush Set the user's library holds new sets '$(echo $new_sets)', not 'Set 01'"
echo "brush library test passed"
