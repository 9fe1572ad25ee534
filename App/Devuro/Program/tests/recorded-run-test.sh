#!/usr/bin/env bash
# A recording made through the real main window (run inside xvfb-run), then
# replayed by a fresh start of the program: New with its save question
# answered, strokes, a layer edit, Save As and a PNG copy, recorded from the
# Action menu and saved.  The replay asks nothing and ends with the same
# layered TIFF and the same PNG.  The title's unsaved-changes mark follows the
# document on the way.
# Usage: recorded-run-test.sh PROGRAM
set -euo pipefail
program=$1
work=$(mktemp -d)
trap '[ -n "${pid:-}" ] && kill -KILL "$pid" 2>/dev/null; rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# A user of our own per start, so that no preference of another run counts.
fresh_user() {
  local home=$work/$1
  mkdir -p "$home"
  mkdir -m 700 "$home/run"
  export HOME=$home/home XDG_CONFIG_HOME=$home/config XDG_DATA_HOME=$home/data XDG_CACHE_HOME=$home/cache
  export XDG_RUNTIME_DIR=$home/run
}
export IKZ_TURN_OFF_VEK=1 QT_QPA_PLATFORM=xcb IKZ_AUTOSAVE=-1 IKZ_AUTORESTORE_OFF=1 IKZ_DISABLE_MULTI_TOUCH=1
# The Action menu, where recordings start and stop.
export IKZ_ACTION=1

# Every wait below is a round trip to the X server (xwininfo), not a pause.
viewable() { xwininfo -id "$1" 2>/dev/null | grep -q 'IsViewable'; }
# The first shown top-level window whose line in the tree matches.
find_window() {
  local id
  for id in $(xwininfo -root -tree | grep -E -- "$1" | awk '{print $1}'); do
    if viewable "$id"; then
      echo "$id"
      return 0
    fi
  done
  return 0
}
wait_window() {
  local id
  for _ in $(seq 1 3000); do
    id=$(find_window "$1")
    [ -n "$id" ] && { echo "$id"; return 0; }
  done
  xwininfo -root -tree >&2
  fail "no window like '$1'"
}
wait_gone() {
  for _ in $(seq 1 3000); do
    viewable "$1" || return 0
  done
  fail "window $1 stays up"
}
title_is() { wait_window "\"$1 @ 100.0 %\"" >/dev/null; }
# The shown top-level windows, and the first one shown since such a list.
shown() { for id in $(xwininfo -root -tree | awk '/^ +0x/{print $1}'); do viewable "$id" && echo "$id"; done; true; }
wait_new() {
  local id
  for _ in $(seq 1 3000); do
    id=$(shown | grep -v -x -F -f <(echo "$1") | head -n1 || true)
    [ -n "$id" ] && { echo "$id"; return 0; }
  done
  fail "no new window"
}

# The menu bar's titles and the items used, in window coordinates (the
# window sits at the origin of the screen without a window manager).
file_menu=20 image_menu=106 action_menu=227
# A menu's pop-up lies below its title, at this left edge.
popup_of() { case $1 in "$file_menu") echo 6 ;; "$image_menu") echo 82 ;; "$action_menu") echo 203 ;; esac; }
choose() { # menu-title-x item-x item-y
  xdotool mousemove "$1" 10 click 1
  local popup
  popup=$(wait_window "\"Brenvik Inkmoor\".*\\+$(popup_of "$1")\\+22 ")
  xdotool mousemove "$2" "$3" click 1
  wait_gone "$popup"
}
# Everything handed to the program so far has been handled once a menu opens.
settled() {
  xdotool mousemove "$file_menu" 10 click 1
  local popup
  popup=$(wait_window "\"Brenvik Inkmoor\".*\\+$(popup_of "$file_menu")\\+22 ")
  xdotool key Escape
  wait_gone "$popup"
}
stroke() { # x0 y0 dx dy steps
  xdotool mousemove "$1" "$2" mousedown 1
  for i in $(seq 1 "$5"); do xdotool mousemove $(($1 + i * $3)) $(($2 + i * $4)); done
  xdotool mouseup 1
}
# Types the file's path into the shown file panel and confirms it.
save_in_panel() { # title path
  local panel
  panel=$(wait_window "\"$1\"")
  # Shown is not yet focused: the panel gets the keyboard before the path.
  xdotool windowfocus --sync "$panel"
  xdotool type "$2"
  xdotool key Return
  wait_gone "$panel"
}

start() { # log arguments...
  mkfifo "$work/ready-$1"
  IKZ_TEST_READY_FD=3 "$program" --appwidth=800 --appheight=600 "${@:2}" 3>"$work/ready-$1" >"$work/$1.log" 2>&1 &
  pid=$!
  read -r -t 60 line <"$work/ready-$1" || fail "no first turn of the loop"
}

# ---- the live run ---------------------------------------------------------------
fresh_user live
out=$work/out
mkdir -p "$out"
start live
title_is Untitled
stroke 300 300 10 5 10
title_is 'Untitled\*'

choose "$action_menu" 265 34 # Start Recording
before=$(shown)
choose "$file_menu" 48 34    # New: the save question first
box=$(wait_new "$before")
xdotool key Tab space        # Don't Save
wait_gone "$box"
title_is Untitled

stroke 200 200 10 5 20
stroke 500 100 -3 15 20
choose "$image_menu" 150 292 # Mirror Layer
title_is 'Untitled\*'
choose "$file_menu" 65 161   # Save As...
save_in_panel "Save As" "$out/drawing.tif"
title_is drawing.tif

choose "$file_menu" 90 186   # Save a Copy As..., as PNG
panel=$(wait_window '"Save a Copy As"')
xdotool windowfocus --sync "$panel"
xdotool type "$out/export.png"
read -r px py < <(xwininfo -id "$panel" | awk '/Absolute upper-left X/{x=$4} /Absolute upper-left Y/{y=$4} END{print x, y}')
before=$(shown)
xdotool mousemove $((px + 315)) $((py + 360)) click 1 # the list of formats
types=$(wait_new "$before")
xdotool type PNG
xdotool key Return
wait_gone "$types"
xdotool key Return
wait_gone "$panel"
settled
title_is drawing.tif

choose "$action_menu" 245 59  # Stop
choose "$action_menu" 285 111 # Save Recording...
save_in_panel "Save As" "$out/recording.xml"
settled
kill -TERM "$pid"
status=0
wait "$pid" || status=$?
pid=""
[ "$status" -eq 0 ] || fail "status $status after SIGTERM: $(cat "$work/live.log")"
for file in drawing.tif export.png recording.xml; do
  [ -s "$out/$file" ] || fail "the live run wrote no $file: $(ls "$out")"
done
for kind in FileNew Brush FlipCanvas SaveFileAs; do
  grep -q "<type>$kind</type>" "$out/recording.xml" || fail "no $kind action recorded"
done
grep -q '<key>saveAnswer</key>' "$out/recording.xml" || fail "the save question's answer is not recorded"
grep -qE '<canvasWidth>[0-9]+</canvasWidth>' "$out/recording.xml" &&
  grep -qE '<canvasHeight>[0-9]+</canvasHeight>' "$out/recording.xml" ||
  fail "the recording does not name the canvas it started on"
mkdir "$work/live-out"
mv "$out/drawing.tif" "$out/export.png" "$work/live-out/"

# ---- the replay in a fresh start -------------------------------------------------
fresh_user replay
status=0
timeout 120 "$program" --appwidth=800 --appheight=600 --testrecording="$out/recording.xml" \
  --testsaveimage="$work/replay-final.png" >"$work/replay.log" 2>&1 || status=$?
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
differ=$(compare-im6.q16 -metric AE "$work/live-out/export.png" "$out/export.png" null: 2>&1 || true)
[ "$differ" = 0 ] || fail "$differ pixels of the replayed PNG differ from the live one"
echo "recorded run test passed"
