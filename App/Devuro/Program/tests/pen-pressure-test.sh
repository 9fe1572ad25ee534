#!/usr/bin/env bash
# Edit > Pen Pressure Range... in the real program (run inside xvfb-run): the
# menu item opens the pen pressure window; its slider's far end stores the
# least multiplier, 0.1, never 0, which Quit keeps; in the next run its near
# end stores the most, 2; the window opens wholly on the screen, also over
# a main window larger than it.  The untitled canvas is left unchanged, so
# Quit asks nothing while the window stays open.
# Usage: pen-pressure-test.sh PROGRAM RESOURCES
program=$1 resources=$2
. "$(dirname "$0")/program-session.sh"

pressure_window() { named_window "Pen Pressure"; }
# Opens the window from its menu item, the Edit menu's last but one (above
# Preferences...), and gives it the keyboard.
open_pen_pressure() {
  menu Edit 0
  keys Up Up Return
  await "Edit > Pen Pressure Range... shows no window" pressure_window
  # Wholly on the screen, also beside a main window larger than it.
  local x y w h
  read -r x y w h <<<"$(frame_of "$(pressure_window)")"
  ((x >= 0 && y >= 0 && x + w <= 1600 && y + h <= 1000)) || fail "the pen pressure window is at $x $y $w $h, off the screen"
  xdotool windowfocus --sync "$(pressure_window)"
}
multiplier_is() {
  grep -q "<float name=\"Pen Pressure Multiplier\" value=\"$1\"" "$preferences/userPreferences.xml" ||
    fail "the multiplier is not $1: $(grep 'Pen Pressure' "$preferences/userPreferences.xml" || echo none)"
}

start
await "no untitled document" title_is "Untitled @ 100.0 %"
open_pen_pressure
keys End
focus_window
quit
multiplier_is 0.100000

# A main window larger than the screen.
app_width=3200 app_height=2000 start
await "no untitled document" title_is "Untitled @ 100.0 %"
open_pen_pressure
keys Home
focus_window
quit
multiplier_is 2.000000
echo "pen pressure test passed"
