#!/usr/bin/env bash
# File names as long as the file system takes, in the real program (run
# inside xvfb-run): Save As with a name of 250 bytes typed into the save
# panel writes a TIFF under exactly that name, beside nothing else, and the
# title names it; a second stroke saved by Ctrl+S writes it again.  Save As
# with a name of 262 bytes in 90 characters (which the panel lets through,
# counting characters) fails with a message that says the name is too long
# (its lines under the title as data/name-too-long-message.png shows them),
# and the document keeps its name and its unsaved mark.
# Usage: long-names-test.sh PROGRAM RESOURCES
program=$1 resources=$2
said=$(dirname "$0")/data/name-too-long-message.png
. "$(dirname "$0")/program-session.sh"

# A name of N bytes ending in ".tif".
name_of() { printf "%0$(($1 - 4))d.tif" 0 | tr 0 n; }

bool_preference "$preferences" "Default save format is Tiff" true false
start
first_stroke
mkdir "$work/pictures"
long=$(name_of 250)
save_as "$work/pictures/$long"
[ "$(ls -A "$work/pictures")" = "$long" ] || fail "the folder holds $(ls -A "$work/pictures" | tr '\n' ' ')"
title_is "$long @ 100.0 %" || fail "the title is $(title)"
[ -n "$(tiff_size "$work/pictures/$long")" ] || fail "no TIFF under the long name"
cp "$work/pictures/$long" "$work/first.tif"

stroke 380 200 600 260
await "the second stroke leaves the title unmarked" title_is "$long* @ 100.0 %"
keys ctrl+s
await "Ctrl+S leaves the title marked: $(title)" title_is "$long @ 100.0 %"
cmp -s "$work/first.tif" "$work/pictures/$long" && fail "Ctrl+S did not write the second stroke"
[ "$(ls -A "$work/pictures")" = "$long" ] || fail "the folder holds $(ls -A "$work/pictures" | tr '\n' ' ')"

stroke 380 300 600 360
await "the third stroke leaves the title unmarked" title_is "$long* @ 100.0 %"
longer=$(for _ in $(seq 86); do printf '\342\202\254'; done).tif
focus_window
shown_windows >"$work/windows"
keys ctrl+shift+s
dialog "Ctrl+Shift+S shows no save panel"
panel=$dialog_window
# Through the clipboard: typed, each letter outside the keyboard's map makes
# xdotool remap a key for it, which a slow program can read with the map
# already put back.
printf '%s' "$work/pictures/$longer" | xclip -selection clipboard
keys ctrl+a ctrl+v Return
# The panel goes and the message comes.
message_up() { ! shown_windows | grep -qx "$panel" && question_up; }
await "no message after the save panel" message_up
dialog "the message does not take the keyboard"
# The lines under the title, just above the button row (the title above
# them wraps the path in as many lines as it takes).
import-im6.q16 -window "$dialog_window" -depth 8 "$work/message.png"
height=$(identify-im6.q16 -format '%h' "$work/message.png")
convert-im6.q16 "$work/message.png" -crop "440x40+55+$((height - 81))" +repage "$work/said.png"
same "$work/said.png" "$said" || fail "the message does not say the name is too long"
keys Return
await "the message stays up" dialog_gone
[ "$(ls -A "$work/pictures")" = "$long" ] || fail "the folder holds $(ls -A "$work/pictures" | tr '\n' ' ')"
title_is "$long* @ 100.0 %" || fail "the failed Save As changed the title to $(title)"
quit_discarding
echo "long names test passed"
