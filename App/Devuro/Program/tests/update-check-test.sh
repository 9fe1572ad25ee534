#!/usr/bin/env bash
# Help > Check for Updates... in the real program (run inside xvfb-run), with
# an update feed on a closed port of this machine, so nothing answers: the
# menu item opens the check's progress under the product's name; Escape
# cancels it, and the window goes once the check has ended, without a
# warning after it.  The program then works on: Help > About opens.
# Usage: update-check-test.sh PROGRAM RESOURCES
program=$1 resources=$2
. "$(dirname "$0")/program-session.sh"
export IKZ_UPDATE_FEED_URL=https://127.0.0.1:9/ikz_desktop_update.xml

# The check's window: one shown since the start under the product's name
# (the tool bar's window has that name too).
check_window() {
  local id
  for id in $(comm -13 "$work/windows" <(shown_windows)); do
    [ "$(xdotool getwindowname "$id")" = "Brenvik Inkmoor" ] && { echo "$id"; return 0; }
  done
  return 1
}
about_box() { named_window 'About [^"]+'; }

start
await "no untitled document" title_is "Untitled @ 100.0 %"
# The enabled item above About, the menu's last.
menu Help 0
keys Up Up Return
await "Help > Check for Updates... shows no progress" check_window
xdotool windowfocus --sync "$(check_window)"
keys Escape
gone() { ! check_window; }
await "Escape leaves the check's progress up" gone
focus_window
last_item Help
await "after the check, Help > About shows no About box" about_box
[ "$(comm -13 "$work/windows" <(shown_windows) | wc -l)" -eq 1 ] || fail "a warning came with the cancelled check"
xdotool windowfocus --sync "$(about_box)"
keys Escape
about_gone() { ! about_box; }
await "Escape leaves the About box up" about_gone
focus_window
quit_discarding_if_asked
echo "update check test passed"
