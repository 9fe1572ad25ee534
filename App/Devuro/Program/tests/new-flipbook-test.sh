#!/usr/bin/env bash
# File > New FlipBook > New Empty FlipBook... in the real program (run inside
# xvfb-run): the settings dialog offers 1280 x 720 at 24 per second; a size
# and a frame count typed by the keyboard (a count out of range corrected
# first) make the flipbook, which, saved, reads back with them.  Then, on
# frame 6 (reached with "."), the timeline pane's Add keyframe makes a key
# frame there, and back on frame 1 (with ",") a stroke is frame 1's: saved
# with Ctrl+S, frame 1 holds it and frame 6 stays blank.
# Usage: new-flipbook-test.sh PROGRAM RESOURCES FLIPBOOK-FILE-TOOL
program=$1 resources=$2 tool=$3
. "$(dirname "$0")/program-session.sh"
. "$(dirname "$0")/timeline-session.sh"

settings() { named_window "New FlipBook Settings"; }
# The alert: a window of the program shown besides the settings.
alert() {
  local shown
  shown=$(settings) || return 1
  comm -13 "$work/windows" <(shown_windows) | grep -v -x "$shown" | head -n1 | grep .
}

start --appwidth=1280 --appheight=800
await "no untitled document" title_is "Untitled @ 100.0 %"
# File: New, New FlipBook (its submenu: New Empty FlipBook..., ...).
menu File 1
keys Right Return
await "New Empty FlipBook... asks no settings" settings
xdotool windowfocus --sync "$(settings)"
# Down the form from the width: height, frame rate, frame count; 5000
# frames are too many, and OK stays with the alert.
xdotool type 640
keys Tab
xdotool type 360
keys Tab Tab
xdotool type 5000
keys Return
await "OK takes 5000 frames without a word" alert
xdotool windowfocus --sync "$(alert)"
keys Return
alert_gone() { ! alert; }
await "the alert stays up" alert_gone
settings >/dev/null || fail "the correction closed the settings"
xdotool windowfocus --sync "$(settings)"
keys ctrl+a
xdotool type 30
keys Return
gone() { ! settings; }
await "OK leaves the settings up" gone
# The timeline pane stays: what comes after it is the save panel.
await "no timeline pane" question_up
shown_windows >"$work/windows"
focus_window
book=$work/new.ikva
keys ctrl+shift+s
dialog "Ctrl+Shift+S shows no save panel"
xdotool type "$book"
keys Return
await "the flipbook is not saved" test -s "$book"
read_back=$("$tool" read "$book" 2>/dev/null | grep -E '^(size|frames)') || fail "the saved flipbook does not open"
[ "$read_back" = "$(printf 'size 640 360 fps 24\nframes 30')" ] || fail "read back: $read_back"

await "no saved title" title_is "new.ikva @ 100.0 %"
await "no timeline pane docks under the canvas" timeline_pane
focus_window
keys period period period period period
press "${add_keyframe[@]}"
await "Add keyframe marks no change" title_is "new.ikva* @ 100.0 %"
focus_window
keys comma comma comma comma comma
# Across the middle of the canvas, centred in the view.
stroke 500 300 700 400
keys ctrl+s
await "Ctrl+S leaves the title marked" title_is "new.ikva @ 100.0 %"
read_back=$("$tool" read "$book" 2>/dev/null | grep -E '^(keys|painted)') || fail "the flipbook saved again does not open"
[ "$read_back" = "$(printf 'keys 1 6\npainted 1')" ] || fail "read back after the stroke on frame 1: $read_back"
quit_discarding_if_asked
echo "new flipbook test passed"
