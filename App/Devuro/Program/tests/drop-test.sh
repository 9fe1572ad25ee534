#!/usr/bin/env bash
# Pictures opened from outside the real program (run inside xvfb-run).  A
# picture dropped on the canvas, as a file manager drops it, opens.  Pictures
# whose names hold a byte of no encoding (0xFF) open named at the start,
# dropped, named by a second start and chosen in the open panel: each time
# the title names the file (the byte shown as U+FFFD), the canvas shows its
# pixels, and Ctrl+S writes a stroke painted on it back into that same file.
# Usage: drop-test.sh PROGRAM RESOURCES DROP-HELPER
program=$1 resources=$2 drop=$3
. "$(dirname "$0")/program-session.sh"

mkdir -p "$work/pictures"
convert-im6.q16 -size 300x200 xc:orange "$work/pictures/dropped.png"
bad=$'bad\xff' shown=$'bad\xef\xbf\xbd'
convert-im6.q16 -size 600x400 'xc:rgb(32,96,192)' "$work/pictures/${bad}_001.png"
convert-im6.q16 -size 600x400 'xc:rgb(32,160,64)' "$work/pictures/${bad}_002.png"
convert-im6.q16 -size 600x400 'xc:rgb(192,48,96)' "$work/pictures/${bad}_003.png"
convert-im6.q16 -size 600x400 'xc:rgb(224,160,32)' "$work/pictures/${bad}_004.png"

# The colour the window shows at a point of the picture away from the stroke.
shows() {
  local x y w h
  read -r x y w h <<<"$(geometry)"
  shot "$work/shown.png"
  [ "$(convert-im6.q16 "$work/shown.png" -format "%[pixel:p{$((w / 2)),$((h / 2 - 100))}]" info:)" = "srgb($1)" ]
}
# opened_and_saved NUMBER COLOUR: the picture bad\xff_NUMBER.png is the
# document, shown in COLOUR, and a stroke on it saved by Ctrl+S changes that
# file.
opened_and_saved() {
  local file=$work/pictures/${bad}_$1.png name=${shown}_$1.png before x y w h
  await "${bad}_$1.png does not open: $(title)" titled "$name"
  await "the canvas does not show ${bad}_$1.png" shows "$2"
  before=$(md5sum <"$file")
  read -r x y w h <<<"$(geometry)"
  # The pointer comes to the canvas before the stroke, as a hand's does.
  xdotool mousemove $((x + w / 2 - 100)) $((y + h / 2))
  settled "$work/before-stroke.png"
  stroke $((w / 2 - 100)) $((h / 2)) $((w / 2 + 100)) $((h / 2 + 20))
  await "the stroke leaves the title unmarked: $(title)" titled "$name*"
  keys ctrl+s
  await "Ctrl+S leaves the title marked: $(title)" titled "$name"
  [ "$(md5sum <"$file")" != "$before" ] || fail "Ctrl+S did not write ${bad}_$1.png"
  [ "$(convert-im6.q16 "$file" -format %k info:)" -gt 1 ] || fail "the saved ${bad}_$1.png holds no stroke"
}

start "$work/pictures/${bad}_001.png"
opened_and_saved 001 32,96,192

read -r x y w h <<<"$(geometry)"
status=0
"$drop" "$window" $((x + w / 2)) $((y + h / 2)) "$work/pictures/dropped.png" || status=$?
[ "$status" -eq 0 ] || fail "the canvas did not take the dropped picture (status $status)"
dropped_open() { [[ "$(title)" == "dropped.png @ "*" %" ]]; }
await "the dropped picture did not open: $(title)" dropped_open

"$drop" "$window" $((x + w / 2)) $((y + h / 2)) "$work/pictures/${bad}_002.png" || status=$?
[ "$status" -eq 0 ] || fail "the canvas did not take ${bad}_002.png (status $status)"
opened_and_saved 002 32,160,64

"$work/bin/Devuro" "$work/pictures/${bad}_003.png" >"$work/second-start" 2>&1 ||
  fail "the second start: $(cat "$work/second-start")"
opened_and_saved 003 192,48,96

# File: New, New FlipBook, Open...; the panel lists the name with U+FFFD for
# its byte, and so it goes into the name field, through the clipboard: typed,
# each letter outside the keyboard's map makes xdotool remap a key for it,
# which a slow program can read with the map already put back.
shown_windows >"$work/windows"
menu File 2
keys Return
dialog "File > Open shows no open panel"
panel=$dialog_window
printf '%s' "$work/pictures/${shown}_004.png" | xclip -selection clipboard
keys ctrl+a ctrl+v Return
await "the open panel stays" eval '! shown_windows | grep -qx "$panel"'
focus_window
opened_and_saved 004 224,160,32

# Every save went into its file: no other name came.
[ "$(ls -A "$work/pictures" | wc -l)" = 5 ] || fail "the pictures' folder holds $(ls -A "$work/pictures" | od -c)"
quit
echo "drop test passed"
