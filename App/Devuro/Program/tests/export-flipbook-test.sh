#!/usr/bin/env bash
# File > Export FlipBook... in the real program (run inside xvfb-run), on a
# new flipbook of the offered settings (1280 x 720, 24 per second, 15
# frames): the export dialog chooses Animated GIF by the keyboard, and the
# file written reads back with gifsicle as an animation of 15 frames' time
# that loops, at the flipbook's size.  Then MP4: the movie writer's library,
# which the program opens on this first movie export, writes 15 H.264 frames.
# Usage: export-flipbook-test.sh PROGRAM RESOURCES
program=$1 resources=$2
. "$(dirname "$0")/program-session.sh"

settings() { named_window "New FlipBook Settings"; }
export_dialog() { named_window "Export FlipBook"; }

start --appwidth=1280 --appheight=800
await "no untitled document" title_is "Untitled @ 100.0 %"
# File: New, New FlipBook (its submenu: New Empty FlipBook..., ...).
menu File 1
keys Right Return
await "New Empty FlipBook... asks no settings" settings
xdotool windowfocus --sync "$(settings)"
keys Return
settings_gone() { ! settings; }
await "Return leaves the settings up" settings_gone
# The timeline pane stays: what comes after it is the export's.
await "no timeline pane" question_up
shown_windows >"$work/windows"

# The flipbook's File menu, enabled items: New, New FlipBook, Open..., Close,
# Save, Save As..., Save a Copy As..., Export Image..., Export FlipBook...
menu File 8
keys Return
await "File > Export FlipBook... shows no dialog" export_dialog
xdotool windowfocus --sync "$(export_dialog)"
# The kind has the keyboard: its last entry, Animated GIF; then Export.
keys End Return
gone() { ! export_dialog; }
await "Export leaves the dialog up" gone
dialog "Export asks no file name"
gif=$work/walk.gif
xdotool type "$gif"
keys Return
written() { [ -s "$gif" ] && gifsicle --info "$gif" >/dev/null 2>&1; }
await "no animated GIF written" written
info=$(gifsicle --info "$gif")
# Frames alike are one image that stays their time: 15 frames at 24 a second.
length=$(awk '/delay/ {sub("s", "", $2); total += $2} END {print total}' <<<"$info")
awk -v t="$length" 'BEGIN {exit !(t >= 0.59 && t <= 0.64)}' || fail "the animation lasts $length s"
grep -q 'loop forever' <<<"$info" || fail "the animation does not loop"
grep -q 'logical screen 1280x720' <<<"$info" || fail "not the flipbook's size: $(grep 'logical screen' <<<"$info")"

menu File 8
keys Return
await "File > Export FlipBook... shows no dialog again" export_dialog
xdotool windowfocus --sync "$(export_dialog)"
# MP4, the entry before Animated GIF.
keys End Up Return
await "Export leaves the dialog up" gone
dialog "Export asks no file name for the movie"
movie=$work/walk.mp4
xdotool type "$movie"
keys Return
frames() { ffprobe -v error -count_frames -select_streams v:0 -show_entries stream=codec_name,nb_read_frames \
           -of csv=p=0 "$movie" 2>/dev/null; }
encoded() { [ -s "$movie" ] && [ "$(frames)" = "h264,15" ]; }
await "no movie of 15 frames written" encoded
! grep -q "could not be loaded" "$work/log" || fail "$(cat "$work/log")"
focus_window
quit_discarding_if_asked
echo "export flipbook test passed"
