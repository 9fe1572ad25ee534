#!/usr/bin/env bash
# File > New FlipBook > New FlipBook from Image Sequence... in the real
# program (run inside xvfb-run): in the file panel, driven by the keyboard,
# the first of three numbered 2000 x 1500 pictures (a fourth after a gap)
# stands for its run; the size asked is fitted to 1440 x 1080 after the
# alert's OK; saved, the flipbook reads back with one key frame per picture.
# The pictures' names are not ASCII, and names in no valid encoding lie
# beside them: the file system's bytes, taken as they are.
# Usage: import-images-test.sh PROGRAM RESOURCES FLIPBOOK-FILE-TOOL
program=$1 resources=$2 tool=$3
. "$(dirname "$0")/program-session.sh"

pictures=$work/pictures
mkdir -p "$pictures"
for n in 1 2 3 5; do
  convert-im6.q16 -size 2000x1500 xc:"rgb($((n * 40)),0,0)" "$pictures/ébauche_$n.png" || fail "no picture $n"
done
# The same run's name in Latin-1, and a lone continuation byte.
cp "$pictures/ébauche_1.png" "$pictures/$(printf '\xe9')bauche_4.png"
cp "$pictures/ébauche_1.png" "$pictures/$(printf '\x80')_2.png"

panel() { named_window "Import Images"; }
# The alert: a window of the program shown besides the panel and the start.
alert() { comm -13 "$work/windows" <(shown_windows) | head -n1 | grep .; }

start --appwidth=1280 --appheight=800
await "no untitled document" title_is "Untitled @ 100.0 %"
# File: New, New FlipBook (its submenu: New Empty FlipBook..., New FlipBook
# from Image Sequence...).
menu File 1
keys Right Down Return
await "New FlipBook from Image Sequence... shows no file panel" panel
xdotool windowfocus --sync "$(panel)"
# The file's whole name goes into the name field through the clipboard:
# typed, each letter outside the keyboard's map makes xdotool remap a key
# for it, which a slow program can read with the map already put back.
printf '%s' "$pictures/ébauche_1.png" | xclip -selection clipboard
keys ctrl+a ctrl+v Return
gone() { ! panel; }
await "Open leaves the file panel up" gone
await "no alert on the size" alert
xdotool windowfocus --sync "$(alert)"
keys Return
alert_gone() { ! alert; }
await "the size alert stays up" alert_gone
# The flipbook's own window, named after its first picture's number run.
flipbook_window() {
  window=$(xdotool search --onlyvisible --pid "$pid" --name ' @ ' 2>/dev/null | while read -r id; do
    xdotool getwindowname "$id" | grep -qv '^Untitled' && echo "$id"; done | head -n1)
  [ -n "$window" ]
}
await "no flipbook window" flipbook_window
focus_window
book=$work/imported.ikva
keys ctrl+shift+s
save_panel() { named_window "Save As"; }
await "Ctrl+Shift+S shows no save panel" save_panel
xdotool windowfocus --sync "$(save_panel)"
keys ctrl+a
xdotool type "$book"
keys Return
await "the flipbook is not saved" test -s "$book"
read_back=$("$tool" read "$book" 2>/dev/null | grep -E '^(size|frames|keys)') || fail "the saved flipbook does not open"
expected=$(printf 'size 1440 1080 fps 24\nframes 3\nkeys 1 2 3')
[ "$read_back" = "$expected" ] || fail "read back: $read_back"
quit_discarding_if_asked
echo "import images test passed"
