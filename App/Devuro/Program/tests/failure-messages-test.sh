#!/usr/bin/env bash
# What the real program says when a file cannot be opened or saved (run
# inside xvfb-run).  Page Down to the picture's only later neighbour, a PNG
# cut short, shows one message box saying it could not be opened: once it is
# answered no second box comes, and the wheel then zooms the picture, which
# stays.  A copy of the picture whose stack line's copy in HostComputer was
# changed, opened by File > Open from the keyboard and named by a second
# start, is told as damaged with the reader's reason, and the picture stays.
# Save As typed into a folder that does not exist, by its whole path
# and relative to the panel's folder, and Ctrl+S once the picture's folder
# was removed each fail with a message that says the folder does not exist
# and names it by its whole path; the title keeps its unsaved mark and
# nothing is written.  The boxes' texts are read as a screen reader reads
# them, over a session bus of the test's own.
# Usage: failure-messages-test.sh PROGRAM RESOURCES
[ -n "${DEVURO_OWN_BUS:-}" ] || DEVURO_OWN_BUS=1 exec dbus-run-session -- "$0" "$@"
program=$1 resources=$2
texts=$(dirname "$0")/message-texts.py
. "$(dirname "$0")/program-session.sh"

# The program joins the accessibility bus only when it is there as it starts.
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
"$texts" bus || fail "no accessibility bus"
# The message boxes shown since the windows were listed: they carry the
# product's name alone (as do some of the program's windows from the start).
boxes() {
  xdotool search --onlyvisible --pid "$pid" --name '^Brenvik Inkmoor$' 2>/dev/null | sort |
    comm -13 "$work/windows" - | wc -l
}
# The one box shown says the lines given.
says() { [ "$(boxes)" = 1 ] && [ "$("$texts")" = "$(printf '%s\n' "$@" --)" ]; }
told() {
  local why=$1
  shift
  await "$why shows no message box" eval '[ "$(boxes)" -ge 1 ]'
  [ "$(boxes)" = 1 ] || fail "$why shows $(boxes) message boxes"
  # The box is in the accessibility tree a moment after it shows.
  for ((until = SECONDS + 90; SECONDS < until; )); do says "$@" && break; done
  says "$@" || fail "$why's message says $("$texts" | tr '\n' '|') not $(printf '%s|' "$@")"
  dialog "the message box does not take the keyboard"
  keys Return
  await "the message box stays up" dialog_gone
}

bool_preference "$preferences" "Default save format is Tiff" true false
mkdir -p "$work/pictures"
start
first_stroke
save_as "$work/pictures/01.tif"
title_is "01.tif @ 100.0 %" || fail "Save As leaves the title as $(title)"
# A picture of 800 x 600 noise (1.4 MB) of which the first 20,000 bytes are kept.
convert-im6.q16 -size 800x600 xc: +noise Random -depth 8 "$work/whole.png"
head -c 20000 "$work/whole.png" >"$work/pictures/02.png"

focus_window
shown_windows >"$work/windows"
keys Next
told "Page Down to a picture cut short" "Couldn't open the file \"$work/pictures/02.png\"." \
  "This is not a valid image file, its format or its size is not supported, or you may not have read permission for it."
# A second box would come as the first goes, before the wheel is handled.
read -r x y w h <<<"$(geometry)"
focus_window
xdotool mousemove $((x + w / 2)) $((y + h / 2)) click 4
zoomed_or_told() { title_is "01.tif @ 102.0 %" || [ "$(boxes)" -ge 1 ]; }
await "the wheel does not zoom the picture: $(title)" zoomed_or_told
[ "$(boxes)" = 0 ] || fail "a second message box comes: $("$texts" | tr '\n' '|')"

# The saved picture with the first-layer field of its stack line's copy in
# HostComputer one higher: the two copies disagree.
damaged=$work/pictures/damaged.tif
cp "$work/pictures/01.tif" "$damaged"
line=$(tiffinfo "$damaged" 2>/dev/null | sed -n 's/^ *HostComputer: //p' | head -n1)
[ -n "$line" ] || fail "the saved picture has no stack line in HostComputer"
tiffset -s 316 "$(awk -F', ' -v OFS=', ' '{ $4 = sprintf("%03d", $4 + 1); print }' <<<"$line")" "$damaged" \
  2>"$work/tiffset" || fail "tiffset: $(cat "$work/tiffset")"
damage="The file is damaged: its layers cannot be read; its stack line and the copy of it in HostComputer disagree."
focus_window
shown_windows >"$work/windows"
keys ctrl+o
dialog "Ctrl+O shows no open panel"
xdotool type "$damaged"
keys Return
# The panel's windows (its completer's list, untitled, carries the product's
# name too) go before the box is counted.
box_alone() { [ "$(comm -13 "$work/windows" <(shown_windows) | wc -l)" = 1 ] && [ "$(boxes)" = 1 ]; }
await "the open panel stays up or no message box comes alone" box_alone
told "File > Open of the damaged picture" "Couldn't open the file \"$damaged\"." "$damage"
focus_window
title_is "01.tif @ 102.0 %" || fail "the refused open changed the title to $(title)"
shown_windows >"$work/windows"
"$work/bin/Devuro" "$damaged" >"$work/second-start" 2>&1 || fail "the second start: $(cat "$work/second-start")"
told "A second start naming the damaged picture" "Couldn't open the file \"$damaged\"." "$damage"
focus_window
title_is "01.tif @ 102.0 %" || fail "the refused hand-over changed the title to $(title)"

stroke 380 200 600 260
await "the stroke leaves the title unmarked: $(title)" title_is "01.tif* @ 102.0 %"
no_folder="The folder \"$work/pictures/nosuch\" does not exist."
for typed in "$work/pictures/nosuch/x.tif" nosuch/x.tif; do
  focus_window
  shown_windows >"$work/windows"
  keys ctrl+shift+s
  dialog "Ctrl+Shift+S shows no save panel"
  panel=$dialog_window
  xdotool type "$typed"
  keys Return
  await "the save panel stays up" eval '! shown_windows | grep -qx "$panel"'
  told "Save As $typed" "Couldn't save the current document to the file \"$work/pictures/nosuch/x.tif\"." "$no_folder"
  [ ! -e "$work/pictures/nosuch" ] || fail "Save As $typed made $(find "$work/pictures/nosuch")"
  title_is "01.tif* @ 102.0 %" || fail "the failed Save As $typed changed the title to $(title)"
done

rm -r "$work/pictures"
focus_window
shown_windows >"$work/windows"
keys ctrl+s
told "Ctrl+S without the picture's folder" "Couldn't save to the file \"$work/pictures/01.tif\"." \
  "The folder \"$work/pictures\" does not exist."
[ ! -e "$work/pictures" ] || fail "Ctrl+S made $(find "$work/pictures")"
title_is "01.tif* @ 102.0 %" || fail "the failed Ctrl+S changed the title to $(title)"
quit_discarding
echo "failure messages test passed"
