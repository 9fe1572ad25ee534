#!/usr/bin/env bash
# Factory Defaults > Reset Preference Settings in the real program (run
# inside xvfb-run): Ctrl+, opens the preferences, Ctrl+Tab five times shows
# the Factory Defaults page, a click on the row's Reset asks, OK resets and
# OK ends the dialog; then the pointer over the canvas, a key and a stroke
# find the program working (the stroke marks the title) and Ctrl+Q ends it
# with status 0.
# Usage: factory-reset-test.sh PROGRAM RESOURCES
program=$1 resources=$2
. "$(dirname "$0")/program-session.sh"
. "$(dirname "$0")/preferences-session.sh"

# The page's Reset buttons, top down, as "TOP BOTTOM" rows of the dialog:
# pairs of the grey edges a column through the buttons crosses in the upper
# half of the dialog, a button's height apart (the tab bar's edge is alone).
reset_buttons() {
  local w h
  read -r _ _ w h <<<"$(frame_of "$prefs")"
  dialog_shot "$work/page.png"
  convert-im6.q16 "$work/page.png" -crop "1x$((h / 2))+$((w - 52))+0" +repage -depth 8 txt:- |
    awk -F'[,:]' '/#ABABAB/ {y[n++] = $2}
      END {for (i = 0; i + 1 < n; i++) if (y[i + 1] - y[i] >= 15 && y[i + 1] - y[i] <= 40) print y[i], y[++i]}'
}

start
first_stroke
keys ctrl+z
await "Ctrl+Z leaves the title marked: $(title)" title_is "Untitled @ 100.0 %"
keys ctrl+comma
await "Ctrl+, shows no preferences dialog" prefs_window
prefs=$(prefs_window)
xdotool windowfocus --sync "$prefs"
for i in 1 2 3 4 5; do step "Ctrl+Tab to page $i" ctrl+Tab; done
mapfile -t rows < <(reset_buttons)
[ "${#rows[@]}" = 3 ] || fail "the Factory Defaults page shows ${#rows[@]} Reset buttons, not 3"
read -r top bottom <<<"${rows[2]}"
read -r px py pw _ <<<"$(frame_of "$prefs")"
shown_windows >"$work/windows"
xdotool mousemove $((px + pw - 52)) $((py + (top + bottom) / 2)) click 1
dialog "Reset Preference Settings asks nothing"
# The question's default is Cancel; OK is before it.
keys shift+Tab space
await "the question stays up" dialog_gone
xdotool windowfocus --sync "$prefs"
keys Return
await "OK leaves the preferences up" gone
focus_window
read -r x y _ <<<"$(geometry)"
xdotool mousemove $((x + 500)) $((y + 400)) mousemove $((x + 520)) $((y + 420))
keys b
stroke 380 300 600 380
await "the stroke after the reset leaves the title unmarked: $(title)" title_is "Untitled* @ 100.0 %"
quit_discarding
echo "factory reset test passed"
