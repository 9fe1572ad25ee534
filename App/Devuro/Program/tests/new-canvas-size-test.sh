#!/usr/bin/env bash
# The size of a new canvas in the real program (run inside xvfb-run).
# The first canvas fits the view below the menu bar: saved with Save As at
# once, its picture has the size of the white canvas the screen shows at
# 100 %, so no row is hidden under the window's bottom edge.
# A default size typed on the preferences dialog's Canvas page: with "Use
# width and height of window" cleared, 20000 pixels as width bring no alert,
# and then as height an alert, after which the field shows 3355, the most
# beside that width; OK keeps 20000 x 3355 in the user preference file, and
# File > New makes a canvas of exactly that size.
# A default too large kept in the file from before (20000 x 20000) brings a
# message box at the next start, before its loop's first turn; the first
# canvas is then 8192 x 8192, and the file keeps what the user set.
# Usage: new-canvas-size-test.sh PROGRAM RESOURCES
program=$1 resources=$2
. "$(dirname "$0")/program-session.sh"
. "$(dirname "$0")/preferences-session.sh"

start
await "no untitled document" title_is "Untitled @ 100.0 %"

# The canvas's white, in the view's rightmost column, from the window's bottom
# edge up to the menu bar, once the canvas has been composed.
white_rows() {
  shot "$work/column.png" 1x700+995+0
  rows=$(convert-im6.q16 "$work/column.png" -depth 8 txt:- |
    awk -F'[,:]' 'NR > 1 { white = ($0 ~ /#FFFFFF/) } NR > 1 && white { n++ } NR > 1 && !white { n = 0 } END { print n + 0 }')
  [ "$rows" -gt 600 ]
}
await "the canvas is not shown" white_rows
save_as "$work/first.tif"
size=$(identify-im6.q16 -format '%w %h\n' "$work/first.tif" 2>/dev/null | head -n1)
[ "$size" = "1000 $rows" ] || fail "the first canvas is $size, the view shows 1000 x $rows of it"

# The new-canvas preferences as the user preference file holds them.
canvas_preference() {
  xmllint --xpath "string(//*[@name='New Canvas $1']/@value)" "$preferences/userPreferences.xml" 2>/dev/null || true
}
# "FROM-WINDOW WIDTH HEIGHT", the numbers without their decimals' zeros.
stored_size() {
  local width height
  width=$(canvas_preference Width) height=$(canvas_preference Height)
  echo "$(canvas_preference 'Size From Window') $(printf '%g' "${width:-0}") $(printf '%g' "${height:-0}")"
}
stored() { [ "$(stored_size)" = "$1" ]; }
# The program's windows shown now, and one come up since: a message box.
windows_now() { shown_windows >"$work/with-dialog"; }
box() { comm -13 "$work/with-dialog" <(shown_windows) | tail -n1 | grep .; }
# Answers the message box with Return, once it has the keyboard.
answer_box() {
  local id
  id=$(box)
  await "the message box does not take the keyboard" timeout 20 xdotool windowfocus --sync "$id"
  keys Return
  await "the message box stays up" eval '! shown_windows | grep -qx "$id"'
}
# The focused field shows TEXT: Ctrl+A and Ctrl+C copy it.
field_shows() {
  keys ctrl+a ctrl+c
  [ "$(xclip -o -selection clipboard 2>/dev/null)" = "$1" ]
}

# Ctrl+, opens the dialog on its first page, Ctrl+Tab twice turns to Canvas;
# from the tab bar Tab goes to the scroll bars' box, then to "Use width and
# height of window", which Space clears, then to the width field, its text
# selected; the width's unit comes between width and height.
focus_window
keys ctrl+comma
await "Ctrl+, shows no preferences dialog" prefs_window
prefs=$(prefs_window)
xdotool windowfocus --sync "$prefs"
step "Ctrl+Tab" ctrl+Tab
step "the second Ctrl+Tab" ctrl+Tab
step "Tab to the scroll bars' box" Tab
step "Tab to the window size's box" Tab
step "Space on the window size's box" space
step "Tab to the width" Tab
step "20000 as the width" 2 0 0 0 0
windows_now
step "Tab to the width's unit" Tab
box && fail "20000 x 1024 pixels brings a message"
step "Tab to the height" Tab
keys 2 0 0 0 0 Tab
await "20000 x 20000 pixels brings no message" box
answer_box
xdotool windowfocus --sync "$prefs"
await "the height does not show 3355, the most beside 20000" field_shows 3355
keys Return
await "OK leaves the dialog up" gone
await "the preference file does not come to hold 20000 x 3355: $(stored_size)" stored "false 20000 3355"

# Ctrl+N: a new canvas of the default size, saved.
focus_window
keys ctrl+n
await "Ctrl+N shows no untitled document: $(title)" titled Untitled
save_as "$work/default.tif"
size=$(tiff_size "$work/default.tif")
[ "$size" = "20000 3355" ] || fail "File > New makes $size, the preferences hold 20000 x 3355"
focus_window
quit

# A default of 20000 x 20000 pixels kept from before: the next start's first
# canvas comes with a message saying what it is.  The box is up before the
# loop's first turn, so it is answered before that turn is awaited.
sed -i 's|\(name="New Canvas Height" value="\)[0-9.]*"|\120000"|' "$preferences/userPreferences.xml"
stored "false 20000 20000" || fail "the preference file does not hold 20000 x 20000: $(stored_size)"
rm -f "$work/ready"
mkfifo "$work/ready"
IKZ_TEST_READY_FD=3 "$work/bin/Devuro" --appwidth=1000 --appheight=700 3>"$work/ready" >>"$work/log" 2>&1 &
pid=$!
exec {ready}<"$work/ready"
# Before it nothing of the program is shown but the screen's root, which the
# search by process may name.
printf '%d\n' "$(xwininfo -root | awk '/Window id:/ {print $4}')" >"$work/with-dialog"
# The box is up, and the loop has not yet come to its first turn.
box_before_first_turn() { box && ! read -r -t 0 -u "$ready"; }
await "the start with a default of 20000 x 20000 brings no message before the loop's first turn" box_before_first_turn
answer_box
read -r -t 60 line <&"$ready" || fail "no first turn of the loop after the message"
await "no main window" main_window
shown_windows >"$work/windows"
save_as "$work/held.tif"
size=$(tiff_size "$work/held.tif")
[ "$size" = "8192 8192" ] || fail "the first canvas is $size after the message, not 8192 x 8192"
focus_window
quit
stored "false 20000 20000" || fail "the start changed the default size it told of: $(stored_size)"
echo "new canvas size test passed"
