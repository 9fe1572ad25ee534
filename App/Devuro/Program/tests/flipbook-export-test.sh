#!/usr/bin/env bash
# A new flipbook's File menu in the real program (run inside xvfb-run): after
# File > New FlipBook > New Empty FlipBook... the File menu is longer by its
# Export items than over a plain canvas.
# Usage: flipbook-export-test.sh PROGRAM RESOURCES
program=$1 resources=$2
. "$(dirname "$0")/program-session.sh"

# The height of the menu that shows now.
menu_height() {
  local id
  id=$(comm -13 "$work/windows" <(shown_windows) | tail -n1)
  [ -n "$id" ] || return 1
  xwininfo -id "$id" | awk '/Height:/{print $2}'
}
# Opens the File menu by keys.  Keys sent while another of the program's
# windows takes the keyboard (a pane whose showing the program handles late)
# never reach the menu bar: they are sent again once the main window has it.
open_file_menu() {
  local until
  for ((until = SECONDS + 90; SECONDS < until; )); do
    menu File 0
    while ((SECONDS < until)); do
      question_up && return 0
      [ "$(xdotool getwindowfocus 2>/dev/null)" = "$window" ] || continue 2
    done
  done
  fail "the File menu does not open"
}
file_menu_height() {
  # A window shown since the last count (a pane, a tip) is not the menu.
  shown_windows >"$work/windows"
  open_file_menu
  menu_height
  # The second Escape, which leaves the menu bar, waits until the menu is
  # gone: before, it could reach the closed menu.
  keys Escape
  await "the File menu stays open" question_gone
  keys Escape
}

start
await "no untitled document" title_is "Untitled @ 100.0 %"
plain=$(file_menu_height)
# File: New, New FlipBook (its submenu: New Empty FlipBook..., ...).
menu File 1
keys Right Return
# The new flipbook's settings, taken as offered.
await "New Empty FlipBook... asks no settings" named_window "New FlipBook Settings"
xdotool windowfocus --sync "$(named_window "New FlipBook Settings")"
keys Return
await "Return leaves the settings up" eval '! named_window "New FlipBook Settings"'
# The flipbook's timeline pane stays up: the menus are what come after it.
timeline_up() {
  local id
  for id in $(comm -13 "$work/windows" <(shown_windows)); do
    [ "$(xwininfo -id "$id" | awk '/Height:/{print $2}')" = 106 ] && return 0
  done
  return 1
}
await "no timeline pane with the new flipbook" timeline_up
await "the menu stays open" eval '[ "$(comm -13 "$work/windows" <(shown_windows) | wc -l)" = 1 ]'
flipbook_menu() {
  local height
  height=$(file_menu_height) && ((height > plain))
}
await "the File menu of a new flipbook is no longer than a plain canvas's ($plain pixels)" flipbook_menu
quit_discarding_if_asked
echo "flipbook export test passed"
