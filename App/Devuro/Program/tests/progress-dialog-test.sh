#!/usr/bin/env bash
# A long save in the real program (run inside xvfb-run): saving a large
# painted picture shows the progress dialog, titled by the task; a cancel
# from it, while the save runs, leaves the file on disk byte for byte as it
# was, and the window keeps its unsaved mark.  Closing the window then asks
# the save question; its Save, cancelled the same way, keeps the window open.
# Usage: progress-dialog-test.sh PROGRAM
set -euo pipefail
program=$1
source "$(dirname "$0")/screen-test-lib.sh"
export IKZ_AUTOSAVE=-1 IKZ_AUTORESTORE_OFF=1
export IKZ_DISABLE_MULTI_TOUCH=1

# Every wait below is a round trip to the X server (xwininfo), not a pause.
viewable() { xwininfo -id "$1" 2>/dev/null | grep -q 'IsViewable'; }
find_window() {
  local id
  for id in $(xwininfo -root -tree | grep -E -- "$1" | awk '{print $1}'); do
    viewable "$id" && { echo "$id"; return 0; }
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
  fail "no window like '$1': $(cat "$work/log")"
}
wait_gone() {
  for _ in $(seq 1 3000); do
    viewable "$1" || return 0
  done
  fail "window $1 stays up"
}
stroke() { # x0 y0 dx dy steps
  xdotool mousemove "$1" "$2" mousedown 1
  for i in $(seq 1 "$5"); do xdotool mousemove $(($1 + i * $3)) $(($2 + i * $4)); done
  xdotool mouseup 1
}
# The save's progress dialog, cancelled from the keyboard as soon as it shows.
cancel_save() {
  local dialog
  dialog=$(wait_window '"Saving\.\.\."')
  xdotool windowfocus --sync "$dialog" key Escape
  wait_gone "$dialog"
}

# Noise compresses badly, so that the save takes long enough to cancel.
mkdir -p "$work/pictures"
convert-im6.q16 -size 6000x6000 xc: +noise Random "$work/pictures/big.tif"
cp "$work/pictures/big.tif" "$work/before.tif"

start_program "$program" --appwidth=900 --appheight=700 "$work/pictures/big.tif"
main=$(wait_window '"big.tif @ ')
stroke 300 300 10 5 10
wait_window '"big.tif\* @ ' >/dev/null

xdotool windowfocus --sync "$main" key ctrl+s
cancel_save
cmp -s "$work/before.tif" "$work/pictures/big.tif" || fail "the cancelled save changed the file"
wait_window '"big.tif\* @ ' >/dev/null

# Quitting asks the save question; Return answers Save, which is cancelled.
shown() { for id in $(xwininfo -root -tree | awk '/^ +0x/{print $1}'); do viewable "$id" && echo "$id"; done; true; }
before=$(shown)
xdotool windowfocus --sync "$main" key ctrl+q
question=""
for _ in $(seq 1 3000); do
  question=$(shown | grep -v -x -F -f <(echo "$before") | head -n1 || true)
  [ -n "$question" ] && break
done
[ -n "$question" ] || fail "no save question"
xdotool windowfocus --sync "$question" key Return
cancel_save
cmp -s "$work/before.tif" "$work/pictures/big.tif" || fail "the save cancelled on quitting changed the file"

# Still running with its document: a save let alone writes the file.
xdotool windowfocus --sync "$main" key ctrl+s
dialog=$(wait_window '"Saving\.\.\."')
wait_gone "$dialog"
wait_window '"big.tif @ ' >/dev/null
cmp -s "$work/before.tif" "$work/pictures/big.tif" && fail "the save left the file as it was"
kill -0 "$pid" || fail "the program ended"
echo "progress dialog test passed"
